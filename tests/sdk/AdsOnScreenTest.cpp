/*
 * Draws ads on the headless surface and checks where they stand. A ShowingDelegate adds each
 * received ad view to the fixture's scene, and the loopback endpoints answer with a position and a
 * size. Each test then steps the fixed clock, draws the scene and probes pixels in top-left screen
 * points. A fixed ad is followed through its replacement and removal, and an event ad through its
 * display time.
 */
#include "tests/sdk/AdLibraryTest.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using velorin_test::AdEndpoints;
using velorin_test::AdLibraryTest;
using velorin_test::Rgba;

// Puts each ad it is given on the running scene, as the game's bridge does.
class ShowingDelegate : public velorin_test::RecordingAdDelegate {
public:
    // The parent must outlive the delegate; the fixture passes the scene that SdkTest::SetUp runs.
    explicit ShowingDelegate(engine2d::CCNode* parent)
        : m_parent(parent)
    {
    }

    void didReceived(engine2d::CCNode* adView, const TMAdParameters& parameters) override
    {
        RecordingAdDelegate::didReceived(adView, parameters);
        // Adds the view without checking for a parent, so each notice must carry a view not yet on
        // a scene.
        m_parent->addChild(adView);
    }

private:
    engine2d::CCNode* m_parent;
};

class AdsOnScreenTest : public AdLibraryTest {
protected:
    void SetUp() override
    {
        AdLibraryTest::SetUp();
        // Must follow the base SetUp, which creates the scene; before it, scene is still null.
        showing = std::make_unique<ShowingDelegate>(scene);
    }

    // Draws the running scene; saves it when snapshots are asked for.
    void drawScene(const std::string& snapshotName)
    {
        draw(scene);
        if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
            gl.savePng(std::string(folder) + "/" + snapshotName + ".png");
        }
    }

    // Starts the library with the delegate that shows the ads.
    void startShowing()
    {
        start();
        // start() ends by installing the fixture's recording delegate, so this call must come
        // after it to replace that delegate.
        TessimoAd::setDelegate(showing.get());
    }

    // draw() clears to opaque black, so any other colour means an ad drew there.
    bool drawn(int x, int y) { return screenPixel(x, y) != Rgba(0, 0, 0, 255); }

    // The scene has no child array until a child is first added.
    unsigned childCount() const { return scene->getChildren() ? scene->getChildren()->count() : 0; }

    std::unique_ptr<ShowingDelegate> showing;
};

TEST_F(AdsOnScreenTest, TheFixedAdStandsAtItsFrameUntilItIsRemoved)
{
    startShowing();
    // Frame "0,270" with size "480x50" covers the strip y 270..320 from the top, so (240, 295)
    // falls inside it and (240, 200) falls above it.
    endpoints.answerImpressions(json(AdEndpoints::adReply(30,
        "<title>Velorin Deluxe</title><a href=\"http://example.test/deluxe\">Bigger nets</a>", "0,270", "480x50")));
    TessimoAd::requestFixedAd();
    step(0.2);
    ASSERT_EQ(showing->received.size(), 1u);
    EXPECT_EQ(showing->received[0].parameters.at("eventName"), "fixedAdName");

    drawScene("fixed-ad");
    EXPECT_TRUE(drawn(240, 295)) << "inside the frame";
    EXPECT_FALSE(drawn(240, 200)) << "above it";

    // A fresh ad of the same kind replaces the old one in place.
    step(30.5);
    EXPECT_EQ(endpoints.impressions().size(), 2u);
    // The count stays at 1: the replacement reaches the screen without a second notice to the
    // delegate.
    EXPECT_EQ(showing->received.size(), 1u);
    EXPECT_EQ(childCount(), 1u);

    TessimoAd::removeFixedAd();
    step(0.1);
    EXPECT_EQ(showing->dismissed.size(), 1u);
    EXPECT_EQ(childCount(), 0u);
    // The scene is drawn again without a snapshot to show that the strip is blank once the ad has
    // gone.
    draw(scene);
    EXPECT_FALSE(drawn(240, 295));
}

TEST_F(AdsOnScreenTest, AnEventAdStandsAtItsFrameForItsDisplayTime)
{
    startShowing();
    // Frame "90,60" with size "300x200" spans x 90..390 and y 60..260, so x 40 and x 440 fall on
    // either side of it.
    endpoints.answerEvents(json(AdEndpoints::adReply(8,
        "<title>Chest bonus</title><a href=\"https://example.test/chest\">Open</a>", "90,60", "300x200")));
    TessimoAd::logSingleEvent("ChestOpened");
    step(0.2);
    ASSERT_EQ(showing->received.size(), 1u);
    EXPECT_EQ(showing->received[0].parameters.at("eventName"), "ChestOpened");

    drawScene("event-ad");
    EXPECT_TRUE(drawn(240, 160)) << "inside the frame";
    EXPECT_FALSE(drawn(40, 160)) << "left of it";
    EXPECT_FALSE(drawn(440, 160)) << "right of it";

    // The reply's first number is 8, and by the end of these 8 s the ad has been dismissed and
    // taken off the scene.
    step(8);
    EXPECT_EQ(showing->dismissed.size(), 1u);
    EXPECT_EQ(childCount(), 0u);
}

} // namespace
