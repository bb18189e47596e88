/*
 * Tests CCTextureAtlas quad storage and drawing. It checks the index pattern, update, insert and
 * remove order, capacity changes, the dirty range that marks what to upload, and real draws of a 2
 * x 1 red and green texture. Quads from tagged are identified by their top-left x, which ids reads
 * back in order. Atlases made by createWithTexture are left to the autorelease pool, and TearDown
 * purges that pool after the fixture's own texture is released.
 */
#include "engine2d/textures/CCTextureAtlas.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <vector>

using namespace engine2d;
using velorin_test::Rgba;

namespace {

// A quad recognisable by its top-left x.
ccQuad tagged(float id)
{
    ccQuad quad {};
    quad.tl.vertices.x = id;
    return quad;
}

// A solid quad over a rectangle of normalised device coordinates, sampling
// one texel column of a 2 x 1 texture (u 0.25 left texel, 0.75 right).
ccQuad solid(float left, float bottom, float right, float top, float u, ccColor4B color)
{
    // Zero-initialised, so every field not set below is 0.
    ccQuad quad {};
    quad.tl.vertices = { left, top, 0 };
    quad.bl.vertices = { left, bottom, 0 };
    quad.tr.vertices = { right, top, 0 };
    quad.br.vertices = { right, bottom, 0 };
    for (ccQuadVertex* vertex : { &quad.tl, &quad.bl, &quad.tr, &quad.br }) {
        vertex->colors = color;
        // A t of 0.5 samples the middle of the single row.
        vertex->texCoords = { u, 0.5f };
    }
    return quad;
}

constexpr ccColor4B kWhite = { 255, 255, 255, 255 };

class TextureAtlasTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // Left texel red, right texel green.
        const unsigned char pixels[8] = { 255, 0, 0, 255, 0, 255, 0, 255 };
        texture = new CCTexture2D();
        // The texture is made once per test here; every atlas in the test draws from it.
        texture->initWithData(pixels, TexturePixelFormat::RGBA8888, 2, 1, CCSize(2, 1));
        texture->setAliasTexParameters();
    }

    void TearDown() override
    {
        texture->release();
        // Draining the pool frees the atlases the tests never release themselves.
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    CCTextureAtlas* atlasWith(unsigned int capacity, std::vector<float> ids)
    {
        CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, capacity);
        for (unsigned int i = 0; i < ids.size(); ++i) {
            ccQuad quad = tagged(ids[i]);
            // Quads are written at consecutive indices from 0, so the atlas holds exactly
            // ids.size() quads in use.
            atlas->updateQuad(&quad, i);
        }
        return atlas;
    }

    static std::vector<float> ids(CCTextureAtlas* atlas)
    {
        std::vector<float> result;
        ccQuad* quads = atlas->getQuads();
        for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) {
            result.push_back(quads[i].tl.vertices.x);
        }
        return result;
    }

    void drawAtlas(CCTextureAtlas* atlas)
    {
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CCGLProgram* program
            = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        ccGLEnable(0);
        program->use();
        program->setUniformForModelViewProjectionMatrix();
        // Uses the program and uniforms set just above; drawQuads itself is what the tests
        // measure.
        atlas->drawQuads();
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    CCTexture2D* texture = nullptr;
    velorin_test::AssertCounter asserts;
};

TEST_F(TextureAtlasTest, IndicesDrawTwoTrianglesPerQuad)
{
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 3);
    // Quad i uses vertices 4i to 4i+3 as the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
    const GLushort expected[18] = { 0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9 };
    EXPECT_EQ(std::vector<GLushort>(atlas->getIndices(), atlas->getIndices() + 18),
        std::vector<GLushort>(expected, expected + 18));
}

TEST_F(TextureAtlasTest, UpdateInsertAndRemoveKeepQuadOrder)
{
    CCTextureAtlas* atlas = atlasWith(10, { 1, 2, 3 });

    ccQuad first = tagged(9);
    atlas->insertQuad(&first, 0);
    EXPECT_EQ(ids(atlas), (std::vector<float> { 9, 1, 2, 3 }));

    ccQuad middle = tagged(8);
    atlas->insertQuad(&middle, 2);
    ccQuad last = tagged(7);
    // An index equal to the count in use appends, so 5 goes after the five quads 9, 1, 8, 2, 3.
    atlas->insertQuad(&last, 5);
    EXPECT_EQ(ids(atlas), (std::vector<float> { 9, 1, 8, 2, 3, 7 }));

    atlas->removeQuadAtIndex(0);
    // After the first removal 7 sits at index 4, so this removes it.
    atlas->removeQuadAtIndex(4);
    EXPECT_EQ(ids(atlas), (std::vector<float> { 1, 8, 2, 3 }));

    // Updating past the end takes the quads between into use.
    ccQuad far = tagged(5);
    // With 4 in use, index 6 makes the total 7; slots 4 and 5 are counted without being written.
    atlas->updateQuad(&far, 6);
    EXPECT_EQ(atlas->getTotalQuads(), 7u);
    EXPECT_EQ(atlas->getQuads()[6].tl.vertices.x, 5);

    atlas->removeAllQuads();
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_TRUE(asserts.empty());
}

TEST_F(TextureAtlasTest, OutOfRangeChangesAreReportedAndIgnored)
{
    ccQuad quad = tagged(9);
    CCTextureAtlas* atlas = atlasWith(3, { 1, 2 });
    // Index 3 equals the capacity of 3, one past the last slot.
    atlas->updateQuad(&quad, 3); // beyond the capacity
    atlas->insertQuad(&quad, 3); // beyond the capacity
    atlas->removeQuadAtIndex(2); // beyond the quads in use
    CCTextureAtlas* full = atlasWith(2, { 1, 2 });
    // Inserting into a full atlas is refused even at a valid index.
    full->insertQuad(&quad, 0); // no room
    // An index past the quads in use would leave a gap of stale quads.
    CCTextureAtlas* sparse = atlasWith(5, { 1 });
    sparse->insertQuad(&quad, 3);

    // One assertion each for the five refused calls above, and none of them changed the quads.
    EXPECT_EQ(asserts.count(), 5);
    EXPECT_EQ(ids(atlas), (std::vector<float> { 1, 2 }));
    EXPECT_EQ(ids(full), (std::vector<float> { 1, 2 }));
    EXPECT_EQ(ids(sparse), (std::vector<float> { 1 }));
}

TEST_F(TextureAtlasTest, ResizeKeepsQuadsAndZeroesNewRoom)
{
    std::vector<float> first29;
    for (int i = 1; i <= 29; ++i) {
        first29.push_back(static_cast<float>(i));
    }
    CCTextureAtlas* atlas = atlasWith(29, first29);

    // Growing from 29 to 40 keeps all 29 quads and fills the 11 new slots with zeros.
    ASSERT_TRUE(atlas->resizeCapacity(40));
    EXPECT_EQ(atlas->getCapacity(), 40u);
    EXPECT_EQ(ids(atlas), first29);
    for (unsigned int i = 29; i < 40; ++i) {
        EXPECT_EQ(atlas->getQuads()[i].tl.vertices.x, 0) << i;
    }
    // The fourth index of quad 39 is 39 * 6 + 3 = 237, and it must hold vertex 39 * 4 + 3 = 159,
    // so new indices follow the same pattern.
    EXPECT_EQ(atlas->getIndices()[39 * 6 + 3], 39 * 4 + 3);

    // Shrinking below the count in use drops the quads past the new capacity.
    ASSERT_TRUE(atlas->resizeCapacity(10));
    EXPECT_EQ(atlas->getTotalQuads(), 10u);
    EXPECT_EQ(ids(atlas), std::vector<float>(first29.begin(), first29.begin() + 10));

    // 16-bit indices reach 16384 quads.
    EXPECT_FALSE(atlas->resizeCapacity(CCTextureAtlas::kMaxQuads + 1));
    EXPECT_EQ(atlas->getCapacity(), 10u);
    EXPECT_EQ(asserts.count(), 1);
}

TEST_F(TextureAtlasTest, OnlyChangedQuadsAreMarkedForUpload)
{
    CCTextureAtlas* atlas = atlasWith(20, { 1, 2, 3, 4, 5, 6, 7, 8 });
    drawAtlas(atlas);
    // A draw uploads the pending changes and clears the dirty state.
    EXPECT_FALSE(atlas->isDirty());

    ccQuad quad = tagged(9);
    atlas->updateQuad(&quad, 5);
    atlas->updateQuad(&quad, 3);
    // The range is half-open and covers both updates: indices 3 to 5, so begin 3 and end 6.
    EXPECT_EQ(atlas->dirtyBegin(), 3u);
    EXPECT_EQ(atlas->dirtyEnd(), 6u);
    drawAtlas(atlas);

    atlas->removeQuadAtIndex(6);
    // Removing index 6 of 8 shifts the last quad down, so only index 6 changes and the total of 7
    // becomes the end.
    EXPECT_EQ(atlas->dirtyBegin(), 6u);
    EXPECT_EQ(atlas->dirtyEnd(), 7u);
    drawAtlas(atlas);

    // Handing out the raw quad pointer lets the caller write anywhere, so every quad in use, 0 to
    // 7, is marked for upload.
    atlas->getQuads();
    EXPECT_EQ(atlas->dirtyBegin(), 0u);
    EXPECT_EQ(atlas->dirtyEnd(), 7u);
}

TEST_F(TextureAtlasTest, DrawsTwoQuadsInOneCallAndUploadsChanges)
{
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, 4);
    ccQuad left = solid(-1, -1, 0, 1, 0.25f, kWhite);
    ccQuad right = solid(0, -1, 1, 1, 0.75f, kWhite);
    atlas->updateQuad(&left, 0);
    atlas->updateQuad(&right, 1);

    unsigned int drawsBefore = g_drawCount;
    drawAtlas(atlas);
    // Both quads go out in a single draw call.
    EXPECT_EQ(g_drawCount, drawsBefore + 1);
    // Pixel x 16 lies in the left half, covered by the left quad that samples the red texel; x 48
    // lies in the right half, green.
    EXPECT_EQ(gl.pixel(16, 32), Rgba(255, 0, 0, 255));
    EXPECT_EQ(gl.pixel(48, 32), Rgba(0, 255, 0, 255));

    // A changed vertex colour tints the texel; a removal moves the right
    // quad into the first place.
    ccQuad tinted = solid(0, -1, 1, 1, 0.75f, { 0, 128, 0, 255 });
    atlas->updateQuad(&tinted, 1);
    drawAtlas(atlas);
    // A vertex green of 128 multiplies the texel's 255 down to about 128.
    EXPECT_TRUE(velorin_test::near(gl.pixel(48, 32), Rgba(0, 128, 0, 255), 1)) << gl.pixel(48, 32);
    EXPECT_EQ(gl.pixel(16, 32), Rgba(255, 0, 0, 255));

    atlas->removeQuadAtIndex(0);
    drawAtlas(atlas);
    // The right quad now sits at index 0, and nothing covers the left half.
    EXPECT_EQ(gl.pixel(16, 32), Rgba(0, 0, 0, 255));
    EXPECT_TRUE(velorin_test::near(gl.pixel(48, 32), Rgba(0, 128, 0, 255), 1));

    // Growing re-sends the buffers; the quads survive.
    ASSERT_TRUE(atlas->resizeCapacity(40));
    drawAtlas(atlas);
    EXPECT_TRUE(velorin_test::near(gl.pixel(48, 32), Rgba(0, 128, 0, 255), 1));

    // Drawing a range: only the second of two quads.
    atlas->insertQuad(&left, 0);
    // drawNumberOfQuads does not clear, unlike drawAtlas, and it relies on the program and
    // viewport the previous drawAtlas set.
    glClear(GL_COLOR_BUFFER_BIT);
    atlas->drawNumberOfQuads(1, 1);
    EXPECT_EQ(gl.pixel(16, 32), Rgba(0, 0, 0, 255));
    EXPECT_TRUE(velorin_test::near(gl.pixel(48, 32), Rgba(0, 128, 0, 255), 1));
    EXPECT_TRUE(asserts.empty());
}

TEST_F(TextureAtlasTest, FileAtlasNeedsATexture)
{
    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    auto* atlas = new CCTextureAtlas();
    // A file atlas cannot be made without its texture, and a failed init leaves nothing for the
    // caller to release.
    EXPECT_FALSE(atlas->initWithFile("absent.png", 4)); // has released itself
    EXPECT_EQ(CCTextureAtlas::create("absent.png", 4), nullptr);
    // Empties the shared texture cache before this test's temporary home and bundle go away.
    CCTextureCache::purgeSharedTextureCache();
}

} // namespace
