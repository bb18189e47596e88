// The bridges to the ad library and the offer wall: which ad calls a game
// state lets through, the ad delegate sliding views over the GL view and
// moving the game scene's buttons for the automatic banner, and the offer
// wall's points turned into coins once; on the bundle the build made.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/scenes/GameScene.h"
#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/common/TessimoOffLine.h"
#include "sdk/ads/TessimoAd.h"
#include "shell/AdItem.h"
#include "shell/AdLibraryCalls.h"
#include "shell/AdLibraryPort.h"
#include "shell/GLViewSubviews.h"
#include "shell/LibraryBridges.h"
#include "shell/ManageOc.h"
#include "shell/OfferWallDelegate.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// The ad library's calls as the bridges make them.
class RecordingAdCalls : public AdLibraryCalls {
public:
    void logSingleEvent(const std::string& name) override { calls.push_back(name); }
    void requestFixedAd() override { calls.push_back("fixed"); }
    void requestFixedAdWithDelay(double seconds) override
    {
        calls.push_back("fixed after " + std::to_string(static_cast<int>(seconds)));
    }
    void removeFixedAd() override { calls.push_back("remove fixed"); }
    void removeEventAd() override { calls.push_back("remove event"); }

    std::vector<std::string> calls;
};

// An offer wall that answers with the points a test gives it.
class FakeOfferWall : public OfferWall {
public:
    void connect(const std::string& appId, const std::string& secretKey, OfferWallListener* listener) override
    {
        connectedWith = appId + " " + secretKey;
        listener->offerWallConnected();
    }
    void requestPoints(OfferWallListener* listener) override { listener->getUpdatePoints(points); }
    bool show() override { return ++shown > 0; }
    void spendPoints(int n) override { spent.push_back(n); }

    int points = 0;
    int shown = 0;
    std::string connectedWith;
    std::vector<int> spent;
};

class LibraryBridgesTest : public velorin_test::SceneTest {
protected:
    // Slides end within float rounding of their goal.
    static constexpr float kNear = 0.01f;

    void SetUp() override
    {
        SceneTest::SetUp();
        AdLibraryCalls::install(&adCalls);
        OfferWall::install(&wall);
    }

    void TearDown() override
    {
        OfferWallDelegate::purgeShared();
        OfferWall::install(nullptr);
        AdLibraryCalls::install(nullptr);
        tearDownAdLibrary();
        GLViewSubviews::purge();
        SceneTest::TearDown();
    }

    void frames(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
            tick();
        }
    }

    // An ad view of 320 x 50 points with its centre at the point.
    static CCNode* adView(const CCPoint& centre)
    {
        CCNode* view = CCNode::create();
        view->setContentSize(CCSize(320, 50));
        view->setAnchorPoint(CCPoint(0.5f, 0.5f));
        view->setPosition(centre);
        return view;
    }

    RecordingAdCalls adCalls;
    FakeOfferWall wall;
};

// The event kinds in and out of a game scene past the tutorial: only there
// do they reach the library, each as its event or the banner; kinds out of
// the table do nothing anywhere. Removal goes through everywhere.
TEST_F(LibraryBridgesTest, AdEventsReachTheLibraryOnlyInAGameScenePastTheTutorial)
{
    struct Case {
        int kind;
        const char* call; // in a game scene; null for nothing
    };
    const Case cases[] = { { 0, "GameStart" }, { 1, "fixed" }, { 2, "AppStarting" }, { 3, "GameChestGold" },
        { 4, "GameChestExp" }, { 5, "GameChestLaser" }, { 6, "GameChestToxic" }, { 7, "GameGoldMoreThan1000" },
        { 8, "GameGoldZero" }, { 9, nullptr }, { -1, nullptr } };

    // No scene at all, as at launch.
    for (const Case& test : cases) {
        logAdEvent(test.kind);
    }
    requestFixedAdWithDelay(1);
    EXPECT_TRUE(adCalls.calls.empty());
    EXPECT_FALSE(adsEnabled());

    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(adsEnabled());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        adCalls.calls.clear();
        // Through the game's port, as the chests and the scene call it.
        AdLibraryPort port;
        AdsPort::install(&port);
        AdsPort::shared().logAdEvent(test.kind);
        AdsPort::install(nullptr);
        EXPECT_EQ(adCalls.calls, test.call ? std::vector<std::string> { test.call } : std::vector<std::string> {});
    }
    adCalls.calls.clear();
    requestFixedAdWithDelay(1);
    EXPECT_EQ(adCalls.calls, std::vector<std::string> { "fixed after 1" });

    // The same scene while its tutorial runs.
    scene->setTutorial(true);
    adCalls.calls.clear();
    logAdEvent(0);
    requestFixedAdWithDelay(1);
    EXPECT_TRUE(adCalls.calls.empty());
    scene->setTutorial(false);

    // Back in the menus: the player has left the game scene.
    leave(scene);
    adCalls.calls.clear();
    logAdEvent(0);
    logAdEvent(1);
    removeAds();
    EXPECT_EQ(adCalls.calls, (std::vector<std::string> { "remove fixed", "remove event" }));
}

// The automatic banner slides in from the nearer edge over the GL view and
// the game scene's buttons make way for it; when it goes, it slides out,
// stays where it is for the library to remove, and the buttons come back.
TEST_F(LibraryBridgesTest, AutomaticBannerMovesTheSceneButtonsAsideAndBack)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    CCMenu* buttons = scene->getButtonMenu();
    ASSERT_NE(buttons, nullptr);
    ManageOc delegate;
    const TMAdParameters automatic { { "eventName", "fixedAdName_Auto" } };

    // A banner at the top: it starts one height above its place.
    CCNode* banner = adView(CCPoint(240, 295));
    delegate.didReceived(banner, automatic);
    EXPECT_EQ(banner->getParent(), GLViewSubviews::shared()->view());
    EXPECT_FLOAT_EQ(banner->getPosition().y, 345);
    frames(AdItem::kSlideSeconds);
    EXPECT_NEAR(banner->getPosition().y, 295, kNear);
    EXPECT_NEAR(buttons->getPosition().x, 95 - 480, kNear);
    EXPECT_NEAR(buttons->getPosition().y, -60, kNear);

    delegate.willDismiss(banner, automatic);
    frames(AdItem::kSlideSeconds);
    EXPECT_NEAR(banner->getPosition().y, 345, kNear);
    EXPECT_EQ(banner->getParent(), GLViewSubviews::shared()->view());
    EXPECT_NEAR(buttons->getPosition().x, 0, kNear);
    EXPECT_NEAR(buttons->getPosition().y, 0, kNear);

    // An ad of another request in the lower half comes from below and
    // leaves the buttons where they are.
    CCNode* eventAd = adView(CCPoint(240, 60));
    delegate.didReceived(eventAd, { { "eventName", "GameStart" } });
    EXPECT_FLOAT_EQ(eventAd->getPosition().y, 10);
    frames(AdItem::kSlideSeconds);
    EXPECT_NEAR(eventAd->getPosition().y, 60, kNear);
    EXPECT_NEAR(buttons->getPosition().x, 0, kNear);
}

// A fixed ad arriving while no game scene is shown is neither animated nor
// added; a failure is only logged.
TEST_F(LibraryBridgesTest, AdOutsideAGameSceneIsNotShown)
{
    ManageOc delegate;
    CCNode* banner = adView(CCPoint(240, 295));
    banner->retain();
    delegate.didReceived(banner, { { "eventName", "fixedAdName_Auto" } });
    delegate.didReceived(nullptr, {});
    delegate.didFailWithMessage(101);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_FLOAT_EQ(banner->getPosition().y, 295);
    EXPECT_EQ(banner->numberOfRunningActions(), 0u);
    banner->release();
}

// The library starts once, whatever the number of set-ups, and follows the
// application to the background and back.
TEST_F(LibraryBridgesTest, AdLibraryIsSetUpOnce)
{
    adLibraryDidEnterBackground();
    EXPECT_FALSE(TMAdManager::shouldRequestSDK());
    // The switching reply (here its failure) turns the ad-network fallback
    // off: no exchange outlives the test.
    TMBasicData& basic = TMBasicData::shareTMBasicData();
    basic.setShouldLoadAdmob(true);
    setUpAdLibrary();
    TMAdManager* manager = &TMAdManager::shareTMAdManager();
    setUpAdLibrary();
    EXPECT_EQ(&TMAdManager::shareTMAdManager(), manager);
    EXPECT_TRUE(TMAdManager::shouldRequestSDK());
    adLibraryDidEnterBackground();
    adLibraryWillEnterForeground();
    EXPECT_TRUE(TMAdManager::shouldRequestSDK());
    EXPECT_TRUE(velorin_test::runFramesUntil(
        [&basic] { return !basic.shouldLoadAdmob() && !TessimoOffLine::shareTessimoOffLine().isInFlight(); }, 20));
    tearDownAdLibrary();
    EXPECT_FALSE(TMAdManager::shouldRequestSDK());
}

// Points earned on the wall pay as many coins once and are spent there;
// none or fewer grant nothing and spend nothing.
TEST_F(LibraryBridgesTest, OfferWallPointsBecomeCoinsOnce)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(100);
    EXPECT_EQ(connectOfferWall(), 1);
    EXPECT_EQ(wall.connectedWith, "9e8d7c6b-1a29-4382-a716-2f0e4d3c6b7a Zb6HnE4jTq8WsD1gMx7R");
    struct Case {
        int points;
        int coins;
        std::vector<int> spent;
    };
    const Case cases[] = { { 250, 350, { 250 } }, { 0, 350, { 250 } }, { -40, 350, { 250 } }, { 1, 351, { 250, 1 } } };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.points);
        wall.points = test.points;
        requestOfferWallPoints();
        EXPECT_EQ(player->money().intValue(), test.coins);
        EXPECT_EQ(wall.spent, test.spent);
    }
    showTapjoyOffers();
    EXPECT_EQ(wall.shown, 1);
}

// Linux has no offer wall: connecting says so in one line, the wall never
// opens and no points come.
TEST_F(LibraryBridgesTest, WithoutAnOfferWallConnectingFailsInOneLine)
{
    OfferWall::install(nullptr);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(100);
    velorin_test::ReportLog log;
    EXPECT_EQ(connectOfferWall(), 1);
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("offer wall"), std::string::npos) << log.text();
    requestOfferWallPoints();
    presentOfferWall();
    EXPECT_EQ(log.lines().size(), 2u) << log.text();
    EXPECT_EQ(player->money().intValue(), 100);
}

} // namespace
