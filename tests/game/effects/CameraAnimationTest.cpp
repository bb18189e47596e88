// The screen shake on the running scene, read back: a marker in the scene is
// drawn at an offset of 0 to amplitude - 1 points while the shake lasts and
// back in place after it; shakes that cannot be drawn do nothing.
#include <cstdlib>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "game/effects/CameraAnimation.h"
#include "tests/game/effects/ScreenFixture.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

constexpr int kMarkerX = 100;
constexpr int kMarkerY = 100;

class CameraAnimationTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A 2 x 2 white marker over the pixels (100, 100) to (101, 101).
        CCTexture2D* white = velorin_test::makeTexture(2, 2, Rgba(255, 255, 255, 255));
        CCSprite* marker = CCSprite::spriteWithTexture(white);
        white->release();
        marker->setAnchorPoint(CCPoint(0, 0));
        marker->setPosition(CCPoint(kMarkerX, kMarkerY));
        screen()->addChild(marker);
    }

    // Where the marker's lower-left pixel is drawn now.
    std::pair<int, int> markerAt()
    {
        draw(root());
        for (int y = kMarkerY - 8; y <= kMarkerY + 8; ++y) {
            for (int x = kMarkerX - 8; x <= kMarkerX + 8; ++x) {
                if (gl.pixel(x, y) == Rgba(255, 255, 255, 255)) {
                    return { x, y };
                }
            }
        }
        return { -1, -1 };
    }

    // One frame of the game scene: the scheduler, then the camera's update.
    void frame(CameraAnimation* camera)
    {
        tick();
        camera->update(static_cast<float>(FrameClock::kRefreshPeriod));
    }
};

TEST_F(CameraAnimationTest, ShakeMovesTheSceneWithinTheAmplitudeThenResets)
{
    std::srand(7);
    CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
    camera->startShake(3, 0.02f, 1.3f);
    std::set<std::pair<int, int>> offsets;
    int frames = 0;
    for (; camera->isShaking() && frames < 120; ++frames) {
        frame(camera);
        const auto [x, y] = markerAt();
        ASSERT_NE(x, -1) << "the marker left the area at frame " << frames;
        // The camera moves by the offset, so the picture moves against it.
        const int dx = kMarkerX - x;
        const int dy = kMarkerY - y;
        EXPECT_TRUE(dx >= 0 && dx <= 2 && dy >= 0 && dy <= 2)
            << "offset (" << dx << ", " << dy << ") at frame " << frames;
        offsets.insert({ dx, dy });
    }
    EXPECT_GE(frames, 77) << "1.3 s of frames";
    EXPECT_LE(frames, 80);
    EXPECT_GE(offsets.size(), 3u) << "a new offset every 0.02 s";
    EXPECT_FALSE(camera->isShaking());
    EXPECT_EQ(markerAt(), std::make_pair(kMarkerX, kMarkerY));
    EXPECT_EQ(camera->getAmplitude(), 0);
    EXPECT_EQ(camera->getInterval(), 0.0f);
}

TEST_F(CameraAnimationTest, OffsetsChangeOnlyAfterTheInterval)
{
    std::srand(11);
    CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
    // Five frames of 1/60 s are not yet past 0.1 s.
    camera->startShake(5, 0.1f, 2.0f);
    const std::pair<int, int> start = markerAt();
    for (int i = 0; i < 5; ++i) {
        frame(camera);
        EXPECT_EQ(markerAt(), start) << "frame " << i;
    }
    EXPECT_NEAR(camera->getElapsed(), 5.0 / 60, 1e-4);
}

TEST_F(CameraAnimationTest, ShakesThatCannotBeDrawnDoNothing)
{
    struct Case {
        const char* what;
        int amplitude;
        bool withScene;
    } cases[] = {
        { "amplitude 0", 0, true },
        { "negative amplitude", -2, true },
        { "no current scene", 3, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.withScene) {
            QNGameController::sharedGame()->setScene(nullptr);
        }
        CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
        camera->startShake(c.amplitude, 0.02f, 0.5f);
        EXPECT_EQ(camera->isShaking(), !c.withScene);
        for (int i = 0; i < 40; ++i) {
            frame(camera);
        }
        EXPECT_FALSE(camera->isShaking());
        CameraAnimation::purgeSharedCameraAnimation();
    }
}

TEST_F(CameraAnimationTest, TheFlashLayerWaitsTransparentInTheScene)
{
    CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
    ASSERT_NE(camera->getColorLayer(), nullptr);
    EXPECT_EQ(camera->getColorLayer()->getParent(), root());
    EXPECT_EQ(camera->getColorLayer()->getOpacity(), 0);
    EXPECT_EQ(camera->getColorLayer()->getColor(), ccWHITE);
    EXPECT_FALSE(camera->isFlashing());
}

} // namespace
