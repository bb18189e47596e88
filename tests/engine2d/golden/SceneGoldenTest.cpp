// One frame of a small scene drawn by the director into the headless surface
// and captured as a snapshot is, taking the colours at known points worked
// out by hand from the layers' colours and the blend function.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCDirectorCaller.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/EngineReset.h"
#include "tests/support/TempHome.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

constexpr int kSceneWidth = 96;
constexpr int kSceneHeight = 64;

class SceneGoldenTest : public velorin_test::EngineGLTest {
protected:
    SceneGoldenTest()
        : EngineGLTest(kSceneWidth, kSceneHeight)
    {
    }

    void SetUp() override
    {
        EngineGLTest::SetUp();
        velorin_test::unbindDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
    }

    // The purge takes the view back, so the next test sets it up afresh.
    void TearDown() override
    {
        director->end();
        director->mainLoop();
        CCDirectorCaller::destroy();
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    // The snapshot's pixel at (x, y), origin at the bottom left.
    Rgba pixel(int x, int y)
    {
        const std::vector<unsigned char>& frame = gl.surface().capture();
        const size_t at = (static_cast<size_t>(kSceneHeight - 1 - y) * kSceneWidth + x) * 4;
        return Rgba(frame[at], frame[at + 1], frame[at + 2], frame[at + 3]);
    }

    CCDirector* director = CCDirector::sharedDirector();
    velorin_test::AssertCounter asserts;
    velorin_test::TempHome home;
};

TEST_F(SceneGoldenTest, ColourLayersGradientAndSpriteOverABackground)
{
    // Blue everywhere; a half-transparent red square at (8, 8) to (40, 40);
    // a gradient from white at x = 56 to black at the right edge; a 16 x 16
    // sprite, green above yellow, centred on (24, 52).
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccColor4B { 0, 0, 255, 255 }));

    auto* square = new CCLayerColor();
    ASSERT_TRUE(square->initWithColor(ccColor4B { 255, 0, 0, 128 }, 32, 32));
    square->setPosition(CCPoint(8, 8));
    scene->addChild(square);
    square->release();

    auto* gradient = new CCLayerGradient();
    ASSERT_TRUE(
        gradient->initWithColor(ccColor4B { 255, 255, 255, 255 }, ccColor4B { 0, 0, 0, 255 }, CCPoint(1, 0)));
    gradient->setContentSize(CCSize(40, kSceneHeight));
    gradient->setPosition(CCPoint(56, 0));
    scene->addChild(gradient, 1);
    gradient->release();

    // The texture's first rows are the top of the picture.
    std::vector<unsigned char> pixels;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const unsigned char red = row < 8 ? 0 : 255;
            pixels.insert(pixels.end(), { red, 255, 0, 255 });
        }
    }
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), TexturePixelFormat::RGBA8888, 16, 16, CCSize(16, 16));
    CCSprite* sprite = CCSprite::spriteWithTexture(texture);
    texture->release();
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(24, 52));
    scene->addChild(sprite, 2);

    director->runWithScene(scene);
    g_drawCount = 0;
    gl.surface().captureNextFrame();
    director->drawScene();
    ASSERT_TRUE(gl.surface().hasCapture());
    EXPECT_EQ(g_drawCount, 4u);

    struct Probe {
        int x, y;
        Rgba expected;
    };
    const Probe probes[] = {
        // The background.
        { 2, 2, { 0, 0, 255, 255 } },
        { 48, 32, { 0, 0, 255, 255 } },
        { 4, 60, { 0, 0, 255, 255 } },
        { 40, 52, { 0, 0, 255, 255 } },
        // Red at alpha 128/255 over blue: 255 x 128/255 red, 255 x 127/255 blue.
        { 10, 10, { 128, 0, 127, 255 } },
        { 24, 24, { 128, 0, 127, 255 } },
        { 38, 38, { 128, 0, 127, 255 } },
        // Grey falls from white to black over 40 pixels: at pixel centre x + 0.5
        // the level is 255 x (1 - (x + 0.5 - 56) / 40), the same at every height.
        { 60, 32, { 226, 226, 226, 255 } },
        { 76, 4, { 124, 124, 124, 255 } },
        { 76, 60, { 124, 124, 124, 255 } },
        { 92, 32, { 22, 22, 22, 255 } },
        // The sprite's texels, upright.
        { 18, 58, { 0, 255, 0, 255 } },
        { 30, 54, { 0, 255, 0, 255 } },
        { 18, 46, { 255, 255, 0, 255 } },
        { 30, 50, { 255, 255, 0, 255 } },
    };
    for (const Probe& probe : probes) {
        const Rgba seen = pixel(probe.x, probe.y);
        EXPECT_TRUE(velorin_test::near(seen, probe.expected, 3))
            << "at (" << probe.x << ", " << probe.y << ") expected " << probe.expected << ", saw " << seen;
    }
    EXPECT_TRUE(asserts.empty());
}

} // namespace
