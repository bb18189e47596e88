/*
 * Checks the shared CCShaderCache against the GL context set up by EngineGLTest. Each of the seven
 * built-in keys must give a linked program with a_position at location 0, a_color at 1 and
 * a_texCoord at 2 when present, an MVP uniform, and a sampler only when texture coordinates are
 * used. Other cases check that a purge builds new programs while a retained one keeps its GL
 * program, that CCGLProgram skips a uniform upload when the value is unchanged, that the MVP
 * uniform is projection times modelview from the matrix stack, and that a program that can't link
 * is reported once.
 */
#include "engine2d/shaders/CCShaderCache.h"

#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/support/MatrixStack.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"

#include <string>

using namespace engine2d;

namespace {

using ShaderCacheTest = velorin_test::EngineGLTest;

// Which optional attributes the program for a key must have; position is required by all of them.
struct Expected {
    const char* key;
    bool color;
    bool texCoords;
};

const Expected kPrograms[] = {
    { "ShaderPositionTextureColor", true, true },
    { "ShaderPositionTextureColorAlphaTest", true, true },
    { "ShaderPositionColor", true, false },
    { "ShaderPositionTexture", false, true },
    { "ShaderPositionTexture_uColor", false, true },
    { "ShaderPositionTextureA8Color", true, true },
    { "ShaderPosition_uColor", false, false },
};

TEST_F(ShaderCacheTest, SevenProgramsLinkWithFixedAttributeLocations)
{
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const Expected& expected : kPrograms) {
        SCOPED_TRACE(expected.key);
        CCGLProgram* program = cache->programForKey(expected.key);
        ASSERT_NE(program, nullptr);
        GLuint name = program->getProgram();
        GLint linked = GL_FALSE;
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_EQ(glGetAttribLocation(name, "a_position"), 0);
        // GL reports -1 for an attribute that isn't active in the program.
        EXPECT_EQ(glGetAttribLocation(name, "a_color"), expected.color ? 1 : -1);
        EXPECT_EQ(glGetAttribLocation(name, "a_texCoord"), expected.texCoords ? 2 : -1);
        EXPECT_GE(program->getMVPMatrixLocation(), 0);
        EXPECT_EQ(program->getSamplerLocation() >= 0, expected.texCoords);
    }
    // The same pointer for two lookups shows the cache keeps its programs rather than building one
    // per call.
    EXPECT_EQ(cache->programForKey("ShaderPositionTexture"), cache->programForKey("ShaderPositionTexture"));
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);
}

TEST_F(ShaderCacheTest, PurgeRebuildsWhileHeldProgramsLiveOn)
{
    CCGLProgram* held = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture");
    // The extra retain keeps the program alive after the purge drops the cache's reference.
    held->retain();
    CCShaderCache::purgeSharedShaderCache();
    CCGLProgram* rebuilt = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture");
    EXPECT_NE(rebuilt, held);
    EXPECT_TRUE(glIsProgram(held->getProgram()));
    held->release();
}

TEST_F(ShaderCacheTest, UniformValuesAreSentOnlyWhenTheyChange)
{
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture_uColor");
    program->use();
    GLint location = glGetUniformLocation(program->getProgram(), "u_color");
    ASSERT_GE(location, 0);
    const GLfloat red[4] = { 1, 0, 0, 1 };
    const GLfloat blue[4] = { 0, 0, 1, 1 };
    GLfloat read[4] = {};

    program->setUniformLocationWith4fv(location, red, 1);
    glGetUniformfv(program->getProgram(), location, read);
    EXPECT_EQ(read[0], 1.0f);
    // Set straight through GL, so the cached value in the program is still red.
    glUniform4fv(location, 1, blue);
    program->setUniformLocationWith4fv(location, red, 1);
    glGetUniformfv(program->getProgram(), location, read);
    // Red matches the cached value, so the upload is skipped and GL keeps blue.
    EXPECT_EQ(read[2], 1.0f) << "the same value again must not reach GL";
    program->setUniformLocationWith4fv(location, blue, 1);
    // Each of these two values differs from the one before, so both reach GL and red ends up
    // current.
    program->setUniformLocationWith4fv(location, red, 1);
    glGetUniformfv(program->getProgram(), location, read);
    EXPECT_EQ(read[0], 1.0f);
    EXPECT_EQ(read[2], 0.0f);
}

TEST_F(ShaderCacheTest, ModelViewProjectionIsProjectionTimesModelView)
{
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    matrixStackMode(GL_PROJECTION);
    matrixStackLoadIdentity();
    Matrix4 scale;
    mat4Identity(&scale);
    scale.mat[0] = 2.0f;
    matrixStackMultiply(&scale);
    matrixStackMode(GL_MODELVIEW);
    matrixStackLoadIdentity();
    // Projection scales x by 2 and modelview moves x by 3, so in column-major order mvp[0] is 2
    // and the x translation mvp[12] is 2 * 3 = 6.
    matrixStackTranslate(3.0f, 0.0f, 0.0f);

    program->use();
    program->setUniformForModelViewProjectionMatrix();
    GLfloat mvp[16] = {};
    glGetUniformfv(program->getProgram(), program->getMVPMatrixLocation(), mvp);
    EXPECT_EQ(mvp[0], 2.0f);
    EXPECT_EQ(mvp[12], 6.0f);
    EXPECT_EQ(mvp[15], 1.0f);
}

TEST_F(ShaderCacheTest, UnlinkedProgramIsReportedAndCleanedUp)
{
    velorin_test::AssertCounter asserts;
    auto* program = new CCGLProgram();
    // With only a vertex shader and a null fragment source, the program can't link.
    program->initWithVertexShaderByteArray("void main() { gl_Position = vec4(0.0); }", nullptr);
    program->release();
    // Exactly one report, from the failed link, and none from releasing the program.
    EXPECT_EQ(asserts.count(), 1);
}

} // namespace
