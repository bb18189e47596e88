// The "tessimo://" command bridge: each command and what it opens, starts or
// closes, the commands it ignores, the page panel's close button and links
// pressed by injected touches, the back key on the page, and what a tap on a page opens (headless: a
// log line of the URL opener).
#include "sdk/ads/TMBigHandler.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "sdk/ads/TMCreateAdView.h"
#include "tests/sdk/AdScreenFixture.h"
#include "tests/support/ReportLog.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// The builder's side of the bridge: "video <url>" and "close".
class RecordingBuilder : public TMBigHandlerProtocol {
public:
    void createMovieController(const std::string& url) override { calls.push_back("video " + url); }
    void closeView() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// The page's frame as values a check can compare and print.
std::array<float, 4> pageFrame(const TMWebPanel* page)
{
    const CCRect& r = page->frame();
    return { r.origin.x, r.origin.y, r.size.width, r.size.height };
}

class BigHandlerTest : public velorin_test::AdScreenTest {
protected:
    // All tests share one handler bound to the recording builder, plus a 320x50 ad node on the
    // scene, so a page's effect on the ad's visibility can be checked.
    void SetUp() override
    {
        AdScreenTest::SetUp();
        handler.setDelegate(&builder);
        adView = CCNode::create();
        adView->setContentSize(CCSize(320, 50));
        scene->addChild(adView);
    }

    // A tap at a point of the screen given from its top left, as frames are.
    static void tapScreen(float x, float y) { tapAt(CCPoint(x, kHeight - y)); }
    // Taps the centre of the current page's close button, taken from its frame in top-left
    // coordinates. A page must already be open.
    void tapCloseButton()
    {
        const CCRect close = handler.newWebView()->closeButtonFrame();
        tapScreen(close.origin.x + close.size.width / 2, close.origin.y + close.size.height / 2);
    }

    RecordingBuilder builder;
    TMBigHandler handler;
    CCNode* adView = nullptr;
};

TEST_F(BigHandlerTest, EachCommandOpensStartsOrIgnoresAsItSays)
{
    struct Case {
        const char* command;
        std::optional<std::array<float, 4>> page; // the page's frame, if one opens
        bool scaled;
        const char* pageAddress;
        std::vector<std::string> calls;
    };
    // A fullscreen page is expected to cover the whole kWidth x kHeight screen.
    const std::array<float, 4> screen { 0, 0, kWidth, kHeight };
    // A page opens only for a tessimo jsctrl command with type html and mode window or fullscreen.
    // Type video calls the builder with its url, with or without a mode. Popup, image, another
    // host, another scheme, and an empty or malformed query do nothing. A window without x and y
    // starts at 0,0.
    const Case cases[] = {
        { "tessimo://jsctrl/?v=2&mode=fullscreen&type=html&url=http://ads.example.com/p", screen, true,
            "http://ads.example.com/p", {} },
        { "tessimo://jsctrl/?mode=window&x=10&y=20&w=300&h=200&type=html&url=https://ads.example.com/w",
            std::array<float, 4> { 10, 20, 300, 200 }, false, "https://ads.example.com/w", {} },
        // A value ends at a second "=": the page's own query is cut off.
        { "tessimo://jsctrl/?type=html&mode=window&w=100&h=80&url=http://ads.example.com/p?id=7",
            std::array<float, 4> { 0, 0, 100, 80 }, false, "http://ads.example.com/p?id", {} },
        // A later pair overrides an earlier one; a pair without "=" is skipped.
        { "tessimo://jsctrl/?type=video&nothing&type=html&mode=window&w=50&h=50&url=http://a.example.com/",
            std::array<float, 4> { 0, 0, 50, 50 }, false, "http://a.example.com/", {} },
        { "tessimo://jsctrl/?mode=fullscreen&type=video&url=http://cdn.example.com/v.mp4", std::nullopt, false, "",
            { "video http://cdn.example.com/v.mp4" } },
        { "tessimo://jsctrl/?type=video&url=http://cdn.example.com/v.mp4", std::nullopt, false, "",
            { "video http://cdn.example.com/v.mp4" } },
        { "tessimo://jsctrl/?mode=popup&type=html&url=http://a.example.com/", std::nullopt, false, "", {} },
        { "tessimo://jsctrl/?mode=window&type=image&url=http://a.example.com/", std::nullopt, false, "", {} },
        { "tessimo://other/?mode=window&type=html&url=http://a.example.com/", std::nullopt, false, "", {} },
        { "http://jsctrl/?mode=window&type=html&url=http://a.example.com/", std::nullopt, false, "", {} },
        { "tessimo://jsctrl/?", std::nullopt, false, "", {} },
        { "tessimo://jsctrl/?&&==&=x&mode=", std::nullopt, false, "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case gets a fresh handler, so no page from the previous case is present. The ad is
        // made visible before every command because an opened page hides it.
        TMBigHandler fresh;
        fresh.setDelegate(&builder);
        builder.calls.clear();
        application.received.clear();
        adView->setVisible(true);

        fresh.createBigView(c.command, adView);

        EXPECT_EQ(builder.calls, c.calls);
        TMWebPanel* page = fresh.newWebView();
        ASSERT_EQ(page != nullptr, c.page.has_value());
        // Visibility must be the opposite of whether a page opened: hidden with a page, shown
        // without one.
        EXPECT_EQ(adView->isVisible(), !c.page.has_value()) << "the ad stays up under a page, or hides without one";
        if (!page) {
            EXPECT_TRUE(application.received.empty());
            continue;
        }
        EXPECT_EQ(pageFrame(page), *c.page);
        EXPECT_EQ(page->scalesPageToFit(), c.scaled);
        // fullAd is set only for a fullscreen page, so it matches scalesPageToFit here.
        EXPECT_EQ(fresh.fullAd(), c.scaled);
        EXPECT_EQ(page->address(), c.pageAddress);
        EXPECT_TRUE(page->hasCloseButton());
        ASSERT_EQ(application.received.size(), 1u);
        EXPECT_EQ(application.received[0].view, page);
        // The application hears of the page as one received view that has no parameters.
        EXPECT_TRUE(application.received[0].parameters.empty()) << "a page comes without a dictionary";
    }
}

TEST_F(BigHandlerTest, ThePageCloseButtonAndAnExitCommandCloseThePageAndShowTheAdAgain)
{
    enum How { kButton, kBackKey, kExitCommand };
    struct Case {
        const char* name;
        How how;
    };
    for (const Case& c : { Case { "close button", kButton }, Case { "back key", kBackKey },
             Case { "exit command from the page", kExitCommand } }) {
        SCOPED_TRACE(c.name);
        builder.calls.clear();
        handler.createBigView("tessimo://jsctrl/?mode=fullscreen&type=html&url=http://ads.example.com/p", adView);
        TMWebPanel* page = handler.newWebView();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->getParent(), scene);
        // Retained so the pointer stays valid after closing takes the page off the scene.
        page->retain();
        if (c.how == kButton) {
            tapCloseButton();
        } else if (c.how == kBackKey) {
            // Returns true when the open page takes the back key.
            EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        } else {
            // The exit command returns false so the panel does not load it, and the handler closes
            // the page.
            EXPECT_FALSE(page->delegate()->webPanelShouldStartLoad(page, "tessimo://jsctrl/?exit=true", false));
        }
        EXPECT_EQ(handler.newWebView(), nullptr);
        EXPECT_EQ(page->getParent(), nullptr);
        // Each of the three ways calls the builder's close exactly once.
        EXPECT_EQ(builder.calls, std::vector<std::string> { "close" });
        EXPECT_FALSE(handler.fullAd());
        page->release();
    }
}

TEST_F(BigHandlerTest, ATapOnThePageOpensItsAddressThroughTheOpenerAndRefusesOtherSchemes)
{
    struct Case {
        const char* url;
        const char* logged;
    };
    // An https address goes to the URL opener, which in this headless run only logs that it is not
    // opening. An ftp address is refused with its own log line.
    const Case cases[] = {
        { "https://ads.example.com/landing", "no display, not opening URL https://ads.example.com/landing" },
        { "ftp://ads.example.com/landing", "not opened: only http and https" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        handler.createBigView(
            std::string("tessimo://jsctrl/?mode=window&x=40&y=40&w=300&h=200&type=html&url=") + c.url, adView);
        ASSERT_NE(handler.newWebView(), nullptr);
        // One frame runs before the tap is injected.
        frame();
        velorin_test::ReportLog log;
        // From the top left, (100, 150) lies inside the window at 40,40 of 300x200, which spans x
        // 40 to 340 and y 40 to 240.
        tapScreen(100, 150);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        ASSERT_NE(handler.newWebView(), nullptr) << "a tap on a page leaves it open";
        EXPECT_EQ(handler.newWebView()->address(), c.url);
    }
}

TEST_F(BigHandlerTest, LinksInsideThePageComeBackToTheSameBridgeWhichKeepsOnlyTheNewestPage)
{
    handler.createBigView("tessimo://jsctrl/?mode=window&w=200&h=100&type=html&url=http://a.example.com/", adView);
    TMWebPanel* first = handler.newWebView();
    ASSERT_NE(first, nullptr);
    first->retain();
    // A tapped tessimo link inside the page returns false, so the panel does not load it. The
    // handler replaces the first page with a new fullscreen one and takes the old one off the
    // scene.
    EXPECT_FALSE(first->delegate()->webPanelShouldStartLoad(
        first, "tessimo://jsctrl/?mode=fullscreen&type=html&url=http://b.example.com/", true));
    TMWebPanel* second = handler.newWebView();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->address(), "http://b.example.com/");
    EXPECT_FALSE(adView->isVisible()) << "the ad under the pages stays hidden";
    first->release();

    // Loads the page makes of itself go ahead; a tapped web link does not load in it.
    EXPECT_TRUE(second->delegate()->webPanelShouldStartLoad(second, "http://b.example.com/", false));
    velorin_test::ReportLog log;
    // A tapped http link is refused in the panel, and its URL shows up in the log.
    EXPECT_FALSE(second->delegate()->webPanelShouldStartLoad(second, "http://c.example.com/", true));
    EXPECT_NE(log.text().find("http://c.example.com/"), std::string::npos) << log.text();

    // Closing the newest page is enough to call the builder's close once.
    tapCloseButton();
    EXPECT_EQ(builder.calls, std::vector<std::string> { "close" });
}

TEST_F(BigHandlerTest, TurningTheScreenRefitsAFullScreenPageButNotAWindow)
{
    // Width and height are swapped, as when the screen turns.
    const CCRect turned(0, 0, kHeight, kWidth);
    handler.createBigView("tessimo://jsctrl/?mode=window&x=5&y=6&w=100&h=90&type=html&url=http://a.example.com/",
        adView);
    handler.changedFrame(turned);
    // A window page keeps the frame from its command.
    EXPECT_EQ(pageFrame(handler.newWebView()), (std::array<float, 4> { 5, 6, 100, 90 }));

    handler.createBigView("tessimo://jsctrl/?mode=fullscreen&type=html&url=http://a.example.com/", adView);
    const CCRect smaller(0, 0, 400, 300);
    // A fullscreen page takes the new frame.
    handler.changedFrame(smaller);
    EXPECT_EQ(pageFrame(handler.newWebView()), (std::array<float, 4> { 0, 0, 400, 300 }));
    const CCRect close = handler.newWebView()->closeButtonFrame();
    // The close button sits at the page's top right: its right edge at 400 and its top at 0.
    EXPECT_EQ(close.origin.x + close.size.width, 400);
    EXPECT_EQ(close.origin.y, 0);
}

TEST_F(BigHandlerTest, ABridgeThatGoesTakesItsPageAwayAndShowsTheAdAgain)
{
    {
        // The handler lives only inside this scope, so its destructor runs before the checks
        // below.
        TMBigHandler shortLived;
        shortLived.createBigView(
            "tessimo://jsctrl/?mode=fullscreen&type=html&url=http://a.example.com/", adView);
        ASSERT_NE(shortLived.newWebView(), nullptr);
        EXPECT_FALSE(adView->isVisible());
    }
    // Destroying the handler showed the ad again.
    EXPECT_TRUE(adView->isVisible());
    // Only the ad node is left on the scene, so the page was removed along with the handler.
    EXPECT_EQ(scene->getChildren()->count(), 1u) << "the page stayed on the screen";
}

} // namespace
