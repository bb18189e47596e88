#include "shell/AppDelegateBase.h"
#include "shell/GLViewSubviews.h"

#include "analytics/ServerSettings.h"
#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNControl.h"
#include "framework/QNOption.h"
#include "framework/sprites/QNSprite.h"
#include "game/PlaySession.h"
#include "game/effects/CameraAnimation.h"
#include "game/fish/FishGroup.h"
#include "game/fish/SpecialFishManage.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/CountLimits.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/player/VersionMigrations.h"
#include "game/ports/AccountPort.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameSceneBase.h"
#include "game/scenes/GameSceneServices.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/GamePreference.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/StoreStep.h"
#include "online/GameConfigRequest.h"
#include "online/account/TMUserCenterController.h"
#include "shell/LegacyDataMigration.h"
#include "shell/LibraryBridges.h"
#include "shell/LocalizedStrings.h"
#include "shell/PlatformFunctions.h"
#include "shell/ResourceNames.h"
#include "shell/ShellLibraries.h"
#include "shell/UsageEvents.h"

#include <ctime>
#include <map>
#include <string>

using namespace engine2d;

namespace {

bool g_launched = false;
bool g_purged = false;

// Below this many coins, leaving for the background counts as leaving for
// want of coins.
constexpr int kNoFundCoins = 20;
// The rate prompt asks from the fifth opening of the main menu on, and only
// a player holding more than this many coins.
constexpr int kRatePromptOpenings = 4;
constexpr int kRatePromptCoins = 200;

// The ad library's event that the application has started.
constexpr int kAppStartingAdEvent = 2;

enum RateButton { kRateNever = 0, kRateAdvantage = 1, kRateDisadvantage = 2 };
// A player who presses the back key on the prompt wants it gone for now, not
// for good: the key puts the question off as "Disadvantage" does (asked
// again five openings later) rather than answer "Don't ask again", the
// cancel button, which only its own button may choose.
constexpr int kRateLater = kRateDisadvantage;

void applyStoredVolumes()
{
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->setBackgroundMusicVolume(getFloatSetting("MusicVolume", 0.0f));
    audio->setEffectsVolume(getFloatSetting("EffectVolume", 0.0f));
}

// The bridges' purge reaches the application object through here.
void purgeEverything(bool everything)
{
    if (AppDelegateBase* application = AppDelegateBase::sharedAppDelegate()) {
        application->purgeSharedObjects(everything);
    }
}

} // namespace

AppDelegateBase::AppDelegateBase(int harnessStage)
    : m_harnessStage(harnessStage)
{
}

AppDelegateBase::~AppDelegateBase()
{
    // The libraries' timers, requests and panels go before the views and
    // the scene.
    tearDownAdLibrary();
    tearDownMoreGames();
    m_rootViewController.reset();
    GLViewSubviews::purge();
    m_shell.adCarousel().purge();
    QNGameController* game = QNGameController::hasSharedGame() ? QNGameController::sharedGame() : nullptr;
    if (game) {
        // A game scene is left the way the game leaves it.
        if (auto* scene = dynamic_cast<GameSceneBase*>(game->getScene())) {
            scene->cleanupScene();
        }
        game->setScene(nullptr);
    }
    // However the run ends (its frames done, the window closed, a signal),
    // the scene on show leaves the stage as at a change of scene, with
    // every panel open on it, while the game, its services and the
    // director's dispatchers are all still there. Left on the stage, its
    // panels would leave it only when the process ends, after the
    // dispatchers they unregister from.
    CCDirector::sharedDirector()->endNow();
    QNGameController::setSharedGame(nullptr);
    MusicManagerLayerBred::purgeShared();
    // The music holds the sound device until the audio engine ends.
    SimpleAudioEngine::end();
    GameSceneUIMgr::purgeSharedGameSceneUIMgr();
    // No reply reaches a game that has ended.
    GameConfigRequest::sharedRequest().cancel();
    ShopLayer::purgeSharedShopLayer();
    StoreStep::purgeSharedStoreStep();
    GameSceneServices::install(nullptr);
    installPurgeHandler(nullptr);
    AnalyticsPort::install(nullptr);
    AccountPort::install(nullptr);
    AdsPort::install(nullptr);
    OnlinePort::install(nullptr);
    ShellPort::install(nullptr);
    wrapper::GameCenterManager::install(nullptr);
    PlaySessionServices::installResourceNameResolver(nullptr);
    g_launched = false;
    g_purged = false;
}

AppDelegateBase* AppDelegateBase::sharedAppDelegate()
{
    return dynamic_cast<AppDelegateBase*>(CCApplication::sharedApplication());
}

bool AppDelegateBase::isLaunched() { return g_launched; }

bool AppDelegateBase::initInstance()
{
    ShellPort::install(&m_shell);
    OnlinePort::install(&m_online);
    AnalyticsPort::install(&m_analytics);
    AccountPort::install(&TMUserCenterController::sharedController());
    AdsPort::install(&m_ads);
    wrapper::GameCenterManager::install(m_gameCenter.get());
    PlaySessionServices::installResourceNameResolver(::resolveResourceName);
    installPurgeHandler(purgeEverything);
    QNGameController::setSharedGame(new GameCtrl());
    // The record is not loaded yet: a new player's values are logged.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    flurryLogEventWithParameters("LaunchScreen", playerBandParameters(*player));
    return true;
}

bool AppDelegateBase::applicationDidFinishLaunching()
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA8888);

    migrateLegacyData();
    GamePreference* preference = GamePreference::sharedGamePreference();
    if (!getBoolSetting("GameInitData", false)) {
        // Reminders stay off until the player turns them on.
        preference->setCloseLocalPush(true);
        preference->setPlayMusic(true);
        preference->setPlayEffect(true);
        preference->save();
        preference->setEffectVolume(1.0f);
        preference->setMusicVolume(1.0f);
        setBoolSetting("GameInitData", true);
    }
    applyStoredVolumes();

    m_firstLaunch = getFloatSetting("firstOpenTime", 0.0f) == 0.0f;
    if (m_firstLaunch) {
        setFloatSetting("firstOpenTime", static_cast<float>(std::time(nullptr)));
    }
    setFirstLaunchFlag(m_firstLaunch);
    setIntegerSetting("SessionTime", CountLimits::added(getIntegerSetting("SessionTime", 0), 1));

    ShellLibraries& libraries = ShellLibraries::shared();
    libraries.setUpAdLibrary();
    director->enableRetinaDisplay(true);
    libraries.loadChestTables();
    libraries.loadFreeCannons();
    GameSetting* settings = GameSetting::sharedGameSetting();
    settings->requestRemoteConfig();
    libraries.setUpMoreGames();
    // The catch model favours a new player's first attempts.
    settings->setCatchCounter(!getBoolSetting("TutorialPlayed", false) && m_firstLaunch ? 0 : 11);

    initDataBase();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->loadPlayer();
    // The recorder's first row of the day holds the player's level and coins
    // as they stand: it starts once they are read.
    libraries.initAnalytics();
    player->prepareOnLaunch();
    runVersionMigrations();
    libraries.setUpAccountClient();
    m_rootViewController = std::make_unique<CCRootViewController>();
    synchronizeSettings();

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    auto* game = static_cast<GameCtrl*>(QNGameController::sharedGame());
    if (m_harnessStage > 0) {
        // The harness's stage plays its rounds from the start, tutorial or not.
        game->startGame(m_harnessStage);
    } else {
        // A first game from the menus starts with the tutorial.
        GameSceneServices::install(&m_tutorial);
        game->run();
    }
    g_launched = true;
    director->setDepthTest(false);
    return true;
}

void AppDelegateBase::applicationDidEnterBackground()
{
    if (!g_launched) {
        return;
    }
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    if (game) {
        game->removeModalPanel();
    }
    AccountPort::shared().userCenterLoginAndSaveUserData();
    CCFileUtils::purgePlistDataCache();
    SpecialFishManage::sharedSpecialFishManage()->saveRemainingTime();
    ShellLibraries::shared().analyticsDidEnterBackground();
    OnlinePort::shared().saveFreeWeapons();
    saveAllData();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->logMoneyAndSave();
    if (game) {
        game->onEnterBackground();
    }
    CCDirector::sharedDirector()->stopAnimation();
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    logSessionStatistics(*player);
}

void AppDelegateBase::logSessionStatistics(PlayerActorBase& player)
{
    UsageParameters parameters = playerBandParameters(player);
    if (player.money().intValue() < kNoFundCoins) {
        flurryLogEventWithParameters("exitFromNoFund", parameters);
    }
    if (getBoolSetting("bInShop", false)) {
        flurryLogEventWithParameters("exitFromStore", parameters);
    }
    parameters["curConsume"] = std::to_string(player.getSpendCount());
    player.setSpendCount(0);
    parameters["curReturn"] = std::to_string(player.getGainCount());
    player.setGainCount(0);
    parameters["curGemNum"] = std::to_string(player.getGemsGained());
    player.setGemsGained(0);
    parameters["curOpenChestNum"] = std::to_string(ShellLibraries::shared().takeOpenedChestCount());
    for (const auto& [level, uses] : player.getFreeCannonShots()) {
        parameters["curUsedFreeCannon" + std::to_string(level)] = std::to_string(uses);
    }
    player.setFreeCannonShots({});
    flurryLogEventWithParameters("curSessionOver", parameters);
}

void AppDelegateBase::applicationWillEnterForeground()
{
    AccountPort::shared().userCenterLoginAndSaveUserData();
    AdsPort::shared().logAdEvent(kAppStartingAdEvent);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->grantOfflineCoins();
    CCDirector::sharedDirector()->startAnimation();
    SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    const int coins = player->money().intValue();
    ShellLibraries& libraries = ShellLibraries::shared();
    libraries.analyticsWillEnterForeground(coins);
    CCLog("****************** EnterForceGround User Have Money %d *******************", coins);
    GameSetting::sharedGameSetting()->requestRemoteConfig();
    player->reportToGameCenter();
    libraries.loadFreeCannons();

    if (!QNGameController::hasSharedGame()) {
        return;
    }
    PlaySession* session = PlaySession::of(QNGameController::sharedGame()->getScene());
    if (!session) {
        return;
    }
    if (session->getSceneKind() == PlaySession::kTwoPlayerScene) {
        session->pauseGame();
    } else if (auto* scene = dynamic_cast<GameSceneBase*>(session)) {
        scene->showDailyReward();
        scene->pauseGameWithMenu(VisibleRect::center());
    }
    SpecialFishManage::sharedSpecialFishManage()->refreshOnResume();
}

void AppDelegateBase::openGame()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->grantOfflineCoins();
    applyStoredVolumes();
    GamePreference* preference = GamePreference::sharedGamePreference();
    if (preference->getRate()) {
        preference->setStartupCount(CountLimits::added(preference->getStartupCount(), 1));
        preference->save();
        if (preference->getStartupCount() > kRatePromptOpenings && player->money().intValue() > kRatePromptCoins) {
            showRatePrompt();
        }
    }
    setIntegerSetting("kUserDefaultKeyAdsPlateform", 0);
    ShellLibraries& libraries = ShellLibraries::shared();
    libraries.connectOfferWall();
    libraries.startUsageSession();
    const int coins = player->money().intValue();
    libraries.analyticsOpenGame(coins);
    CCLog("****************** OpenGame User Have Money %d *******************", coins);
}

void AppDelegateBase::startMainMenuSession()
{
    openGame();
    ShellLibraries& libraries = ShellLibraries::shared();
    if (libraries.isGameCenterAvailable()) {
        libraries.authenticateLocalPlayer();
    }
}

void AppDelegateBase::showRatePrompt()
{
    ShellPort& shell = ShellPort::shared();
    wrapper::CCAlertView* prompt = wrapper::CCAlertView::create(shell.getLocalizedString("Write a review comments"),
        "", this,
        { shell.getLocalizedString("Don't ask again"), shell.getLocalizedString("Advantage"),
            shell.getLocalizedString("Disadvantage") });
    prompt->setBackKeyButtonIndex(kRateLater);
    prompt->show();
}

void AppDelegateBase::alertViewClickedButtonAtIndex(int index)
{
    GamePreference* preference = GamePreference::sharedGamePreference();
    switch (index) {
    case kRateNever:
        preference->setRate(false);
        break;
    case kRateAdvantage:
        CCApplication::openURL(storePageUrl().c_str());
        preference->setRate(false);
        break;
    case kRateDisadvantage:
        // Asked again after five more openings.
        preference->setRate(true);
        preference->setStartupCount(0);
        break;
    default:
        return;
    }
    preference->save();
}

int AppDelegateBase::refreshTapPoints()
{
    if (getIntegerSetting("kUserDefaultKeyAdsPlateform", 0) == 1) {
        ShellLibraries::shared().refreshOfferWallPoints();
    }
    return 1;
}

void AppDelegateBase::creditPurchasedCoins(int n)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->changeCoins(PlayerActorBase::CoinSource::Purchase, n);
    // Bought coins are kept at once, also before the first game's teaching.
    player->writePlayerRecord();
}

void AppDelegateBase::showStageUnlockedAlert()
{
    ShellPort& shell = ShellPort::shared();
    shell.showAlert(shell.getLocalizedString("Unlock this Stage"),
        shell.getLocalizedString("The State have been unlocked"), shell.getLocalizedString("OK"));
}

void AppDelegateBase::purgeSharedObjects(bool purge)
{
    if (!purge) {
        purgeAll();
        return;
    }
    if (g_purged) {
        return;
    }
    g_purged = true;
    CCFileUtils::purgePlistDataCache();
    if (PlayerActorBase* player = PlayerActorBase::existingPlayerActor()) {
        player->logMoneyAndSave();
        // The cloud save is taken from the player before the player goes:
        // made after that, it would carry a new, empty player.
        AccountPort::shared().userCenterLoginAndSaveUserData();
    }
    if (QNGameController::hasSharedGame()) {
        QNGameController::sharedGame()->setScene(nullptr);
    }
    PlayerActorBase::purgeSharedPlayers();
    QNSprite::purgeCachedData();
    QNControl::purgeSharedSwipe();
    QNOption::purgeSharedOption();
    FishGroup::purgeSharedFishGroup();
    purgeLocalizedStrings();
    GamePreference::purgeSharedGamePreference();
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    // The Game Center bridge goes with its screen and its achievement cache.
    wrapper::GameCenterManager::install(nullptr);
    m_gameCenter.reset();
    ShopLayer::purgeSharedShopLayer();
    CameraAnimation::purgeSharedCameraAnimation();
    CCDirector::sharedDirector()->end();
}
