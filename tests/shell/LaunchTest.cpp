// The application's launch and life cycle: the delegate hearing the
// window's events, the application object's two launch phases with the
// first-run defaults and the session count, the statistics of a session
// logged at the background, the main menu's rate prompt and the crediting
// of bought coins, on the bundle the build made in a fresh home.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/platform/linux/InputPump.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNGameController.h"
#include "game/player/CountLimits.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ports/AccountPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameCtrl.h"
#include "game/settings/GamePreference.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/settings/UserDefaultDataManager.h"
#include "game/ui/StageSelectLayer.h"
#include "shell/AppController.h"
#include "shell/AppDelegateBase.h"
#include "shell/LocalGameCenter.h"
#include "shell/ShellLibraries.h"
#include "shell/UsageEvents.h"
#include "tests/shell/LaunchedApplication.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

// The libraries' call sites, in the order the shell calls them.
class RecordingLibraries : public ShellLibraries {
public:
    // With what the statistics' first row of the day would read of the player.
    void initAnalytics() override
    {
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        calls.push_back("initAnalytics level=" + std::to_string(player->getLevel())
            + " coins=" + std::to_string(player->money().intValue()));
    }
    void analyticsDidEnterBackground() override { calls.push_back("analyticsDidEnterBackground"); }
    void analyticsWillEnterForeground(int coins) override
    {
        calls.push_back("analyticsWillEnterForeground " + std::to_string(coins));
    }
    void analyticsOpenGame(int coins) override { calls.push_back("analyticsOpenGame " + std::to_string(coins)); }
    void setUpAdLibrary() override { calls.push_back("setUpAdLibrary"); }
    void sendConversionPing() override { calls.push_back("sendConversionPing"); }
    void connectOfferWall() override { calls.push_back("connectOfferWall"); }
    void refreshOfferWallPoints() override { calls.push_back("refreshOfferWallPoints"); }
    void startUsageSession() override { calls.push_back("startUsageSession"); }
    void setUpMoreGames() override { calls.push_back("setUpMoreGames"); }
    void setUpAccountClient() override { calls.push_back("setUpAccountClient"); }
    void loadChestTables() override { calls.push_back("loadChestTables"); }
    void loadFreeCannons() override { calls.push_back("loadFreeCannons"); }
    int takeOpenedChestCount() override { return std::exchange(openedChests, 0); }
    void analyticsCoinsEarned(int coins) override
    {
        calls.push_back("analyticsCoinsEarned " + std::to_string(coins));
    }
    void logAnalyticsEvent(
        const std::string& name, const std::map<std::string, std::string>& parameters) override
    {
        std::string call = "logAnalyticsEvent " + name;
        for (const auto& [key, value] : parameters) {
            call += " " + key + "=" + value;
        }
        calls.push_back(call);
    }

    std::vector<std::string> calls;
    int openedChests = 0;
};

class RecordingUsage : public UsageEventRecorder {
public:
    void record(const std::string& name, const UsageParameters& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    std::vector<std::pair<std::string, UsageParameters>> events;
};

class ShellTest : public velorin_test::LaunchedApplicationTest {
protected:
    void SetUp() override
    {
        LaunchedApplicationTest::SetUp();
        ShellLibraries::install(&libraries);
        UsageEvents::installRecorder(&usage);
    }

    void TearDown() override
    {
        InputPump::setApplicationEvents(nullptr);
        InputPump::reset();
        application.reset();
        ShellLibraries::install(nullptr);
        UsageEvents::installRecorder(nullptr);
        CCUserDefault::purgeSharedUserDefault();
        GamePreference::purgeSharedGamePreference();
        LaunchedApplicationTest::TearDown();
    }

    void forgetWhatTheProcessKept() override { usage.events.clear(); }

    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        for (const auto& event : usage.events) {
            names.push_back(event.first);
        }
        return names;
    }

    const std::map<std::string, std::string>* event(const std::string& name) const
    {
        for (const auto& logged : usage.events) {
            if (logged.first == name) {
                return &logged.second;
            }
        }
        return nullptr;
    }

    bool windowEvent(Uint8 what)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = gl.surface().windowId();
        event.window.event = what;
        return InputPump::handleEvent(event);
    }

    RecordingLibraries libraries;
    RecordingUsage usage;
};

TEST_F(ShellTest, LaunchLogsTheLaunchOnceAndStartsTheLogoScene)
{
    launch();
    const std::vector<std::string> names = eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "LaunchScreen"), 1);
    const auto* launchEvent = event("LaunchScreen");
    ASSERT_NE(launchEvent, nullptr);
    EXPECT_EQ(launchEvent->count("playerCurMoney"), 1u);
    EXPECT_TRUE(AppDelegateBase::isLaunched());
    EXPECT_EQ(AppDelegateBase::sharedAppDelegate(), application.get());
    ASSERT_NE(GameCtrlBase::sharedGameCtrl(), nullptr);
    director->mainLoop();
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60);
    // The game's ports answer from the shell: its events are usage events,
    // its version the bundle's.
    AnalyticsPort::shared().logEvent("StartScreen", { { "playerLevel", "3" } });
    ASSERT_FALSE(usage.events.empty());
    EXPECT_EQ(usage.events.back().first, "StartScreen");
    EXPECT_EQ(ShellPort::shared().getBundleVersionString(), "1.8.0");
    EXPECT_EQ(AppController::AppVersion(), "1.8.0");
    // The libraries are set up in the launch's order; the statistics start
    // with the player read (a new player's level and coins, not zeros).
    EXPECT_EQ(libraries.calls,
        (std::vector<std::string> { "setUpAdLibrary", "loadChestTables", "loadFreeCannons", "setUpMoreGames",
            "initAnalytics level=1 coins=200", "setUpAccountClient" }));
}

TEST_F(ShellTest, TheGameTakesResourceNamesFromTheShellWhileTheApplicationLives)
{
    // The bundle holds the simplified Chinese picture (in high resolution).
    setenv("VELORIN_LANGUAGE", "zh-Hans", 1);
    PlaySessionServices& services = PlaySessionServices::shared();
    EXPECT_EQ(services.resolveResourceName("freeweapon.png"), "freeweapon.png") << "before the launch";
    launch();
    EXPECT_EQ(services.resolveResourceName("freeweapon.png"), "freeweapon_cn.png");
    application.reset();
    EXPECT_EQ(services.resolveResourceName("freeweapon.png"), "freeweapon.png") << "after the end";
    unsetenv("VELORIN_LANGUAGE");
}

TEST_F(ShellTest, FirstRunDefaultsApplyOnceAndLaunchesAreCounted)
{
    launch();
    EXPECT_TRUE(application->isFirstLaunch());
    EXPECT_TRUE(getBoolSetting("GameInitData", false));
    EXPECT_TRUE(GamePreference::sharedGamePreference()->getCloseLocalPush());
    EXPECT_EQ(getFloatSetting("MusicVolume", 0), 1.0f);
    EXPECT_EQ(getFloatSetting("EffectVolume", 0), 1.0f);
    EXPECT_GT(getFloatSetting("firstOpenTime", 0), 0.0f);
    EXPECT_EQ(getIntegerSetting("SessionTime", 0), 1);
    const float firstOpen = getFloatSetting("firstOpenTime", 0);

    // The player's own choices stay at the next launch.
    GamePreference::sharedGamePreference()->setCloseLocalPush(false);
    GamePreference::sharedGamePreference()->setMusicVolume(0.25f);
    GamePreference::sharedGamePreference()->save();
    relaunch();
    EXPECT_FALSE(application->isFirstLaunch());
    EXPECT_FALSE(GamePreference::sharedGamePreference()->getCloseLocalPush());
    EXPECT_EQ(getFloatSetting("MusicVolume", 0), 0.25f);
    EXPECT_EQ(getFloatSetting("firstOpenTime", 0), firstOpen);
    EXPECT_EQ(getIntegerSetting("SessionTime", 0), 2);
}

// A count at the top of its range is stored there as it is read: one more
// launch or opening of the main menu adds nothing.
TEST_F(ShellTest, LaunchCountsStopAtTheirBound)
{
    setIntegerSetting("SessionTime", CountLimits::kMaxCount);
    setIntegerSetting("startupCount", CountLimits::kMaxCount);
    launch();
    application->openGame();
    for (const char* key : { "SessionTime", "startupCount" }) {
        EXPECT_EQ(UserDefaultDataManager::getIntegerForKey(key), CountLimits::kMaxCount) << key;
    }
}

// The game's coins and numbered events reach the statistics recorder, and
// only it: a paid shot's cost and a purchase are no usage events.
TEST_F(ShellTest, TheGamesCoinsAndNumberedEventsGoToTheStatisticsRecorder)
{
    launch();
    libraries.calls.clear();
    usage.events.clear();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(100);
    player->setCannonLevel(3);
    player->payForShot(3);
    AnalyticsPort::shared().logAnalyticsEvent("USERLOG_BUY_GOOD_SUCCESS", { { "GoodName", "1,2,3,4,5" } });
    EXPECT_EQ(libraries.calls,
        (std::vector<std::string> {
            "analyticsCoinsEarned 3", "logAnalyticsEvent USERLOG_BUY_GOOD_SUCCESS GoodName=1,2,3,4,5" }));
    for (const auto& [name, parameters] : usage.events) {
        EXPECT_NE(name, "USERLOG_BUY_GOOD_SUCCESS");
    }
}

// The catch model favours only a new player who has not played the tutorial.
TEST_F(ShellTest, CatchAttemptCounterStartsAtZeroOnlyForANewPlayer)
{
    struct Case {
        bool tutorialPlayed;
        bool openedBefore;
        int counter;
    };
    const Case cases[] = {
        { false, false, 0 },
        { true, false, 11 },
        { false, true, 11 },
        { true, true, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorialPlayed << ", opened " << c.openedBefore);
        application.reset();
        setBoolSetting("TutorialPlayed", c.tutorialPlayed);
        setFloatSetting("firstOpenTime", c.openedBefore ? 1.0e9f : 0.0f);
        GameSetting::sharedGameSetting()->setCatchCounter(5);
        launch();
        EXPECT_EQ(GameSetting::sharedGameSetting()->getCatchCounter(), c.counter);
    }
}

// The delegate hears the window: losing the focus pauses the director,
// minimising sends the application to the background, restoring brings
// it back, the focus makes it active again.
TEST_F(ShellTest, WindowEventsDriveTheLifeCycleInOrder)
{
    AppController controller;
    application = std::make_unique<AppDelegateBase>();
    InputPump::reset();
    InputPump::setApplicationEvents(&controller);
    ASSERT_TRUE(controller.didFinishLaunchingWithOptions());
    EXPECT_EQ(AppController::sharedAppController(), &controller);
    ASSERT_TRUE(AppDelegateBase::isLaunched());
    libraries.calls.clear();
    usage.events.clear();
    const int coins = PlayerActorBase::sharedPlayerActor()->money().intValue();

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(usage.events.empty());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_NE(event("curSessionOver"), nullptr);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(libraries.calls,
        (std::vector<std::string> { "analyticsDidEnterBackground",
            "analyticsWillEnterForeground " + std::to_string(coins), "loadFreeCannons", "sendConversionPing" }));
    EXPECT_FALSE(windowEvent(SDL_WINDOWEVENT_CLOSE));
}

TEST_F(ShellTest, BackgroundBeforeTheLaunchDoesNothing)
{
    AppController controller;
    application = std::make_unique<AppDelegateBase>();
    ASSERT_TRUE(application->initInstance());
    usage.events.clear();
    controller.applicationDidEnterBackground();
    EXPECT_FALSE(AppDelegateBase::isLaunched());
    EXPECT_TRUE(usage.events.empty());
    EXPECT_TRUE(libraries.calls.empty());
}

// The asset caches of down-scaled art are cleared once for each version.
TEST_F(ShellTest, CachesAreClearedOncePerVersion)
{
    const std::string tag = AppController::tagStringForVersion();
    EXPECT_EQ(tag, "1.8.0CacheRemoved");
    const std::string cache = CCFileUitlAddtion::cacheFolder(CCFileUitlAddtion::kPlistCacheFolder);
    auto leaveACachedFile = [&] {
        fs::create_directories(cache);
        std::ofstream(cache + "/sheet.plist") << "cached";
    };
    leaveACachedFile();
    AppController controller;
    EXPECT_TRUE(controller.shouldRemoveCacheFile());
    application = std::make_unique<AppDelegateBase>();
    ASSERT_TRUE(controller.didFinishLaunchingWithOptions());
    EXPECT_FALSE(fs::exists(cache + "/sheet.plist"));
    EXPECT_TRUE(getBoolSetting(tag.c_str(), false));
    EXPECT_FALSE(controller.shouldRemoveCacheFile());

    leaveACachedFile();
    application.reset();
    AppController next;
    application = std::make_unique<AppDelegateBase>();
    ASSERT_TRUE(next.didFinishLaunchingWithOptions());
    EXPECT_TRUE(fs::exists(cache + "/sheet.plist"));
}

// Leaving for the background logs the session: want of coins below 20, an
// open shop, and the session's counters, which start again from 0.
TEST_F(ShellTest, BackgroundLogsTheSessionAndResetsItsCounters)
{
    struct Case {
        int coins;
        bool inShop;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { 19, false, { "exitFromNoFund", "curSessionOver" } },
        { 20, false, { "curSessionOver" } },
        { 20, true, { "exitFromStore", "curSessionOver" } },
        { 0, true, { "exitFromNoFund", "exitFromStore", "curSessionOver" } },
    };
    launch();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, shop " << c.inShop);
        player->money().setInt(c.coins);
        setBoolSetting("bInShop", c.inShop);
        player->setSpendCount(30);
        player->setGainCount(12);
        player->setGemsGained(2);
        player->setFreeCannonShots({ { 3, 5 }, { 10, 1 } });
        libraries.openedChests = 4;
        usage.events.clear();

        application->applicationDidEnterBackground();
        // The player's own money event may come first; the session's follow.
        std::vector<std::string> names = eventNames();
        names.erase(std::remove(names.begin(), names.end(), "playerMoney"), names.end());
        EXPECT_EQ(names, c.events);
        const auto* session = event("curSessionOver");
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->at("curConsume"), "30");
        EXPECT_EQ(session->at("curReturn"), "12");
        EXPECT_EQ(session->at("curGemNum"), "2");
        EXPECT_EQ(session->at("curOpenChestNum"), "4");
        EXPECT_EQ(session->at("curUsedFreeCannon3"), "5");
        EXPECT_EQ(session->at("curUsedFreeCannon10"), "1");
        EXPECT_EQ(session->count("playerCurMoney"), 1u);
        EXPECT_EQ(player->getSpendCount(), 0);
        EXPECT_EQ(player->getGainCount(), 0);
        EXPECT_EQ(player->getGemsGained(), 0);
        EXPECT_TRUE(player->getFreeCannonShots().empty());
        application->applicationWillEnterForeground();
    }
}

// The fifth opening of the main menu asks for a review, from a player with
// more than 200 coins; the answer decides whether it asks again.
TEST_F(ShellTest, RatePromptComesOnTheFifthOpeningWithMoreThan200Coins)
{
    launch();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    GamePreference* preference = GamePreference::sharedGamePreference();
    auto open = [&](int coins) {
        player->money().setInt(coins);
        application->openGame();
        return application->getAlertView() != nullptr;
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(open(500)) << "opening " << i + 1;
    }
    EXPECT_FALSE(open(200));
    EXPECT_EQ(preference->getStartupCount(), 5);
    EXPECT_TRUE(open(201));
    EXPECT_EQ(application->getAlertView()->getButtonTitles().size(), 3u);
    EXPECT_EQ(getIntegerSetting("kUserDefaultKeyAdsPlateform", -1), 0);
}

TEST_F(ShellTest, RatePromptButtons)
{
    struct Case {
        int button;
        bool rateAfter;
        int countAfter;
    };
    const Case cases[] = {
        { 0, false, 7 }, // never again
        { 1, false, 7 }, // to the store page
        { 2, true, 0 }, // five more openings
        { 5, true, 7 }, // no such button
    };
    // Headless, the store page is written on the log instead of opened.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    launch();
    GamePreference* preference = GamePreference::sharedGamePreference();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        preference->setRate(true);
        preference->setStartupCount(7);
        preference->save();
        velorin_test::ReportLog log;
        application->alertViewClickedButtonAtIndex(c.button);
        EXPECT_EQ(preference->getRate(), c.rateAfter);
        EXPECT_EQ(preference->getStartupCount(), c.countAfter);
        // Saved: read back from the settings store.
        GamePreference::purgeSharedGamePreference();
        preference = GamePreference::sharedGamePreference();
        EXPECT_EQ(preference->getRate(), c.rateAfter);
        EXPECT_EQ(log.text().find("app/id") != std::string::npos, c.button == 1) << log.text();
    }
}

// The back key on the prompt puts the question off: it comes again five
// openings later and nothing is chosen for good ("Don't ask again" is its
// own button's answer only).
TEST_F(ShellTest, TheBackKeyPutsTheRatePromptOff)
{
    launch();
    director->mainLoop();
    PlayerActorBase::sharedPlayerActor()->money().setInt(500);
    GamePreference* preference = GamePreference::sharedGamePreference();
    preference->setStartupCount(4);
    application->openGame();
    wrapper::CCAlertView* prompt = application->getAlertView();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->getDialog(), nullptr);

    EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
    EXPECT_EQ(prompt->getDialog(), nullptr);
    EXPECT_TRUE(preference->getRate());
    EXPECT_EQ(preference->getStartupCount(), 0);
    for (int opening = 1; opening <= 5; ++opening) {
        application->openGame();
        EXPECT_EQ(application->getAlertView() != prompt, opening == 5) << "opening " << opening;
    }
}

TEST_F(ShellTest, BoughtCoinsGoIntoThePlayerAndTheStoredRecord)
{
    launch();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(100);
    player->setCreditedCoins(40);
    application->creditPurchasedCoins(500);
    EXPECT_EQ(player->money().intValue(), 600);
    EXPECT_EQ(player->getCreditedCoins(), 540);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    const PlayerRecord& stored = PlayerEntity_Wrapper::sharedPlayerEntity()->record();
    EXPECT_EQ(stored.integer("playerMoney"), 600);
    EXPECT_EQ(stored.integer("signnum"), PlayerActorBase::stringHash("600"));

    // Nothing else moves coins: a negative pack is refused.
    application->creditPurchasedCoins(-5);
    EXPECT_EQ(player->money().intValue(), 600);
}

// The stocks are the player's from the launch on, before any stage: the
// stage map takes the gems for an unlock and the start menu's statistics
// count them.
TEST_F(ShellTest, TheItemStocksAreReadWithThePlayerAtLaunch)
{
    launch();
    setIntegerSetting("GemAllNum", 20);
    setIntegerSetting("ToxicFogNum", 3);
    setIntegerSetting("StrengThenNum", 4);
    relaunch();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    EXPECT_EQ(player->gems().intValue(), 20);
    EXPECT_EQ(player->toxicFogShells().intValue(), 3);
    EXPECT_EQ(player->strengthenShells().intValue(), 4);
    EXPECT_EQ(playerBandParameters(*player).at("playerGemNum"), "20");

    auto* map = new StageSelectLayer();
    ASSERT_TRUE(map->init());
    map->scrollToStage(3);
    map->openUnlockDialog(3);
    map->unlockWithGems();
    EXPECT_TRUE(map->isConfirmationPending()) << "15 of the 20 gems are asked for";
    EXPECT_TRUE(map->isPayWithGems());
    map->release();
}

// Coins granted from outside play (an install reward) go to the player;
// nothing below one coin does.
TEST_F(ShellTest, RewardedCoinsAreCreditedFromOneCoinOn)
{
    launch();
    AppController controller;
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(100);
    for (int n : { 0, -3 }) {
        controller.rewardVirtualCurrency(n);
        EXPECT_EQ(player->money().intValue(), 100) << n;
    }
    controller.rewardVirtualCurrency(25);
    EXPECT_EQ(player->money().intValue(), 125);
}

// Install rewards are taken only when their coins are kept: before the
// tutorial has been played the record is never saved, and coins granted
// then would be gone at the next start.
TEST_F(ShellTest, InstallRewardsAreTakenOnlyWhenTheirCoinsAreKept)
{
    launch();
    AppController controller;
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setTutorialPlayed(false);
    EXPECT_FALSE(controller.keepsVirtualCurrency());
    player->setTutorialPlayed(true);
    ASSERT_TRUE(controller.keepsVirtualCurrency());
    const int money = player->money().intValue();
    controller.rewardVirtualCurrency(25);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), money + 25);
}

// The account's cloud save as the purge asks for it, with the coins of the
// player at that moment.
class RecordingAccount : public AccountPort {
public:
    void userCenterLoginAndSaveUserData() override
    {
        PlayerActorBase* player = PlayerActorBase::existingPlayerActor();
        saves.push_back(player ? player->money().intValue() : -1);
    }
    std::vector<int> saves;
};

// The start menu's back key reaches the application's global purge: the
// player is saved and so is the account's cloud data, taken while the
// player is still there; the Game Center bridge goes.
TEST_F(ShellTest, TheBackKeyPurgesAndSavesTheCloudDataOfThePlayer)
{
    launch();
    RecordingAccount account;
    AccountPort::install(&account);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setTutorialPlayed(true);
    player->money().setInt(4321);
    EXPECT_NE(dynamic_cast<LocalGameCenter*>(wrapper::GameCenterManager::sharedManager()), nullptr);

    ShellPort::shared().purgeSharedObjects();

    EXPECT_EQ(account.saves, std::vector<int> { 4321 });
    EXPECT_EQ(PlayerActorBase::existingPlayerActor(), nullptr);
    EXPECT_EQ(dynamic_cast<LocalGameCenter*>(wrapper::GameCenterManager::sharedManager()), nullptr)
        << "the Game Center bridge is released";
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"), 4321);
    AccountPort::install(nullptr);
}

// The start menu's way out: the shared objects go once; a second call
// finds nothing to do.
TEST_F(ShellTest, GlobalPurgeActsOnce)
{
    launch();
    application->purgeSharedObjects(false);
    EXPECT_EQ(PlayerActorBase::existingPlayerActor(), nullptr);
    EXPECT_EQ(QNGameController::sharedGame()->getScene(), nullptr);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    application->purgeSharedObjects(true);
    EXPECT_EQ(PlayerActorBase::existingPlayerActor(), player);
}

} // namespace
