#include "sdk/ads/TMWebPanel.h"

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
        delegate = LettingDelegate();
        panel->loadHTMLString(std::string("<p>first</p><a href='") + c.link + "'>next</a>");
        frame();
        ASSERT_EQ(delegate.finished, 1);
        ASSERT_TRUE(panel->tapAt(engine2d::CCPoint(50, 50)));
        EXPECT_EQ(delegate.asked, std::vector<std::string> { std::string(c.link) + " tapped" })
            << "asked once, as a tap";
        frame();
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
    panel->loadHTMLString("<title>A &lt;b&gt; &quot;q&quot; &#39;s&#39;</title><p>" + words + "</p>");
    EXPECT_EQ(panel->title(), "A <b> \"q\" 's'");
    EXPECT_LE(panel->text().size(), 610u);
    EXPECT_EQ(panel->text().substr(0, 10), "fish fish ");
}

} // namespace
