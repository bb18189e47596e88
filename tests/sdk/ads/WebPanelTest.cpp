/*
 * Tests TMWebPanel alone, through a delegate that lets every load through and records asks,
 * finished loads and failure codes. The fixture makes one retained panel with a 300x100 frame at
 * 10,10, and TearDown cleans it up before release. The tests cover taps on links, a hidden or
 * empty panel, bounded text with entities read, and how the back key is shared with the scene.
 */
#include "sdk/ads/TMWebPanel.h"

#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "tests/sdk/SdkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velorin_test;

namespace {

// Lets every load through and records what it hears.
class LettingDelegate : public TMWebPanelDelegate {
public:
    bool webPanelShouldStartLoad(TMWebPanel*, const std::string& url, bool tapped) override
    {
        // The " tapped" suffix tells a tap apart from any other load.
        asked.push_back(url + (tapped ? " tapped" : ""));
        return true;
    }
    void webPanelDidFinishLoad(TMWebPanel*) override { ++finished; }
    void webPanelDidFailLoad(TMWebPanel*, int code) override { failures.push_back(code); }

    std::vector<std::string> asked;
    int finished = 0;
    std::vector<int> failures;
};

class WebPanelTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        panel = TMWebPanel::create();
        panel->retain();
        panel->setDelegate(&delegate);
        panel->setFrame(engine2d::CCRect(10, 10, 300, 100));
    }

    void TearDown() override
    {
        // A load still waiting keeps the panel in the scheduler.
        panel->cleanup();
        panel->release();
        SdkTest::TearDown();
    }

    TMWebPanel* panel = nullptr;
    LettingDelegate delegate;
};

TEST_F(WebPanelTest, ATapThatIsLetThroughLoadsTheLinkInThePanel)
{
    struct Case {
        const char* link;
        const char* host; // empty: the load fails
    };
    const Case cases[] = { { "https://next.example.test/p?q=1", "next.example.test" },
        { "ftp://files.example.test/", "" }, { "data:text/html,<script>x</script>", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A fresh delegate makes the counts below belong to this case.
        delegate = LettingDelegate();
        panel->loadHTMLString(std::string("<p>first</p><a href='") + c.link + "'>next</a>");
        frame();
        ASSERT_EQ(delegate.finished, 1);
        // 50,50 lies inside the frame, which runs from 10 to 310 and 10 to 110.
        ASSERT_TRUE(panel->tapAt(engine2d::CCPoint(50, 50)));
        EXPECT_EQ(delegate.asked, std::vector<std::string> { std::string(c.link) + " tapped" })
            << "asked once, as a tap";
        frame();
        // The address is kept even when the load fails.
        EXPECT_EQ(panel->address(), c.link);
        EXPECT_EQ(panel->host(), c.host);
        if (*c.host) {
            EXPECT_EQ(delegate.finished, 2);
        } else {
            EXPECT_EQ(delegate.failures, std::vector<int> { TMWebPanel::kLoadFailedCode });
        }
    }
}

TEST_F(WebPanelTest, AHiddenOrEmptyPanelTakesNoTaps)
{
    panel->loadHTMLString("<a href='https://x.test/'>x</a>");
    frame();
    panel->setVisible(false);
    EXPECT_FALSE(panel->tapAt(engine2d::CCPoint(50, 50)));
    panel->setVisible(true);
    // A zero-size frame contains no point, not even its own origin.
    panel->setFrame(engine2d::CCRect(0, 0, 0, 0));
    EXPECT_FALSE(panel->tapAt(engine2d::CCPoint(0, 0)));
    EXPECT_TRUE(delegate.asked.empty());
}

TEST_F(WebPanelTest, LongTextsAreShownBoundedAndEntitiesRead)
{
    std::string words;
    for (int i = 0; i < 400; ++i) {
        words += "fish ";
    }
    // 400 words make 2000 characters of text, kept to at most 610.
    panel->loadHTMLString("<title>A &lt;b&gt; &quot;q&quot; &#39;s&#39;</title><p>" + words + "</p>");
    EXPECT_EQ(panel->title(), "A <b> \"q\" 's'");
    EXPECT_LE(panel->text().size(), 610u);
    EXPECT_EQ(panel->text().substr(0, 10), "fish fish ");
}

} // namespace

// The back key over a panel on the screen: a banner lets it reach the
// scene's own receiver; a panel with a close mark answers it as the mark
// does, and gives it back once it has left the screen.
TEST_F(WebPanelTest, TheBackKeyIsTheCloseMarksAndPassesABanner)
{
    // A layer that counts the back keys reaching the scene.
    struct SceneKeys : engine2d::CCLayer {
        void keyBackClicked() override { ++keys; }
        int keys = 0;
    };
    auto* sceneKeys = new SceneKeys();
    sceneKeys->setKeypadEnabled(true);
    scene->addChild(sceneKeys);
    // The scene now holds the layer, so this release leaves it alive.
    sceneKeys->release();
    engine2d::CCKeypadDispatcher* keys = director->getKeypadDispatcher();

    // Without a close mark the panel is a banner and lets the key pass.
    scene->addChild(panel);
    keys->dispatchBackKey();
    EXPECT_EQ(sceneKeys->keys, 1) << "a banner held the key";

    int closes = 0;
    panel->addCloseButton([&] {
        ++closes;
        // Removed without cleanup, so the same panel can be added again below.
        panel->removeFromParentAndCleanup(false);
    });
    keys->dispatchBackKey();
    EXPECT_EQ(closes, 1) << "the key did not close the page";
    EXPECT_EQ(sceneKeys->keys, 1) << "the key reached the scene under the page";
    keys->dispatchBackKey();
    EXPECT_EQ(sceneKeys->keys, 2) << "a page gone still holds the key";

    // A page that comes on the screen with its mark takes the key as it enters.
    scene->addChild(panel);
    // Added with its mark, it takes the key at once.
    keys->dispatchBackKey();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(sceneKeys->keys, 2);
}
