// The ad-network banner that stands in for a server ad: which requests make
// one, the three slots, what the application hears when the network answers
// (a fake network here; the installed form answers "no ad"), and the 5 s
// gate on the fixed-step clock.
#include "sdk/ads/TMCreateAdView.h"

#include "engine2d/base_nodes/CCNode.h"
#include "sdk/ads/TMBannerNetwork.h"
#include "tests/sdk/AdScreenFixture.h"
#include "tests/support/ReportLog.h"

#include <array>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// Makes plain nodes and keeps each load until the test answers it.
class FakeBannerNetwork : public TMBannerNetwork {
public:
    // One recorded load call, together with the frame made for its banner.
    struct Load {
        CCNode* banner;
        std::array<float, 4> frame;
        std::string adUnitId;
        TMBannerDelegate* delegate;
        CCNode* presenter;
    };

    CCNode* createBanner(const CCRect& frame) override
    {
        CCNode* banner = CCNode::create();
        banner->setContentSize(frame.size);
        // Frames are stored as x, y, width, height.
        frames.push_back({ frame.origin.x, frame.origin.y, frame.size.width, frame.size.height });
        return banner;
    }
    void load(CCNode* banner, const std::string& adUnitId, TMBannerDelegate* delegate, CCNode* presenter) override
    {
        // The load takes the frame from the most recent createBanner call.
        loads.push_back({ banner, frames.back(), adUnitId, delegate, presenter });
    }

    std::vector<std::array<float, 4>> frames;
    std::vector<Load> loads;
};

class AdmobBannerTest : public velorin_test::AdScreenTest {
protected:
    // The fake network, publisher id and presenter are set before the builder exists, so each
    // createAdmobView in a test reaches the fake. The presenter is retained here and released in
    // TearDown.
    void SetUp() override
    {
        AdScreenTest::SetUp();
        TMBannerNetwork::install(&network);
        TMBasicData::shareTMBasicData().setAdmobId("pub-123");
        presenter = CCNode::create();
        presenter->retain();
        TMBasicData::shareTMBasicData().setAdmobViewController(presenter);
        builder = new TMCreateAdView();
        builder->setCurrentEventName("fixedAdName");
    }

    void TearDown() override
    {
        // All three static slots are cleared so that no banner carries over into the next test.
        TMCreateAdView::removeEventAdmobView();
        TMCreateAdView::removeFixedAdmobView();
        TMCreateAdView::removeFixedAutoAdmobView();
        // The gate opens again for the next test.
        seconds(6);
        builder->release();
        presenter->release();
        // The fake is a fixture member, so it is uninstalled before the fixture goes away.
        TMBannerNetwork::install(nullptr);
        AdScreenTest::TearDown();
    }

    static CCRect banner320() { return CCRect(0, 270, 320, 50); }

    FakeBannerNetwork network;
    CCNode* presenter = nullptr;
    TMCreateAdView* builder = nullptr;
};

TEST_F(AdmobBannerTest, OnlyABannerSizedFrameWithAPublisherIdAsksTheNetwork)
{
    struct Case {
        const char* name;
        CCRect frame;
        const char* admobId;
        const char* logged; // empty: a banner is asked for
    };
    // Only 320x50 and 728x90 frames with a non-empty id are expected to load. A 300x50 frame or an
    // empty frame logs the frame message, and an empty id logs the id message, each as the only
    // log line.
    const Case cases[] = {
        { "320 x 50", CCRect(0, 270, 320, 50), "pub-123", "" },
        { "728 x 90", CCRect(0, 0, 728, 90), "pub-123", "" },
        { "728.6 x 90.2 counts as 728 x 90", CCRect(0, 0, 728.6f, 90.2f), "pub-123", "" },
        { "300 x 50", CCRect(0, 0, 300, 50), "pub-123", "request admob's frame is invalid" },
        { "the empty frame of a reply without pos and size", CCRect(0, 0, 0, 0), "pub-123",
            "request admob's frame is invalid" },
        { "no publisher id", CCRect(0, 270, 320, 50), "", "please check admob id" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.loads.clear();
        TMBasicData::shareTMBasicData().setAdmobId(c.admobId);
        velorin_test::ReportLog log;
        builder->createAdmobView(c.frame, TMCreateAdView::kFixedAd);
        // This tests the first character of the string, so an empty string means a banner is
        // expected.
        if (*c.logged) {
            EXPECT_TRUE(network.loads.empty());
            EXPECT_EQ(log.lines(), std::vector<std::string> { c.logged });
            continue;
        }
        ASSERT_EQ(network.loads.size(), 1u);
        EXPECT_EQ(network.loads[0].banner, TMCreateAdView::fixedAdmobView());
        EXPECT_EQ(network.loads[0].adUnitId, c.admobId);
        // The builder itself is handed over as the banner delegate, which is why the tests below
        // can call back through loads[].delegate.
        EXPECT_EQ(network.loads[0].delegate, builder);
        EXPECT_EQ(network.loads[0].presenter, presenter);
        EXPECT_EQ(TMCreateAdView::fixedAdmobView()->getParent(), nullptr) << "the library puts no banner on screen";
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
}

TEST_F(AdmobBannerTest, EachKindOfAdHasItsOwnSlotAndANewRequestReplacesThatKindsBanner)
{
    struct Case {
        int adType;
        // The static accessor for that kind's slot.
        CCNode* (*slot)();
    };
    const Case cases[] = {
        { TMCreateAdView::kEventAd, &TMCreateAdView::eventAdmobView },
        { TMCreateAdView::kFixedAd, &TMCreateAdView::fixedAdmobView },
        { TMCreateAdView::kFixedAutoAd, &TMCreateAdView::fixedAutoAdmobView },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adType);
        builder->createAdmobView(banner320(), c.adType);
        CCNode* first = c.slot();
        ASSERT_NE(first, nullptr);
        // Retained so that it outlives its replacement and can still be checked and released
        // afterwards.
        first->retain();
        scene->addChild(first);
        builder->createAdmobView(banner320(), c.adType);
        EXPECT_NE(c.slot(), first);
        EXPECT_EQ(first->getParent(), nullptr) << "the replaced banner stays on the screen";
        first->release();
    }
    const size_t asked = network.loads.size();
    // 2 is expected to be a kind with no slot, so no load is expected.
    builder->createAdmobView(banner320(), 2);
    EXPECT_EQ(network.loads.size(), asked) << "a kind without a slot asked for a banner";

    CCNode* event = TMCreateAdView::eventAdmobView();
    scene->addChild(event);
    // Removing the event slot takes its banner off the scene and leaves the other kinds' slots
    // filled.
    TMCreateAdView::removeEventAdmobView();
    EXPECT_EQ(TMCreateAdView::eventAdmobView(), nullptr);
    EXPECT_EQ(event->getParent(), nullptr);
    EXPECT_NE(TMCreateAdView::fixedAdmobView(), nullptr);
}

TEST_F(AdmobBannerTest, AReceivedBannerGoesToTheApplicationAndClosesTheGateForFiveSeconds)
{
    TMWebPanel* fixedPanel = builder->createWebViewWithAdType(TMCreateAdView::kFixedAd);
    ASSERT_NE(fixedPanel, nullptr);
    scene->addChild(fixedPanel);
    builder->createAdmobView(banner320(), TMCreateAdView::kFixedAd);
    ASSERT_EQ(network.loads.size(), 1u);
    EXPECT_TRUE(TMCreateAdView::shouldRequestAdmob());

    // The test plays the network and reports success through the delegate the builder gave it.
    network.loads[0].delegate->bannerDidReceiveAd(network.loads[0].banner);
    ASSERT_EQ(application.received.size(), 1u);
    EXPECT_EQ(application.received[0].view, TMCreateAdView::fixedAdmobView());
    // The parameters carry the event name the builder was set to in SetUp.
    EXPECT_EQ(application.received[0].parameters, (TMAdParameters { { "eventName", "fixedAdName" } }));
    EXPECT_TRUE(builder->hasAdView());
    EXPECT_EQ(builder->fixedAdView(), nullptr);
    EXPECT_EQ(fixedPanel->getParent(), nullptr) << "the server ad's panel stays under the banner";

    struct Step {
        double after;
        bool open;
    };
    // The steps add up: 0, 4.9 and 5.1 s after the banner arrived. The gate is closed at the first
    // two and open at 5.1, and a load happens only while it is open.
    for (const Step& step : { Step { 0, false }, Step { 4.9, false }, Step { 0.2, true } }) {
        seconds(step.after);
        SCOPED_TRACE(step.after);
        EXPECT_EQ(TMCreateAdView::shouldRequestAdmob(), step.open);
        const size_t asked = network.loads.size();
        builder->createAdmobView(banner320(), TMCreateAdView::kEventAd);
        EXPECT_EQ(network.loads.size(), asked + (step.open ? 1 : 0));
    }
}

TEST_F(AdmobBannerTest, NoAdFromTheNetworkReachesTheApplicationAsItsCode)
{
    builder->createAdmobView(banner320(), TMCreateAdView::kEventAd);
    ASSERT_EQ(network.loads.size(), 1u);
    // The network's code 3 is expected to reach the application unchanged.
    network.loads[0].delegate->bannerDidFail(network.loads[0].banner, 3);
    EXPECT_EQ(application.failures, std::vector<int> { 3 });
    EXPECT_TRUE(application.received.empty());
    EXPECT_NE(TMCreateAdView::eventAdmobView(), nullptr) << "the slot keeps its banner until it is replaced";
    EXPECT_TRUE(TMCreateAdView::shouldRequestAdmob());

    // Without a network of its own this system answers "no ad" at once.
    TMBannerNetwork::install(nullptr);
    builder->createAdmobView(banner320(), TMCreateAdView::kFixedAd);
    // The failure list grows by kNoFill, after the earlier 3.
    EXPECT_EQ(application.failures, (std::vector<int> { 3, TMBannerNetwork::kNoFill }));
    EXPECT_FALSE(builder->hasAdView());
}

TEST_F(AdmobBannerTest, AServerReplyWithoutAnAdAsksForABannerOnlyWhenTheFallbackIsOn)
{
    struct Case {
        bool fallback;
        const char* reply;
        bool banner;
    };
    // Every reply has result 0. A banner is expected only when the fallback is on and the reply
    // gives pos and size. Without them no frame results and no banner is made.
    const Case cases[] = {
        { true, R"({"result":0,"pos":"0,270","size":"320x50"})", true },
        { false, R"({"result":0,"pos":"0,270","size":"320x50"})", false },
        { true, R"({"result":0})", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The slot is cleared first so that a banner left by the previous case cannot satisfy the
        // check.
        TMCreateAdView::removeFixedAdmobView();
        TMBasicData::shareTMBasicData().setShouldLoadAdmob(c.fallback);
        velorin_test::ReportLog log;
        builder->newFixedAdWithData(c.reply);
        EXPECT_EQ(TMCreateAdView::fixedAdmobView() != nullptr, c.banner);
    }
}

} // namespace
