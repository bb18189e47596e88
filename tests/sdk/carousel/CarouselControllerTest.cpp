/*
 * Tests the ad carousel's view controller from end to end. A recording host, installed before each
 * test, captures every alert the controller asks and every event it logs. Each test serves an ad
 * list and creates a controller over it. It then advances frames until the ads are ready and
 * shown, and drives the controller by finger taps, drags, notifications and direct calls. Checks
 * read the strip's cells, its scroll offset, the drawn pixels and the host's records. TearDown
 * releases any remaining controller before uninstalling the host, so host calls made during that
 * release still reach the recorder.
 */
#include "sdk/carousel/UIInfiniteAdCircleHost.h"
#include "sdk/carousel/UIInfiniteAdCircleViewController.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/CarouselEndpoints.h"
#include "tests/support/CarouselNotices.h"
#include "tests/support/Finger.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TouchCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velorin_test;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;

namespace {

// One showAlert call as the host received it, including the answer callback that the test invokes
// later with a button index.
struct AskedAlert {
    std::string title, message, cancel, other;
    UIInfiniteAdCircleHost::AlertAnswer answer;
};

class RecordingHost : public UIInfiniteAdCircleHost {
public:
    // Wraps the key in brackets so tests can see which key was asked for: key "Tips" comes back as
    // "[Tips]".
    std::string localizedString(const std::string& key) override { return "[" + key + "]"; }
    void logEvent(const std::string& name) override { events.push_back(name); }
    void showAlert(const std::string& title, const std::string& message, const std::string& cancel,
        const std::string& other, AlertAnswer answer) override
    {
        // The answer is moved into the record, so a test can call it at any later point, even
        // after the controller is released.
        alerts.push_back({ title, message, cancel, other, std::move(answer) });
    }
    // Returns the logged events whose name ends with suffix, in log order. The size check runs
    // first so that compare never starts before the event's beginning: event "a" with suffix
    // "_show" is simply skipped.
    std::vector<std::string> eventsEndingWith(const std::string& suffix) const
    {
        std::vector<std::string> found;
        for (const std::string& event : events) {
            if (event.size() >= suffix.size() && event.compare(event.size() - suffix.size(), suffix.size(), suffix) == 0) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::vector<std::string> events;
    std::vector<AskedAlert> alerts;
};

class CarouselControllerTest : public SdkTest {
protected:
    // Height of the carousel's frame at the top of the screen; the touch test places points inside
    // it by counting down from kHeight.
    static constexpr float kFrameHeight = 180.0f;

    void SetUp() override
    {
        SdkTest::SetUp();
        // Installed before any controller exists, so every host call a test causes is recorded
        // here.
        UIInfiniteAdCircleHost::install(&host);
    }
    void TearDown() override
    {
        // Only a controller a test left set is released here; tests that release their own set the
        // pointer to null, which keeps the release count at one.
        if (controller) {
            controller->release();
            controller = nullptr;
        }
        UIInfiniteAdCircleHost::install(nullptr);
        SdkTest::TearDown();
    }

    // A carousel over the ads, shown once all of them are ready and slid in.
    void showCarousel(const std::vector<CarouselAd>& ads)
    {
        endpoints.serve(ads);
        create();
        // An ASSERT inside this void helper returns only from the helper, but the failure still
        // marks the calling test.
        ASSERT_TRUE(framesUntil([&] { return controller->model()->availableCells().size() == ads.size(); }));
        ASSERT_TRUE(controller->isShown());
        frames(30);
    }
    void create()
    {
        controller = UIInfiniteAdCircleViewController::create(CCRect(0, 0, kWidth, kFrameHeight), endpoints.listURL());
        // Each retain here is balanced by exactly one release, either in the test or in TearDown.
        controller->retain();
    }

    UIInfiniteAdCircleView* strip() const { return controller->view(); }
    // The cell's centre on the screen, as a finger gives it (origin bottom left).
    CCPoint fingerPointOf(CCNode* cell) const
    {
        // Takes the cell's centre in content coordinates, subtracts the scroll offset and adds the
        // strip's origin, then flips y because frames count from the top. Example: a 100-wide cell
        // at x 300, offset 250 and strip at x 0 gives x 100; a centre y of 90 becomes kHeight -
        // 90.
        const CCRect frame = UIInfiniteScrollView::frameOf(cell);
        const CCRect viewFrame = strip()->frame();
        const float x = frame.origin.x + frame.size.width / 2 - strip()->contentOffset().x + viewFrame.origin.x;
        const float y = frame.origin.y + frame.size.height / 2 - strip()->contentOffset().y + viewFrame.origin.y;
        return CCPoint(x, kHeight - y);
    }
    UIInfiniteAdCircleCell* sideCell() const
    {
        // Returns the first visible cell, other than the centre one, whose centre lies more than
        // 10 points inside both screen edges, so a tap on it lands on screen. Returns null when no
        // cell qualifies.
        for (CCNode* cell : strip()->visibleTiledCells()) {
            const CCPoint at = fingerPointOf(cell);
            if (cell != strip()->centerCell() && at.x > 10 && at.x < kWidth - 10) {
                return static_cast<UIInfiniteAdCircleCell*>(cell);
            }
        }
        return nullptr;
    }
    std::vector<std::string> stripIds() const
    {
        std::vector<std::string> ids;
        // Ids come out in the order visibleTiledCells lists the cells, which the sort-order test
        // compares with the model's order.
        for (CCNode* cell : strip()->visibleTiledCells()) {
            ids.push_back(static_cast<UIInfiniteAdCircleCell*>(cell)->model()->adID());
        }
        return ids;
    }

    // Holds the network setting at wifi for the fixture's lifetime; the model tests show that over
    // wifi every ad downloads, whatever its cellular flag.
    ScopedEnv wifi { "VELORIN_SETTING_NetworkStatus", "wifi" };
    CarouselEndpoints endpoints { server };
    RecordingHost host;
    UIInfiniteAdCircleViewController* controller = nullptr;
};

TEST_F(CarouselControllerTest, TheStripRepeatsTheReadyAdsInSortOrder)
{
    const std::vector<std::vector<CarouselAd>> lists = {
        { carouselAd("third", 3), carouselAd("first", 1), carouselAd("second", 2) },
        { carouselAd("only", 5) },
    };
    // Both lists run in one test. The controller is released at the end of each pass, so the next
    // showCarousel starts from an empty scene.
    for (const auto& ads : lists) {
        SCOPED_TRACE(ads.size());
        showCarousel(ads);
        std::vector<std::string> order;
        for (const auto& model : controller->model()->availableCells()) {
            order.push_back(model->adID());
        }
        const std::vector<std::string> ids = stripIds();
        // At least three visible cells are needed for the wrap check. With the single ad, (at + 1)
        // % 1 is 0, so every id must be "only".
        ASSERT_GE(ids.size(), 3u);
        for (std::size_t i = 1; i < ids.size(); ++i) {
            const auto at = std::find(order.begin(), order.end(), ids[i - 1]) - order.begin();
            // Each cell must be followed by the next ad in model order, wrapping at the end: for
            // first, second, third, "third" is at 2, and (2 + 1) % 3 = 0 gives "first".
            EXPECT_EQ(ids[i], order[(at + 1) % order.size()]) << "after " << ids[i - 1];
        }
        if (ads.size() == 3) {
            EXPECT_EQ(order, (std::vector<std::string> { "first", "second", "third" }));
        }
        controller->release();
        controller = nullptr;
        // The scene's children array may be absent when empty, so either state counts as empty.
        EXPECT_TRUE(!scene->getChildren() || scene->getChildren()->count() == 0) << "the carousel leaves with its controller";
    }
}

TEST_F(CarouselControllerTest, TheMiddleCellIsSelectedAndPlaysWhileTheOthersShowHalfStrength)
{
    showCarousel({ carouselAd("a", 1), carouselAd("b", 2), carouselAd("c", 3) });
    UIInfiniteAdCircleCell* middle = strip()->centerCell();
    ASSERT_NE(middle, nullptr);
    // The centre cell's centre must lie within half a cell width of the screen's middle.
    EXPECT_NEAR(fingerPointOf(middle).x, kWidth / 2.0f, UIInfiniteAdCircleViewController::kCellWidth / 2);
    EXPECT_TRUE(middle->isSelected());
    EXPECT_TRUE(middle->isTitleShown()) << "no decoder: the title shows while the video counts as playing";
    EXPECT_TRUE(middle->hasThumbnailPicture());
    EXPECT_EQ(middle->thumbnailOpacity(), 255);
    ASSERT_NE(strip()->mvPlayerController(), nullptr);
    EXPECT_EQ(strip()->mvPlayerController()->playbackState(), AdCircleMoviePlayer::State::Playing);
    for (CCNode* node : strip()->visibleTiledCells()) {
        auto* cell = static_cast<UIInfiniteAdCircleCell*>(node);
        if (cell != middle) {
            EXPECT_FALSE(cell->isSelected());
            EXPECT_FALSE(cell->isTitleShown());
            EXPECT_EQ(cell->thumbnailOpacity(), UIInfiniteAdCircleCell::kUnselectedOpacity);
        }
    }
    EXPECT_FALSE(host.eventsEndingWith("_show").empty());

    // Auto-scroll carries another cell into the middle, and it takes over.
    const float start = strip()->contentOffset().x;
    // Waits until auto-scroll has carried a different cell into the centre; the offset must have
    // grown, which means it scrolls forward.
    ASSERT_TRUE(framesUntil([&] { return strip()->centerCell() != middle; }));
    EXPECT_GT(strip()->contentOffset().x, start);
    EXPECT_FALSE(middle->isSelected());
    EXPECT_TRUE(strip()->centerCell()->isSelected());
    // Measured while auto-scroll keeps moving, with 2 points more slack than the check made at
    // rest.
    EXPECT_NEAR(fingerPointOf(strip()->centerCell()).x, kWidth / 2.0f, UIInfiniteAdCircleViewController::kCellWidth / 2 + 2);
}

TEST_F(CarouselControllerTest, OnlyATapOnTheMiddleCellAsksAndOnlyAConfirmedLinkOpens)
{
    std::vector<CarouselAd> ads = { carouselAd("a", 1), carouselAd("b", 2), carouselAd("c", 3) };
    // All three ads share one link, so whichever cell is in the middle at the tap, the expected
    // report is the same.
    ads[0].link = ads[1].link = ads[2].link = "https://ads.example.com/landing?x=1";
    showCarousel(ads);

    UIInfiniteAdCircleCell* side = sideCell();
    ASSERT_NE(side, nullptr);
    finger::tap(fingerPointOf(side));
    EXPECT_TRUE(host.alerts.empty()) << "a tap on a side cell does nothing";

    struct Case {
        const char* name;
        int button;
        bool opens;
    };
    // Button 0 is the cancel button and 1 the other, confirming button, matching the order of the
    // alert's fields.
    const Case cases[] = { { "cancel", 0, false }, { "confirm", 1, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.alerts.clear();
        host.events.clear();
        // Read again on each pass, since auto-scroll may have moved another cell into the middle.
        UIInfiniteAdCircleCell* middle = strip()->centerCell();
        finger::tap(fingerPointOf(middle));
        ASSERT_EQ(host.alerts.size(), 1u);
        EXPECT_EQ(host.alerts[0].title, "[Tips]");
        EXPECT_EQ(host.alerts[0].message, "[sure to Jump Out?]");
        EXPECT_EQ(host.alerts[0].cancel, "[Cancel]");
        EXPECT_EQ(host.alerts[0].other, "[Confirm]");
        // Made just before the answer, so its text holds only what answering reports.
        ReportLog log;
        host.alerts[0].answer(c.button);
        // A confirmed web link shows up as a "not opening URL" line with its address; finding that
        // line is what counts as opened here.
        const bool opened = log.text().find("not opening URL https://ads.example.com/landing?x=1") != std::string::npos;
        EXPECT_EQ(opened, c.opens) << log.text();
        // Only a confirmation logs the event, named as the ad id followed by "_opend".
        EXPECT_EQ(host.eventsEndingWith("_opend"),
            c.opens ? std::vector<std::string> { middle->model()->adID() + "_opend" } : std::vector<std::string> {});
    }
}

TEST_F(CarouselControllerTest, WhatAConfirmedTapOpensAndLogs)
{
    struct Case {
        const char* name;
        std::string link;
        bool withAdID;
        std::string touchAction;
        bool asks;
        const char* event; // empty: none
        const char* reported;
    };
    // Without an ad id, the event is named after the link. A non-web link is reported by its
    // address but never reaches the opener. A touch action other than openURLOutside asks nothing
    // and logs nothing.
    const Case cases[] = {
        { "web link", "http://ads.example.com/a", true, "openURLOutside", true, "one_opend",
            "not opening URL http://ads.example.com/a" },
        { "no ad id", "https://ads.example.com/b", false, "openURLOutside", true, "https://ads.example.com/b_opend",
            "not opening URL https://ads.example.com/b" },
        { "not a web link", "file:///etc/passwd", true, "openURLOutside", true, "one_opend", "file:///etc/passwd" },
        { "another action", "https://ads.example.com/c", true, "playGame", false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and endpoints, so no case sees another's replies or
        // request counts.
        TestServer own;
        CarouselEndpoints served(own);
        CarouselAd ad = carouselAd("one", 1);
        ad.link = c.link;
        ad.touchAction = c.touchAction;
        served.serve({ ad });
        if (!c.withAdID) {
            std::string list = served.listJson({ ad });
            // Replaces the first quoted "one" (5 characters, quotes included) with two quotes, so
            // the list is served with an empty adID.
            list.replace(list.find("\"one\""), 5, "\"\"");
            served.serveListBody(list);
        }
        host.alerts.clear();
        host.events.clear();
        auto* own_controller = UIInfiniteAdCircleViewController::create(CCRect(0, 0, kWidth, kFrameHeight), served.listURL());
        own_controller->retain();
        ASSERT_TRUE(framesUntil([&] { return own_controller->isDataReady(); }));
        frames(30);
        UIInfiniteAdCircleCell* middle = own_controller->view()->centerCell();
        ASSERT_NE(middle, nullptr);
        // Calls the tap handler directly, so the case does not depend on touch routing.
        own_controller->adCircleCellTappedInside(middle);
        ASSERT_EQ(host.alerts.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            ReportLog log;
            host.alerts[0].answer(1);
            EXPECT_NE(log.text().find(c.reported), std::string::npos) << log.text();
            if (std::string(c.name) == "not a web link") {
                EXPECT_EQ(log.text().find("not opening URL"), std::string::npos) << "only web links go to the opener";
            }
        }
        EXPECT_EQ(host.eventsEndingWith("_opend"),
            *c.event ? std::vector<std::string> { c.event } : std::vector<std::string> {});
        // An alert answered after its carousel went opens nothing.
        if (c.asks) {
            // A second alert is asked while the controller still lives; it is answered below,
            // after the release.
            own_controller->adCircleCellTappedInside(own_controller->view()->centerCell());
        }
        own_controller->release();
        if (c.asks) {
            ASSERT_EQ(host.alerts.size(), 2u);
            ReportLog log;
            host.alerts[1].answer(1);
            // No report line mentions a URL: neither the opener's line nor the non-web report
            // appears.
            EXPECT_EQ(log.text().find("URL"), std::string::npos) << log.text();
        }
    }
}

TEST_F(CarouselControllerTest, ADismissedCarouselStaysHiddenUntilItIsAskedBack)
{
    showCarousel({ carouselAd("a", 1) });
    const float before = strip()->contentOffset().x;
    frames(10);
    EXPECT_GT(strip()->contentOffset().x, before) << "it scrolls by itself on screen";

    // Hides at once and suspends the auto-scroll, so the offset must stay put from here on.
    controller->dismissView();
    EXPECT_FALSE(controller->isShown());
    EXPECT_TRUE(controller->isSuspended());
    const float stopped = strip()->contentOffset().x;
    endpoints.serve({ carouselAd("a", 1), carouselAd("b", 2) });
    // A reload that adds an ad while the carousel is dismissed must neither show it again nor move
    // the offset.
    controller->model()->loadData();
    ASSERT_TRUE(framesUntil([&] { return controller->model()->availableCells().size() == 2; }));
    frames(10);
    EXPECT_FALSE(controller->isShown()) << "a new ad does not bring a dismissed carousel back";
    EXPECT_FLOAT_EQ(strip()->contentOffset().x, stopped) << "no scrolling off screen";

    controller->presentViewWhenPrepared();
    EXPECT_TRUE(controller->isShown());
    frames(30);
    EXPECT_GT(strip()->contentOffset().x, stopped);
    EXPECT_NEAR(strip()->frame().origin.y, 0.0f, 0.5f) << "slid in to the top";

    // An animated dismissal keeps isShown true until the slide-out ends, which takes no more than
    // 30 frames.
    controller->dismissViewWithAnimation();
    EXPECT_TRUE(controller->isShown()) << "it slides out first";
    frames(30);
    EXPECT_FALSE(controller->isShown());
    controller->presentViewWhenPrepared();
    frames(30);
    // After a full slide-out and slide-in, the background's y is back at kHeight minus the frame
    // height, in the top band.
    EXPECT_NEAR(controller->backgroundView()->getPositionY(), kHeight - kFrameHeight, 0.5f)
        << "the background comes back to its place";
}

TEST_F(CarouselControllerTest, AskingForTheCarouselBeforeAnyAdIsReadyFetchesTheListAgain)
{
    // An empty array gives no ready ads, so the first load ends without the carousel being shown.
    endpoints.serveListBody("[]");
    create();
    ASSERT_TRUE(framesUntil([&] { return !controller->model()->isDownloading(); }));
    EXPECT_FALSE(controller->isShown());
    EXPECT_EQ(server.requestsTo(CarouselEndpoints::kListPath).size(), 1u);
    endpoints.serve({ carouselAd("late", 1) });
    // Asking to show while no ad is ready fetches the list a second time, which is what the
    // request count checks.
    controller->presentViewWhenPrepared();
    ASSERT_TRUE(framesUntil([&] { return controller->isShown(); }));
    EXPECT_EQ(server.requestsTo(CarouselEndpoints::kListPath).size(), 2u);
}

TEST_F(CarouselControllerTest, DraggingPausesTheAutoScrollWithoutDrawingAndItResumesThreeSecondsLater)
{
    showCarousel({ carouselAd("a", 1), carouselAd("b", 2), carouselAd("c", 3) });
    // Frame count before the gesture; it must stay the same across the frame() steps taken while
    // the finger moves.
    const unsigned drawn = director->getTotalFrames();
    finger::press(CCPoint(300, 250));
    frame();
    finger::drag(CCPoint(250, 250));
    EXPECT_TRUE(strip()->isAutoScrollPaused());
    frame();
    frame();
    finger::lift(CCPoint(250, 250));
    EXPECT_EQ(director->getTotalFrames(), drawn) << "scroll events never draw a frame";
    EXPECT_FALSE(strip()->isDecelerating());
    const float held = strip()->contentOffset().x;
    // The offset must be unchanged at 170 frames and moving by 190, bracketing the three-second
    // pause from both sides.
    frames(170);
    EXPECT_FLOAT_EQ(strip()->contentOffset().x, held) << "paused for 3 s";
    frames(20);
    EXPECT_GT(strip()->contentOffset().x, held) << "and running again after";
    ASSERT_NE(strip()->centerCell(), nullptr);
    EXPECT_TRUE(strip()->centerCell()->isSelected());
}

} // namespace

namespace {

TEST_F(CarouselControllerTest, TheCarouselIsDrawnAcrossTheTopOfTheScreen)
{
    std::vector<CarouselAd> ads = { carouselAd("red", 1), carouselAd("green", 2), carouselAd("blue", 3) };
    // Each ad gets a distinct strong colour, so the pixel at a cell's centre tells which ad is
    // drawn there.
    ads[0].colour = Rgba(230, 20, 20, 255);
    ads[1].colour = Rgba(20, 230, 20, 255);
    ads[2].colour = Rgba(20, 20, 230, 255);
    ads[0].title = "Red";
    showCarousel(ads);
    draw(scene);
    // When VELORIN_TEST_SNAPSHOTS names a directory, the drawn frame is also saved there as a PNG.
    if (const char* snapshot = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
        gl.savePng(std::string(snapshot) + "/carousel-sdk.png");
    }
    UIInfiniteAdCircleCell* middle = strip()->centerCell();
    ASSERT_NE(middle, nullptr);
    const CCPoint centre = fingerPointOf(middle);
    // The colour of the ad whose id the middle cell shows.
    const Rgba colour = ads[static_cast<std::size_t>(
        std::find_if(ads.begin(), ads.end(), [&](const CarouselAd& ad) { return ad.id == middle->model()->adID(); })
        - ads.begin())].colour;
    // screenPixel takes a row counted from the top, so the finger's bottom-based y is flipped
    // back.
    const Rgba seen = screenPixel(static_cast<int>(centre.x), static_cast<int>(kHeight - centre.y));
    EXPECT_NEAR(seen.r, colour.r, 12);
    EXPECT_NEAR(seen.g, colour.g, 12);
    EXPECT_NEAR(seen.b, colour.b, 12);

    UIInfiniteAdCircleCell* side = sideCell();
    ASSERT_NE(side, nullptr);
    const CCPoint sideAt = fingerPointOf(side);
    const Rgba dim = screenPixel(static_cast<int>(sideAt.x), static_cast<int>(kHeight - sideAt.y));
    // A 230 channel at half strength is about 115, which the bounds of 60 and 160 enclose.
    EXPECT_LT(std::max({ dim.r, dim.g, dim.b }), 160) << "side cells show their thumbnail at half strength";
    EXPECT_GT(std::max({ dim.r, dim.g, dim.b }), 60);
    // Row 300 lies below the 180-point frame, so the pixel there must be the black clear colour.
    EXPECT_EQ(screenPixel(240, 300), Rgba(0, 0, 0, 255)) << "nothing below the carousel";
}

} // namespace

namespace {

// Posts the named notification with no object through the shared centre, where the controller
// listens.
void post(const char* name) { engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); }

TEST_F(CarouselControllerTest, ItGoesAndComesBackOnItsNotificationsAndTellsWhenItSlides)
{
    // Counts show and hide notices from before the carousel is created, so the first slide-in is
    // included.
    velorin_test::CarouselNotices notices;
    showCarousel({ carouselAd("a", 1), carouselAd("b", 2) });
    EXPECT_EQ(notices.shows, 1) << "the first slide-in is told";
    EXPECT_EQ(notices.hides, 0);

    struct Step {
        const char* posted;
        bool shownAtOnce;
        bool shownLater;
        int shows;
        int hides;
    };
    // A hide without animation sends no hide notice. A present shows the carousel at once and
    // counts a show. An animated hide keeps it shown until the slide ends and counts a hide.
    const Step steps[] = {
        { UIInfiniteAdCircleViewController::kHideWithoutAnimationNotification, false, false, 1, 0 },
        { UIInfiniteAdCircleViewController::kPresentNotification, true, true, 2, 0 },
        { UIInfiniteAdCircleViewController::kHideWithAnimationNotification, true, false, 2, 1 },
        { UIInfiniteAdCircleViewController::kPresentNotification, true, true, 3, 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.posted);
        post(step.posted);
        EXPECT_EQ(controller->isShown(), step.shownAtOnce);
        frames(30);
        EXPECT_EQ(controller->isShown(), step.shownLater);
        EXPECT_EQ(notices.shows, step.shows);
        EXPECT_EQ(notices.hides, step.hides);
    }

    // Gone with its controller, it hears nothing more.
    controller->release();
    controller = nullptr;
    post(UIInfiniteAdCircleViewController::kPresentNotification);
    EXPECT_EQ(notices.shows, 3);
}

TEST_F(CarouselControllerTest, ACellLogsItsShowingWhenItGoesIntoAViewAndWhenItLeaves)
{
    showCarousel({ carouselAd("solo", 1) });
    // Gets a cell with no source cell and gives it the only ad's model by hand, outside the strip.
    UIInfiniteAdCircleCell* cell = controller->fetchOrCreateCellFrom(nullptr);
    ASSERT_NE(cell, nullptr);
    cell->setModel(controller->model()->availableCells()[0]);
    host.events.clear();
    CCNode* holder = CCNode::create();
    holder->addChild(cell);
    EXPECT_EQ(host.events, std::vector<std::string> { "solo_show" }) << "off screen too, as a view's subview";
    holder->removeChild(cell, true);
    // Removing the cell logs the same "_show" event a second time; there is no separate event for
    // leaving.
    EXPECT_EQ(host.events, (std::vector<std::string> { "solo_show", "solo_show" }));
}

// The strip takes the touches that land on its cells only, and only those
// no menu, board or panel of the scene took: the rest go on to play.
TEST_F(CarouselControllerTest, TouchesOffTheCellsAndThoseOfMenusAndBoardsPassTheStrip)
{
    showCarousel({ carouselAd("a", 1), carouselAd("b", 2), carouselAd("c", 3) });
    frames(10);
    // The argument is the touch priority (the board below uses -128 for the menus' priority). At z
    // -1 this counter sits behind the strip and counts the touches that pass it; after release the
    // scene holds the only reference.
    auto* play = new velorin_test::TouchCounter(0);
    scene->addChild(play, -1);
    play->release();

    UIInfiniteAdCircleCell* middle = strip()->centerCell();
    ASSERT_NE(middle, nullptr);
    const CCPoint onCell = fingerPointOf(middle);
    // Inside the carousel's frame, above the cells' top edge (20).
    const CCPoint aboveCells(onCell.x, kHeight - 8.0f);
    // Below the cells' titles, still inside the 180-point frame.
    const CCPoint belowCells(onCell.x, kHeight - 176.0f);

    struct Case {
        const char* name;
        CCPoint at;
        int played;
    };
    // Taps inside the frame but off the cells pass through to play; only the tap on a cell is kept
    // by the strip.
    const Case cases[] = {
        { "above the cells", aboveCells, 1 },
        { "under the titles", belowCells, 1 },
        { "on the middle cell", onCell, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play->touches = 0;
        host.alerts.clear();
        finger::tap(c.at);
        EXPECT_EQ(play->touches, c.played);
    }
    ASSERT_EQ(host.alerts.size(), 1u) << "the tap on the middle cell was the strip's";

    // A board (every touch, at the menus' priority) over the strip gets the
    // touch on a cell first.
    auto* board = new velorin_test::TouchCounter(-128);
    // A very high z puts the board over the strip, and it claims the tap on the cell before the
    // strip can.
    scene->addChild(board, 20000);
    board->release();
    host.alerts.clear();
    finger::tap(onCell);
    EXPECT_EQ(board->touches, 1);
    EXPECT_TRUE(host.alerts.empty());
    scene->removeChild(board, true);
}

} // namespace
