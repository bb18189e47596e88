// The controls of the full-screen ad page and of the video player on every
// screen the game runs on: each picture shows at its size in pixels, as
// points, times the device's factor (the tablet's screen is twice the phone's
// in points), at either density; and a tap anywhere on a picture reaches its
// button.
#include "sdk/ads/TMCreateAdView.h"
#include "sdk/ads/TMVideoController.h"
#include "sdk/ads/TMWebPanel.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "tests/game/ui/ScreenDevices.h"
#include "tests/sdk/AdScreenFixture.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/VideoEndpoints.h"

#include <gtest/gtest.h>

using namespace engine2d;
using velorin_test::Rgba;
using velorin_test::ScreenDevice;

namespace {

class AdControlSizesTest : public velorin_test::AdScreenTest,
                           public ::testing::WithParamInterface<ScreenDevice> {
protected:
    void SetUp() override
    {
        AdScreenTest::SetUp();
        velorin_test::showScreenOf(GetParam(), director);
        screen = director->getWinSize();
    }

    void TearDown() override
    {
        if (builder) {
            builder->release();
        }
        velorin_test::showStandardScreen(director);
        AdScreenTest::TearDown();
    }

    float factor() const { return GetParam().tablet ? 2.0f : 1.0f; }

    // The scene with its points stretched over the test's surface.
    void drawScreen()
    {
        glViewport(0, 0, kWidth, kHeight);
        setOrthoProjection(static_cast<int>(screen.width), static_cast<int>(screen.height));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->visit();
    }
    // Points from the bottom left of the screen.
    Rgba pixelAt(const CCPoint& at)
    {
        return gl.pixel(
            static_cast<int>(at.x * kWidth / screen.width), static_cast<int>(at.y * kHeight / screen.height));
    }
    void tapOn(const CCPoint& at) const
    {
        int id = 0;
        float x = at.x;
        float y = screen.height - at.y;
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    // The drawn screen shows a square picture of the colour from corner (its
    // lower left, in points) over side points, and nothing of it just left
    // of it. Returns a point just inside its lower left corner.
    CCPoint expectPicture(const CCPoint& corner, float side, const Rgba& colour, const char* what)
    {
        const float in = side * 0.15f;
        const CCPoint lowerLeft(corner.x + in, corner.y + in);
        const CCPoint upperRight(corner.x + side - in, corner.y + side - in);
        const CCPoint leftOfIt(corner.x - in, corner.y + side / 2);
        EXPECT_TRUE(velorin_test::near(pixelAt(lowerLeft), colour, 8)) << what << " at its lower left corner";
        EXPECT_TRUE(velorin_test::near(pixelAt(upperRight), colour, 8))
            << what << " at its upper right corner";
        EXPECT_FALSE(velorin_test::near(pixelAt(leftOfIt), colour, 60)) << what << " reaches further left";
        return lowerLeft;
    }

    CCSize screen;
    TMCreateAdView* builder = nullptr;
    // The video's statistics go somewhere; it plays its default length.
    velorin_test::VideoEndpoints endpoints { server };
    velorin_test::ScopedEnv length { "VELORIN_SETTING_AdVideoSeconds", nullptr };
};

TEST_P(AdControlSizesTest, TheVideosButtonsAndLabelHaveTheDevicesSizeAndTakeTapsWhereTheyShow)
{
    builder = new TMCreateAdView();
    builder->createVideoView("https://video.example.com/ads/spring.mp4");
    seconds(1);
    TMVideoController* video = builder->videoController();
    ASSERT_TRUE(video && video->closeButton() && video->remainTime());
    EXPECT_EQ(video->remainTime()->getContentSize().height, 40 * factor());
    drawScreen();
    const float close = 30 * factor();
    const CCPoint closeCorner(screen.width - close, screen.height - close);
    const CCPoint onClose = expectPicture(closeCorner, close, kClose, "the close button");

    seconds(30);
    ASSERT_NE(video->repeatPlayButton(), nullptr);
    drawScreen();
    const float replay = 60 * factor();
    tapOn(expectPicture(CCPoint((screen.width - replay) / 2, (screen.height - replay) / 2), replay, kReplay,
        "the replay button"));
    EXPECT_EQ(video->repeatPlayButton(), nullptr) << "the replay button missed its tap";

    tapOn(onClose);
    EXPECT_FALSE(builder->hasVideo()) << "the close button missed its tap";
}

TEST_P(AdControlSizesTest, TheFullScreenPagesCloseMarkHasTheDevicesSizeAndClosesWhereItShows)
{
    TMWebPanel* page = TMWebPanel::create();
    page->setFrame(CCRect(0, 0, screen.width, screen.height));
    page->loadHTMLString("<title>Spring sale</title><p>Nets half price</p>");
    bool closed = false;
    page->addCloseButton([&closed] { closed = true; });
    scene->addChild(page);
    frame();
    const float side = 30 * factor();
    const CCRect mark = page->closeButtonFrame();
    EXPECT_EQ(mark.origin.x, screen.width - side);
    EXPECT_EQ(mark.size.width, side);
    drawScreen();
    tapOn(expectPicture(CCPoint(screen.width - side, screen.height - side), side, kClose, "the close mark"));
    EXPECT_TRUE(closed) << "the close mark missed its tap";
    page->removeFromParentAndCleanup(true);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AdControlSizesTest, velorin_test::everyScreenDevice(), velorin_test::screenDeviceName);

} // namespace
