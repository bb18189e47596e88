/*
 * Drives TMCreateAdView from the text of a server reply to what the application and the owner
 * hear. Each test builds a reply with adReply and passes it to one of the builder's new…WithData
 * calls. Most then run a frame so the panel's page can load, and check three things: the
 * TMWebPanel the builder holds, the notices RecordingApplication collected, and the display times
 * RecordingOwner collected. The fixture hands the application to the shared TMBasicData before it
 * makes the builder, and TearDown releases whatever builder is current.
 */
#include "sdk/ads/TMCreateAdView.h"

#include "sdk/ads/TMBasicData.h"
#include "sdk/ads/TMBigHandler.h"
#include "sdk/ads/TMWebPanel.h"
#include "tests/sdk/SdkFixture.h"

#include "engine2d/cocoa/CCArray.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace velorin_test;
using engine2d::CCNode;
using engine2d::CCRect;

namespace {

// Flattens a rect into x, y, width and height, so one EXPECT_EQ compares a whole frame and prints
// all four on failure.
std::array<float, 4> box(const CCRect& r) { return { r.origin.x, r.origin.y, r.size.width, r.size.height }; }

// The null check counts a node without a children array as having none, so a screen that never
// held an ad reads 0.
unsigned childCount(CCNode* node) { return node->getChildren() ? node->getChildren()->count() : 0; }

// The application as the ad library sees it: it records what it hears and
// puts every received view on screen.
class RecordingApplication : public TessimoAdDelegate {
public:
    explicit RecordingApplication(CCNode* screen)
        : m_screen(screen)
    {
    }
    // Putting the view under the screen is what makes childCount(screen) fall back to 0 once the
    // builder takes an ad down.
    void didReceived(CCNode* adView, const TMAdParameters& parameters) override
    {
        received.push_back({ adView, parameters });
        m_screen->addChild(adView);
    }
    void willDismiss(CCNode* adView, const TMAdParameters& parameters) override
    {
        dismissed.push_back({ adView, parameters });
    }
    void didFailWithMessage(int code) override { failures.push_back(code); }

    // Holds the view's raw pointer without retaining it, so the tests only compare it by address.
    struct Notice {
        CCNode* view;
        TMAdParameters parameters;
    };
    std::vector<Notice> received;
    std::vector<Notice> dismissed;
    std::vector<int> failures;

private:
    CCNode* m_screen;
};

// The builder reports display times in seconds with one call for each kind, and the two lists let
// a test check both which kind was reported and its value.
class RecordingOwner : public TMCreateAdViewDelegate {
public:
    void didEventAdFinished(unsigned seconds) override { eventTimes.push_back(seconds); }
    void didFixedAdFinished(unsigned seconds) override { fixedIntervals.push_back(seconds); }

    std::vector<unsigned> eventTimes;
    std::vector<unsigned> fixedIntervals;
};

// Gives a successful reply with one ad of the given type and body: a 320x50 banner at 0,270, not
// full screen, asking for 30 s. Extra is raw JSON members pasted before the closing brace; for
// example, extra "\"err\":42" turns the end into …},"err":42}.
std::string adReply(const std::string& type, const std::string& body, const std::string& extra = "")
{
    Json::Value ad;
    ad["type"] = type;
    ad["body"] = body;
    Json::Value reply;
    reply["result"] = 1;
    reply["err"] = 0;
    reply["pos"] = "0,270";
    reply["size"] = "320x50";
    reply["fullscr"] = 0;
    reply["datas"].append(ad);
    reply["ad-act-ctrl"]["req-interval"] = 30;
    // toStyledString ends with the outer brace and a newline, so cutting at rfind('}') drops both
    // before extra and a new brace are added.
    std::string text = reply.toStyledString();
    if (!extra.empty()) {
        // Members added last override the ones above.
        text = text.substr(0, text.rfind('}')) + "," + extra + "}";
    }
    return text;
}

// Has a title entity, a script and a style whose contents must not show, and inline tags. It also
// has two links, one with an encoded ampersand, and a third link inside a comment that must not be
// collected.
const char* const kHtml = "<html><head><title>Sea &amp; Sky</title><script>alert('run')</script>"
                          "<style>p{color:red}</style></head><body><p>Catch <b>big</b> fish</p>"
                          "<a href=\"http://ads.example.test/go?a=1&amp;b=2\">Go</a>"
                          "<a href=\"https://second.example.test/\">Two</a><!-- <a href=\"http://hidden/\"> --></body></html>";

class AdViewTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // A node of its own under the scene, so childCount(screen) sees only the ad views the
        // application placed.
        screen = engine2d::CCNode::create();
        scene->addChild(screen);
        application = std::make_unique<RecordingApplication>(screen);
        // The builder is never given the application, so every application notice in these tests
        // arrives through this shared delegate.
        TMBasicData::shareTMBasicData().setDelegate(application.get());
        builder = new TMCreateAdView();
        builder->setDelegate(&owner);
        // Every notice's parameters carry this name as eventName, as in the received check below.
        builder->setCurrentEventName("fixedAdName");
    }

    void TearDown() override
    {
        // The builder came from new and is released, not deleted; a test that lets go of it early
        // must put a new one here to keep this balanced.
        builder->release();
        SdkTest::TearDown();
    }

    CCNode* screen = nullptr;
    std::unique_ptr<RecordingApplication> application;
    RecordingOwner owner;
    TMCreateAdView* builder = nullptr;
};

TEST_F(AdViewTest, AnHtmlAdIsAPanelAtTheRepliesFrameShowingItsTextWithoutTagsAndKeepingItsLinks)
{
    // With type 4ad the body is read as HTML.
    builder->newFixedAdWithData(adReply("4ad", kHtml));
    // The time is reported during the call itself, from the reply's req-interval of 30, before any
    // frame has run.
    EXPECT_EQ(owner.fixedIntervals, std::vector<unsigned> { 30 });
    EXPECT_TRUE(builder->hasAdView());
    TMWebPanel* panel = builder->fixedAdView();
    ASSERT_NE(panel, nullptr);
    // The reply's pos 0,270 and size 320x50 fit the 480x320 screen, so the frame keeps them
    // unchanged.
    EXPECT_EQ(box(panel->frame()), (std::array<float, 4> { 0, 270, 320, 50 }));
    EXPECT_EQ(panel->title(), "Sea & Sky");
    EXPECT_EQ(panel->text(), "Catch big fish Go Two");
    EXPECT_EQ(panel->links(), (std::vector<std::string> { "http://ads.example.test/go?a=1&b=2", "https://second.example.test/" }));
    EXPECT_EQ(panel->text().find("alert"), std::string::npos) << "nothing of a script shows";

    EXPECT_TRUE(application->received.empty()) << "the page loads on the next frame";
    frame();
    ASSERT_EQ(application->received.size(), 1u);
    EXPECT_EQ(application->received[0].view, panel);
    // The parameters hold the event name and nothing else.
    EXPECT_EQ(application->received[0].parameters, (TMAdParameters { { "eventName", "fixedAdName" } }));
    // In engine coordinates the panel's top left is at y 320 - 270.
    EXPECT_EQ(panel->getPosition().y, 0.0f);

    // The next ad of the kind loads into the same panel, which is on screen.
    builder->newFixedAdWithData(adReply("5ad", "<p>Second</p>"));
    frame();
    EXPECT_EQ(builder->fixedAdView(), panel);
    EXPECT_EQ(panel->text(), "Second");
    EXPECT_EQ(application->received.size(), 1u) << "the application is not told again";
}

TEST_F(AdViewTest, APageAdShowsItsHostAndAnAddressThatIsNotWebFailsToLoad)
{
    struct Case {
        const char* address;
        const char* host; // empty: fails
    };
    // Only http and https load, whatever their case. The host keeps its port and case and drops
    // the user part, and an empty address fails like any other scheme.
    const Case cases[] = {
        { "https://user@ads.example.test:8080/page?x=1", "ads.example.test:8080" },
        { "HTTP://UPPER.example.test", "UPPER.example.test" },
        { "ftp://files.example.test/ad", "" },
        { "javascript:alert(1)", "" },
        { "file:///etc/passwd", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        application->received.clear();
        application->failures.clear();
        // Otherwise each case would load into the panel already on screen, the application would
        // not be told again, and received would stay empty.
        builder->removeFixedAd();
        builder->newFixedAdWithData(adReply("uad", c.address));
        frame();
        TMWebPanel* panel = builder->fixedAdView();
        ASSERT_NE(panel, nullptr);
        // A non-empty host marks a case that must load.
        if (*c.host) {
            EXPECT_EQ(panel->host(), c.host);
            EXPECT_TRUE(panel->isLoaded());
            EXPECT_EQ(application->received.size(), 1u);
            EXPECT_TRUE(application->failures.empty());
        } else {
            EXPECT_FALSE(panel->isLoaded());
            EXPECT_TRUE(application->received.empty());
            // A failed load reaches the application as kLoadFailedCode through didFailWithMessage,
            // with no received notice.
            EXPECT_EQ(application->failures, std::vector<int> { TMWebPanel::kLoadFailedCode });
        }
    }
}

TEST_F(AdViewTest, DisplayTimesComeFromTheReplyWithinTheirBounds)
{
    struct Case {
        int type;
        const char* interval;
        int fullscreen;
        std::vector<unsigned> fixed;
        std::vector<unsigned> event;
    };
    // Fixed ads keep a req-interval within bounds and take 75 otherwise: 800, -5 and 1e12 all give
    // 75, while a quoted "45" is read as 45. The automatic kind keeps 600 but turns 14 into 75.
    // Event ads keep 5 but turn 3 into 15. A full-screen event ad reports no time at all.
    const Case cases[] = {
        { TMCreateAdView::kFixedAd, "30", 0, { 30 }, {} },
        { TMCreateAdView::kFixedAd, "800", 0, { 75 }, {} },
        { TMCreateAdView::kFixedAutoAd, "14", 0, { 75 }, {} },
        { TMCreateAdView::kFixedAutoAd, "600", 0, { 600 }, {} },
        { TMCreateAdView::kFixedAd, "-5", 0, { 75 }, {} },
        { TMCreateAdView::kFixedAd, "1e12", 0, { 75 }, {} },
        { TMCreateAdView::kFixedAd, "\"45\"", 0, { 45 }, {} },
        { TMCreateAdView::kEventAd, "3", 0, {}, { 15 } },
        { TMCreateAdView::kEventAd, "5", 0, {}, { 5 } },
        { TMCreateAdView::kEventAd, "20", 1, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.interval);
        owner.fixedIntervals.clear();
        owner.eventTimes.clear();
        // The interval is pasted unquoted, so "-5" and "1e12" arrive as JSON numbers and "\"45\""
        // as a string; both members override adReply's.
        std::string extra = std::string("\"ad-act-ctrl\":{\"req-interval\":") + c.interval + "},\"fullscr\":"
            + std::to_string(c.fullscreen);
        // The int kind picks which owner list the time goes to.
        builder->newAdViewWithData(adReply("4ad", "<p>x</p>", extra), c.type);
        EXPECT_EQ(owner.fixedIntervals, c.fixed);
        EXPECT_EQ(owner.eventTimes, c.event);
    }
}

TEST_F(AdViewTest, UnusableRepliesAskTheFixedOwnerToTryAgainLater)
{
    // Not one of these is a complete JSON object: HTML, nothing, an array, a bare string, a
    // cut-off object and plain text.
    const char* const replies[] = { "<html>502 Bad Gateway</html>", "", "[1,2,3]", "\"text\"", "{\"result\":",
        "Internal Server Error" };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        owner.fixedIntervals.clear();
        owner.eventTimes.clear();
        builder->newFixedAdWithData(reply);
        // kRetryInterval stands in for a req-interval that could not be read, and goes to the
        // fixed owner even though no ad was made.
        EXPECT_EQ(owner.fixedIntervals, std::vector<unsigned> { TMCreateAdView::kRetryInterval });
        EXPECT_TRUE(owner.eventTimes.empty());
    }
    EXPECT_FALSE(builder->hasAdView());
}

TEST_F(AdViewTest, BadOrOutsizedFramesAreEmptyOrClampedToTheScreen)
{
    struct Case {
        const char* pos;
        const char* size;
        std::array<float, 4> frame;
    };
    // Frames are clamped to the 480x320 screen. At 0,430 a 50-high banner moves up to y 270 (320 -
    // 50), and at 470,10 one 320 wide moves left to x 160 (480 - 320). Negative origins go to 0,
    // and a size beyond the screen becomes the whole screen at 0,0. Unparsable text, a wrong
    // separator, a negative or nan size, and a position of 1e30 all give an all-zero frame.
    const Case cases[] = {
        { "0,270", "320x50", { 0, 270, 320, 50 } },
        { "0,430", "320x50", { 0, 270, 320, 50 } },
        { "470,10", "320x50", { 160, 10, 320, 50 } },
        { "-20,-20", "100x100", { 0, 0, 100, 100 } },
        { "100,100", "2000x2000", { 0, 0, 480, 320 } },
        { "", "320x50", { 0, 0, 0, 0 } },
        { "abc", "320x50", { 0, 0, 0, 0 } },
        { "0,0", "320*50", { 0, 0, 0, 0 } },
        { "0,0", "-5x50", { 0, 0, 0, 0 } },
        { "0,0", "nanx50", { 0, 0, 0, 0 } },
        { "1e30,0", "320x50", { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pos) + " " + c.size);
        Json::Value reply;
        reply["pos"] = c.pos;
        reply["size"] = c.size;
        // frameOfReply is static and takes the parsed reply, so no builder or frame is involved.
        EXPECT_EQ(box(TMCreateAdView::frameOfReply(reply)), c.frame);
    }
    // The wrong JSON kinds, a number for pos and an array for size, also give the empty frame.
    Json::Value numbers;
    numbers["pos"] = 5;
    numbers["size"] = Json::Value(Json::arrayValue);
    EXPECT_EQ(box(TMCreateAdView::frameOfReply(numbers)), (std::array<float, 4> { 0, 0, 0, 0 }));
}

TEST_F(AdViewTest, AFullScreenEventAdFillsTheScreenAndItsCloseMarkRemovesIt)
{
    builder->setCurrentEventName("levelUp");
    // With fullscr 1 the panel covers the whole screen whatever pos and size the reply carries.
    builder->newEventAdWithData(adReply("4ad", kHtml, "\"fullscr\":1"));
    EXPECT_TRUE(owner.eventTimes.empty()) << "a full-screen event ad gets no display time";
    frame();
    TMWebPanel* panel = builder->eventAdView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(box(panel->frame()), (std::array<float, 4> { 0, 0, 480, 320 }));
    ASSERT_TRUE(panel->hasCloseButton());
    CCRect close = panel->closeButtonFrame();
    // The mark sits at the top right: its right edge is the screen's width and its top is y 0,
    // counted from the top.
    EXPECT_EQ(close.getMaxX(), 480.0f);
    EXPECT_EQ(close.origin.y, 0.0f);
    ASSERT_EQ(application->received.size(), 1u);

    // A tap at the top right, through the GL view as a player's would come.
    int id = 0;
    // Aims at the mark's centre.
    float x = close.origin.x + close.size.width / 2;
    float y = close.origin.y + close.size.height / 2;
    // The GL view takes parallel arrays of ids, xs and ys for a count of touches, so the tap goes
    // through the engine's whole touch path rather than tapAt.
    engine2d::CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
    engine2d::CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    // The dismissal carries the event name in force when the ad was made.
    ASSERT_EQ(application->dismissed.size(), 1u);
    EXPECT_EQ(application->dismissed[0].parameters, (TMAdParameters { { "eventName", "levelUp" } }));
    EXPECT_EQ(builder->eventAdView(), nullptr);
    EXPECT_EQ(childCount(screen), 0u);
    EXPECT_FALSE(builder->hasAdView());

    // A full-screen fixed ad's mark closes that ad, not the event ad.
    builder->setCurrentEventName("fixedAdName");
    builder->newFixedAdWithData(adReply("5ad", kHtml, "\"fullscr\":1"));
    frame();
    ASSERT_NE(builder->fixedAdView(), nullptr);
    // 470,10 falls in the mark at the top right of a full-screen panel; tapAt returns whether the
    // panel took the tap.
    ASSERT_TRUE(builder->fixedAdView()->tapAt(engine2d::CCPoint(470, 10)));
    EXPECT_EQ(builder->fixedAdView(), nullptr);
    EXPECT_EQ(childCount(screen), 0u);
}

TEST_F(AdViewTest, ATapFollowsThePanelsFirstLinkByItsScheme)
{
    struct Case {
        const char* link;
        const char* logged; // what the log says
        bool bridged;
    };
    const Case cases[] = {
        { "http://ads.example.test/go", "not opening URL http://ads.example.test/go", false },
        { "https://ads.example.test/secure", "not opening URL https://ads.example.test/secure", false },
        { "tessimo://jsctrl/?mode=window&type=html&url=http://x.test/", "", true },
        { "file:///etc/passwd", "not opened: only http and https", false },
        { "javascript:alert(1)", "not opened: only http and https", false },
        { "mailto:someone@example.test", "not opened: only http and https", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        builder->newFixedAdWithData(adReply("4ad", std::string("<a href=\"") + c.link + "\">tap</a>"));
        frame();
        TMWebPanel* panel = builder->fixedAdView();
        ASSERT_NE(panel, nullptr);
        ReportLog log;
        // Log and handler are taken just before the tap, so any change can be put down to it.
        TMBigHandler* before = builder->bigHandler();
        // 10,280 lies inside the banner at 0,270 that is 320x50.
        EXPECT_TRUE(panel->tapAt(engine2d::CCPoint(10, 280)));
        if (*c.logged) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        }
        // Only a new handler pointer counts as bridged.
        EXPECT_EQ(builder->bigHandler() != before, c.bridged);
        if (c.bridged) {
            // The bridge's page hides the ad until it closes.
            EXPECT_FALSE(panel->isVisible());
            // Closing the bridge's page shows the ad again.
            builder->bigHandler()->closeTessimoView();
            EXPECT_TRUE(panel->isVisible());
        }
        EXPECT_EQ(panel->text(), "tap") << "the ad stays as it was";
        EXPECT_EQ(builder->fixedAdView(), panel);
    }
    // At x 400 the point is right of the banner's 0 to 320.
    EXPECT_FALSE(builder->fixedAdView()->tapAt(engine2d::CCPoint(400, 100))) << "outside the panel";
}

TEST_F(AdViewTest, AServerErrorIsPassedOnAndTheAdInTheSameReplyStillShows)
{
    // err 42 goes to the application as a failure, yet the ad from result 1 still shows.
    builder->newFixedAdWithData(adReply("4ad", "<p>shown</p>", "\"err\":42"));
    frame();
    EXPECT_EQ(application->failures, std::vector<int> { 42 });
    EXPECT_EQ(application->received.size(), 1u);

    application->received.clear();
    builder->removeFixedAd();
    // With the fallback off, a reply with result 0 leaves nothing on screen.
    TMBasicData::shareTMBasicData().setShouldLoadAdmob(false);
    owner.fixedIntervals.clear();
    builder->newFixedAdWithData(adReply("4ad", "<p>none</p>", "\"result\":0"));
    frame();
    EXPECT_TRUE(application->received.empty()) << "no ad without the fallback";
    EXPECT_FALSE(builder->hasAdView());
    EXPECT_EQ(owner.fixedIntervals, std::vector<unsigned> { 30 }) << "the display time still runs";
}

TEST_F(AdViewTest, TheAutomaticFixedAdGoesAfterTheAnimationDelayAndThePlainOneAtOnce)
{
    TMBasicData::shareTMBasicData().setAnimationDelay(0.5);
    struct Case {
        const char* event;
        int framesBeforeGone;
    };
    // Only the name ending in _Auto keeps its panel up through the 0.5 s delay. Still up after 25
    // frames and gone after 35, it is checked on either side of the 30 frames the test expects the
    // delay to take.
    for (const Case& c : { Case { "fixedAdName_Auto", 30 }, Case { "fixedAdName", 0 } }) {
        SCOPED_TRACE(c.event);
        application->dismissed.clear();
        builder->setCurrentEventName(c.event);
        builder->newFixedAdAutoWithData(adReply("4ad", "<p>auto</p>"));
        frame();
        TMWebPanel* panel = builder->fixedAdView();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getParent(), nullptr);
        // The application is told at once and hasAdView turns false, though the panel may stay for
        // the delay.
        builder->removeFixedAd();
        ASSERT_EQ(application->dismissed.size(), 1u) << "told at once";
        EXPECT_EQ(application->dismissed[0].view, panel);
        EXPECT_FALSE(builder->hasAdView());
        if (c.framesBeforeGone > 0) {
            frames(c.framesBeforeGone - 5);
            EXPECT_EQ(builder->fixedAdView(), panel) << "still up during the delay";
            frames(10);
        }
        EXPECT_EQ(builder->fixedAdView(), nullptr);
        EXPECT_EQ(childCount(screen), 0u);
    }
}

TEST_F(AdViewTest, ThePanelIsDrawnReadablyAtItsFrame)
{
    // The panel covers x 40 to 440 and y 100 to 220.
    builder->newFixedAdWithData(adReply("4ad", kHtml, "\"pos\":\"40,100\",\"size\":\"400x120\""));
    frame();
    draw(scene);
    // A snapshot is saved only when the variable names a folder.
    if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
        gl.savePng(std::string(folder) + "/ad-panel.png");
    }
    // Inside the frame the light panel; outside it the cleared screen.
    EXPECT_TRUE(near(screenPixel(60, 200), Rgba(250, 248, 240, 255), 24)) << screenPixel(60, 200);
    // The three points lie left of, right of and below the panel.
    EXPECT_EQ(screenPixel(20, 100), Rgba(0, 0, 0, 255));
    EXPECT_EQ(screenPixel(460, 200), Rgba(0, 0, 0, 255));
    EXPECT_EQ(screenPixel(200, 240), Rgba(0, 0, 0, 255));
    // The title's dark letters along the panel's top.
    int dark = 0;
    for (int y = 104; y < 124; ++y) {
        for (int x = 46; x < 200; ++x) {
            Rgba p = screenPixel(x, y);
            // Counts pixels whose red and green are both under 120 in the panel's top strip; more
            // than 30 of them is taken as the title being drawn.
            dark += p.r < 120 && p.g < 120;
        }
    }
    EXPECT_GT(dark, 30);
}

} // namespace

namespace {

TEST_F(AdViewTest, ABuilderLetGoOfBeforeItsAdLoadsTellsNoOne)
{
    builder->newFixedAdWithData(adReply("4ad", kHtml));
    // Released before any frame has loaded its page.
    builder->release();
    // A new builder keeps TearDown's release balanced.
    builder = new TMCreateAdView();
    frames(3);
    EXPECT_TRUE(application->received.empty());
    EXPECT_TRUE(application->failures.empty());
}

} // namespace
