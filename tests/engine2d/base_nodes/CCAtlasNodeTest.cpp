/*
 * Exercises CCAtlasNode against a GL context. Each test gets a temporary home and bundle holding a
 * 256 by 64 opaque white PNG and builds atlas nodes from it. The tests check tile counts, how
 * opacity reaches the colour sent to the shader, the pixels a draw produces, and the assertions
 * raised by bad input. TearDown purges the texture cache and the autorelease pool before
 * EngineGLTest tears down, so textures and nodes made by create are let go within each test.
 */
#include "engine2d/base_nodes/CCAtlasNode.h"

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "engine2d/textures/CCTextureCache.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <vector>

using namespace engine2d;
using velorin_test::Rgba;

namespace {

class AtlasNodeTest : public velorin_test::EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // 256 x 64 opaque white tiles.
        std::vector<unsigned char> pixels(256 * 64 * 4, 255);
        // The PNG is written during SetUp so that create can find "tiles.png" in the bundle by
        // name.
        ASSERT_TRUE(ImageCodec::encodePng(bundle.path() + "/tiles.png", 256, 64, pixels.data()));
    }

    void TearDown() override
    {
        CCTextureCache::purgeSharedTextureCache();
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    velorin_test::TempHome home;
    velorin_test::TempBundle bundle;
    velorin_test::AssertCounter asserts;
};

TEST_F(AtlasNodeTest, TilesAreCountedFromTheTextureSize)
{
    CCAtlasNode* node = CCAtlasNode::create("tiles.png", 32, 32, 5);
    ASSERT_NE(node, nullptr);
    // 256 / 32 gives 8 tiles per row and 64 / 32 gives 2 per column. The atlas capacity and the
    // quads to draw follow the item count passed in, 5, not the 16 tiles the image holds.
    EXPECT_EQ(node->getItemsPerRow(), 8u);
    EXPECT_EQ(node->getItemsPerColumn(), 2u);
    EXPECT_EQ(node->getQuadsToDraw(), 5u);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 5u);

    // A tile size of zero fits no tiles rather than dividing by zero.
    CCAtlasNode* empty = CCAtlasNode::create("tiles.png", 0, 32, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getItemsPerRow(), 0u);
}

TEST_F(AtlasNodeTest, OpacityScalesTheColourWhenItModifiesRGB)
{
    CCAtlasNode* node = CCAtlasNode::create("tiles.png", 32, 32, 1);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->getIsOpacityModifyRGB());
    // When opacity modifies RGB, the node uses premultiplied blending: source ONE, destination
    // ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(node->getBlendFunc(), (ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA }));

    node->setOpacity(128);
    EXPECT_EQ(node->getColor(), (ccColor3B { 255, 255, 255 }));
    // At opacity 128, each colour channel is scaled by 128 / 255, about 0.502, and alpha matches.
    // getColor still reports the unscaled white.
    ccColor4F sent = node->getUniformColor();
    for (float channel : { sent.r, sent.g, sent.b, sent.a }) {
        EXPECT_NEAR(channel, 0.502f, 0.001f);
    }

    // With the flag off, setColor stores the colour exactly as given.
    node->setIsOpacityModifyRGB(false);
    node->setColor({ 10, 20, 30 });
    EXPECT_EQ(node->getColor(), (ccColor3B { 10, 20, 30 }));
}

TEST_F(AtlasNodeTest, DrawsItsQuadsTintedByTheColour)
{
    CCAtlasNode* node = CCAtlasNode::create("tiles.png", 32, 32, 1);
    ASSERT_NE(node, nullptr);
    ccQuad quad {};
    // One quad covers the left half of clip space, x from -1 to 0, with white vertex colours, and
    // is written into atlas slot 0.
    quad.tl = { { -1, 1, 0 }, { 255, 255, 255, 255 }, { 0, 0 } };
    quad.bl = { { -1, -1, 0 }, { 255, 255, 255, 255 }, { 0, 1 } };
    quad.tr = { { 0, 1, 0 }, { 255, 255, 255, 255 }, { 1, 0 } };
    quad.br = { { 0, -1, 0 }, { 255, 255, 255, 255 }, { 1, 1 } };
    node->getTextureAtlas()->updateQuad(&quad, 0);
    node->setColor({ 255, 0, 0 });

    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    node->draw();
    // The tiles reach GL with the quads queued for one draw.
    ccQuadQueueFlush();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A red tint on the white texture gives red at the centre of the left half, while the right
    // half keeps the black clear colour.
    EXPECT_EQ(gl.pixel(16, 32), Rgba(255, 0, 0, 255));
    EXPECT_EQ(gl.pixel(48, 32), Rgba(0, 0, 0, 255));
}

TEST_F(AtlasNodeTest, NoTileImageNoNode)
{
    auto* missing = new CCAtlasNode();
    // After the failed init the node must not be touched again.
    EXPECT_FALSE(missing->initWithTileFile("absent.png", 32, 32, 1)); // has released itself
    EXPECT_EQ(CCAtlasNode::create(nullptr, 32, 32, 1), nullptr);
    // Of the two failures above, exactly one raised an assertion.
    EXPECT_EQ(asserts.count(), 1);

    CCAtlasNode* node = CCAtlasNode::create("tiles.png", 32, 32, 1);
    ASSERT_NE(node, nullptr);
    node->updateAtlasValues(); // for subclasses only
    // Calling updateAtlasValues on the base class raises one more assertion, bringing the count to
    // 2.
    EXPECT_EQ(asserts.count(), 2);
}

} // namespace
