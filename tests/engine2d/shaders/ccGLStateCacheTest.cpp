// Each case changes GL behind the cache's back: a request the cache skips
// leaves that change in place, a request that reaches GL overwrites it.
#include "engine2d/shaders/ccGLStateCache.h"

#include "tests/support/EngineGLTest.h"

#include <utility>

using namespace engine2d;

namespace {

GLint glInteger(GLenum name)
{
    // The value stays -1 if GL rejects the query.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

bool arrayEnabled(GLuint index)
{
    GLint enabled = 0;
    // Reads the enabled flag of the vertex attribute array at index.
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled != 0;
}

// GL makes only linked programs current.
GLuint linkedProgram()
{
    const char* vertex = "void main() { gl_Position = vec4(0.0); }";
    const char* fragment = "void main() { gl_FragColor = vec4(1.0); }";
    GLuint program = glCreateProgram();
    for (auto [type, source] :
        { std::pair { GL_VERTEX_SHADER, vertex }, std::pair { GL_FRAGMENT_SHADER, fragment } }) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // GL keeps an attached shader until the program is deleted, so the shader object can be
        // dropped right away.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

using GLStateCacheTest = velorin_test::EngineGLTest;

TEST_F(GLStateCacheTest, BlendingIsSwitchedOnlyOnChange)
{
    ccGLEnable(GLServerStateBlend);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Changed behind the cache, so the cache still believes blending is on.
    glDisable(GL_BLEND);
    ccGLEnable(GLServerStateBlend);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "a repeated request must not reach GL";
    glEnable(GL_BLEND);
    // The cache believes blending is on, so a request for 0 differs and reaches GL.
    ccGLEnable(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_BLEND);
    // Now the cache believes blending is off, so this is skipped and GL stays enabled.
    ccGLEnable(0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(GLStateCacheTest, BlendFunctionIsSentWhenEitherFactorChanges)
{
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    glBlendFunc(GL_ZERO, GL_ZERO);
    // Both factors equal the cached pair, so nothing is sent and GL keeps GL_ZERO.
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ZERO);
    // Only the destination factor differs, yet both are sent, which brings the source back to
    // GL_ONE.
    ccGLBlendFunc(GL_ONE, GL_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_SRC_ALPHA);
}

TEST_F(GLStateCacheTest, TextureBindingsAndDeletion)
{
    GLuint textures[2];
    glGenTextures(2, textures);
    ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[0]));
    // Unbound behind the cache, so the cache still believes textures[0] is bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0) << "a repeated bind must not reach GL";

    // Deleting another texture leaves the cached binding alone, but deletes it.
    ccGLDeleteTexture(textures[1]);
    EXPECT_FALSE(glIsTexture(textures[1]));
    ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);

    // Deleting the bound one forgets it, so a later texture of the same name is bound.
    ccGLDeleteTexture(textures[0]);
    glBindTexture(GL_TEXTURE_2D, 0);
    ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[0]));

    // After invalidation even texture 0 reaches GL.
    ccGLInvalidateStateCache();
    ccGLBindTexture2D(0);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
    // The name bound again after ccGLDeleteTexture is handed back to GL here.
    glDeleteTextures(1, &textures[0]);
}

TEST_F(GLStateCacheTest, ProgramsAreSwitchedOnlyOnChange)
{
    GLuint program = linkedProgram();
    ccGLUseProgram(program);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), GLint(program));
    // Cleared behind the cache, which still believes program is current.
    glUseProgram(0);
    ccGLUseProgram(program);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);

    // After invalidation the cache knows no current program, so even 0 is sent.
    ccGLInvalidateStateCache();
    glUseProgram(program);
    ccGLUseProgram(0);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0) << "program 0 reaches GL after invalidation";

    ccGLUseProgram(program);
    // Deleting the current program also makes the cache forget it, so the request below reaches
    // GL.
    ccGLDeleteProgram(program);
    glUseProgram(0); // GL keeps a deleted program until it is no longer current
    ccGLUseProgram(program);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0) << "GL refuses a deleted program";
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE)) << "so the request did reach GL";
}

TEST_F(GLStateCacheTest, VertexArraysFollowTheFlags)
{
    // All three arrays are enabled: position at 0, color at 1 and texture coordinates at 2.
    ccGLEnableVertexAttribs(AttribFlagPosColorTex);
    EXPECT_TRUE(arrayEnabled(0) && arrayEnabled(1) && arrayEnabled(2));
    glDisableVertexAttribArray(0);
    // Only the arrays whose flags changed are touched: 1 and 2 are disabled, while 0, disabled
    // behind the cache, is left alone.
    ccGLEnableVertexAttribs(AttribFlagPosition);
    EXPECT_FALSE(arrayEnabled(0)) << "array 0 was already enabled as far as the cache knows";
    EXPECT_FALSE(arrayEnabled(1));
    EXPECT_FALSE(arrayEnabled(2));
    // The texture coordinate array is enabled again, while color stays disabled.
    ccGLEnableVertexAttribs(AttribFlagTexCoords);
    EXPECT_FALSE(arrayEnabled(1));
    EXPECT_TRUE(arrayEnabled(2));
}

} // namespace
