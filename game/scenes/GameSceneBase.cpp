#include "game/scenes/GameSceneBase.h"

#include <cstdio>
#include <map>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNSwipe.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/actors/ActorBaseClasses.h"
#include "game/fish/FishClasses.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/FishGroup.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActor.h"
#include "game/ports/AccountPort.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/scenes/FishSeasonSessionController.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameSceneFishServices.h"
#include "game/scenes/GameScenePlaySession.h"
#include "game/scenes/GameSceneServices.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SceneSettingDataModel.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/WeaponActorClasses.h"

using namespace engine2d;

namespace {

GameScenePlaySession g_playSession;
GameSceneFishServices g_fishServices;

constexpr int kTutorialSessionKind = 4;
constexpr int kTeachingStepCountingStarts = 15;
constexpr int kStage3CannonLevel = 10;
constexpr float kFirstShotCooldown = 0.7f;

// Every actor group of the play, in the order removeAllActors empties them.
const char* const kPlayGroups[] = { "GroupFishActor", "GroupGoldPrizeActor", "GroupBigGoldPrizeActor",
    "GroupFishNetActor", "GroupHeroBullet", "GroupChestActor", "GroupMAXChestActor", "GroupStarfishActor" };

// The pool of every actor class. Some names have no class in this game:
// their pools stay empty.
const char* const kPoolNames[] = { "GSharkActor", "GMarlinsFishActor", "SharkActor", "SmallFishActor",
    "RayActor", "LanternActor", "PorgyActor", "AmphiprionActor", "PufferActor", "CroakerActor",
    "ChelonianActor", "BreamActor", "AngleFishActor", "ShellActor", "LightActor", "BoxActor",
    "MarlinsFishActor", "GrouperFishActor", "ChestActor", "MaxChestActor", "Starfish", "JadePerchActor",
    "PomfretActor", "GoldenTroutActor", "FishNetActor", "BulletActor", "BulletActor10", "RayBulletActor",
    "GoldPrizeActor", "BigPrizeActor", "LotteryActor", "JackActor", "LevinStormBulletActor",
    "SwirlBulletActor", "BasketActor", "BasketGameBreamActor", "HarpoonBulletActor" };
const int kNetPoolLevels[] = { 1, 2, 3, 4, 5, 6, 7, 10 };

// Textures kept loaded for the whole scene, so the first pop-ups and
// prompts do not stall a frame.
const char* const kPreloadedTextures[]
    = { "AchieveIconTP.png", "ui_ach_002.png", "ui_ach_003.png", "prizenum.png", "+5.png", "prizesign1.png",
          "ui_ach_010.png", "ui_box_go_bg.png", "ui_box_go_bg2.png", "button_prop_Laser.png", "EXP.png" };

struct BatchSheet {
    const char* image;
    int z;
    // Stages that have it; 0 for every stage.
    int stages[2];
};

const BatchSheet kBatchSheets[]
    = { { "FishActor-Large.png", 1, { 0, 0 } }, { "FishActor-Mid.png", 1, { 0, 0 } },
          { "FishActor-Small.png", 1, { 0, 0 } }, { "Item-GoldStar.png", 2, { 0, 0 } },
          { "Item-Chest.png", 156, { 0, 0 } }, { "FishActor-Shark.png", 1, { 1, 3 } },
          { "bullet10.png", 3, { 3, 0 } }, { "FishActor-Marlin.png", 1, { 2, 0 } } };

// The sprite frames and textures nothing holds any more.
void purgeUnusedCaches()
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

CCLayer* newLayer(CCNode* parent, int z)
{
    CCLayer* layer = CCLayer::create();
    layer->retain();
    if (parent) {
        parent->addChild(layer, z);
    }
    return layer;
}

void dropLayer(CCLayer*& layer)
{
    if (!layer) {
        return;
    }
    layer->removeFromParentAndCleanup(true);
    layer->release();
    layer = nullptr;
}

} // namespace

GameSceneBase::GameSceneBase()
{
    HudPort::shared().resetFreeWeaponButton();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (player->getSpecialCannonTeaching() == kTeachingStepCountingStarts) {
        m_startCount = getIntegerSetting("KStartSceneCount", 0) + 1;
        setIntegerSetting("KStartSceneCount", m_startCount);
    }
    player->setGameMode(2);
    setBoolSetting("m_bAskEnterLecel3", false);
    PlaySessionServices::install(&g_playSession);
    FishServices::install(&g_fishServices);
}

GameSceneBase::~GameSceneBase()
{
    for (CCLayer** layer : { &m_hudSubLayer, &m_hudLayer, &m_effectLayer, &m_lowerHudLayer }) {
        if (*layer) {
            (*layer)->release();
        }
    }
    if (m_bannerNode) {
        m_bannerNode->release();
    }
    if (m_textureKeepAlive) {
        m_textureKeepAlive->release();
    }
    if (m_pendingBoard) {
        m_pendingBoard->release();
    }
    SceneSettingDataModel::purgeSharedSceneSettingDataModel();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setGameMode(0);
    player->setFormationPhase(false);
    if (player->getPlaySession() == this) {
        player->setPlaySession(nullptr);
    }
    AccountPort::shared().userCenterLoginAndSaveUserData();
    // Leaving purges the formation waves; a scene destroyed without leaving,
    // or while a newer one plays, must still not be where fish are put.
    FishGroup::forgetScene(this);
    FishFactoryManager::forgetScene(this);
    // Late callbacks must not reach a scene that is gone.
    if (PlaySession::current() == this) {
        if (&PlaySessionServices::shared() == &g_playSession) {
            PlaySessionServices::install(nullptr);
        }
        if (&FishServices::shared() == &g_fishServices) {
            FishServices::install(nullptr);
        }
    }
}

GameSceneBase* GameSceneBase::sharedGameScene() { return dynamic_cast<GameSceneBase*>(PlaySession::current()); }

void GameSceneBase::setPendingBoard(CCNode* board) { setRetained(m_pendingBoard, board); }

bool GameSceneBase::initWithStage(const std::string& definitionName, int stage)
{
    // The stage's catch odds come first: their defaults at once, the game
    // server's tuning when its reply arrives.
    FishNetCollideHandler::sharedFishNetCollideHandler()->initWithScene(stage);
    if (!QNSceneWithSessionController::init(definitionName)) {
        return false;
    }
    CCSprite* banner = CCSprite::emptySprite();
    banner->setContentSize(VisibleRect::getVisibleRect().size);
    setRetained(m_bannerNode, banner);
    m_leaving = false;
    m_paused = false;
    m_mainSessionRunning = false;
    m_stage = stage;
    registerActorPools();

    char settingsName[32];
    std::snprintf(settingsName, sizeof settingsName, "sceneSetting%d.plist", stage);
    // A stage without its settings keeps the previous ones.
    if (CCDictionary* settings = CCDictionary::createWithContentsOfFile(settingsName)) {
        SceneSettingDataModel::sharedSceneSettingDataModel()->initWithDictionary(settings);
    }
    // The fish groups and the formation waves put their fish here. The
    // formation manager is given the scene whatever "useNewPath" says: the
    // player's track-library mode is always on, so formation phases run on
    // every stage, and without the scene their fish would go to whatever
    // scene is current.
    FishGroup::sharedFishGroup()->setScene(this);
    FishFactoryManager::sharedFishFactoryManager()->setScene(this);
    GameSetting::sharedGameSetting()->loadStageTables(stage);
    m_coinMultiplier = coinMultiplierOf(SceneSettingDataModel::sharedSceneSettingDataModel()->getOddNumber());
    prepareBatchNodes();

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    AnalyticsPort::shared().logEvent("UserSelectStage",
        { { "curStage", std::to_string(stage) }, { "playerLevel", std::to_string(player->getLevel()) },
            { "playerCurMoney", std::to_string(moneyBand(player->money().intValue())) },
            { "hightestPlayerMoney", std::to_string(highestMoneyBand(player->getHighestMoney())) },
            { "playerGemNum", std::to_string(player->gems().intValue()) } });

    m_noticeState = 0;
    setRetained(m_textureKeepAlive, CCArray::createWithCapacity(8));
    if (stage == 3) {
        player->setCannonLevel(kStage3CannonLevel);
    }
    showDailyReward();
    return true;
}

void GameSceneBase::registerActorPools()
{
    // The pools build through the class registry; registering twice keeps
    // the first creators.
    registerActorBaseClasses();
    registerWeaponActorClasses();
    registerFishClasses();
    for (const char* name : kPoolNames) {
        createActorPool(name);
    }
    for (int level : kNetPoolLevels) {
        createActorPool("FishNetActor" + std::to_string(level));
    }
}

void GameSceneBase::prepareBatchNodes()
{
    for (const BatchSheet& sheet : kBatchSheets) {
        bool here = sheet.stages[0] == 0 || sheet.stages[0] == m_stage || sheet.stages[1] == m_stage;
        if (here) {
            batchNodeWithFile(sheet.image, 1, sheet.z);
        }
    }
}

void GameSceneBase::createLayers()
{
    CCScene* root = getCCScene();
    dropLayer(m_hudSubLayer);
    dropLayer(m_hudLayer);
    dropLayer(m_effectLayer);
    dropLayer(m_lowerHudLayer);
    m_hudLayer = newLayer(root, kHudLayerZ);
    m_effectLayer = newLayer(root, kEffectLayerZ);
    m_lowerHudLayer = newLayer(root, kLowerHudLayerZ);
}

void GameSceneBase::startPlay()
{
    QNSceneWithSessionController::bindDefaultControl();
    enterScene();
    if (getSceneKind() == kGameScene) {
        if (m_tutorial) {
            // The tutorial runs its own session.
            if (GameSceneServices::shared().startTutorial(*this)) {
                warmUpBulletPool();
                return;
            }
            report("no tutorial is installed; the first game plays normal rounds");
            m_tutorial = false;
        }
        if (m_pendingBoard) {
            showPendingBoard();
        } else {
            OnlinePort::shared().equipAvailableFreeWeapon();
        }
    }
    startMainSession();
    warmUpBulletPool();
}

void GameSceneBase::showPendingBoard()
{
    if (!m_pendingBoard) {
        return;
    }
    if (CCScene* root = getCCScene()) {
        root->addChild(m_pendingBoard, kPendingBoardZ, kPendingBoardTag);
    }
    setPauseFlag(true);
    setPendingBoard(nullptr);
}

void GameSceneBase::enterScene()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->loadItemCounts();
    AdsPort::shared().requestFixedAdWithDelay(1);

    createLayers();
    m_timeScale = 1.0f;
    m_tutorial = !getBoolSetting("TutorialPlayed", false);
    OnlinePort::shared().setUsingFreeWeapon(false);

    m_fireReady = true;
    m_fireCooldown = kFirstShotCooldown;
    m_noticeOpen = false;
    resetShotCounters();
    buildButtons();
    resetRoundTimers();

    m_formation = false;
    m_trackFile = "Track1.plist";

    // The cannon in place (the stage's own in stage 3) outlives the reset.
    int cannonLevel = player->getCannonLevel();
    player->resetPlayerData();
    player->setCannonLevel(cannonLevel);
    OnlinePort::shared().equipAvailableFreeWeapon();
    player->loadPlayer();
    player->setPlaySession(this);
    if (m_stage == 1) {
        player->setLevelFactorPhase(1);
    }

    m_controlsShown = true;
    if (m_coinMultiplier == 2) {
        showDoubleCoinBanner();
    }

    m_hudSubLayer = newLayer(m_hudLayer, kHudSubLayerZ);
    if (!m_tutorial && !getBoolSetting("NewFishPrompt1", false)) {
        setBoolSetting("NewFishPrompt1", true);
    }
    preloadTextures();
}

void GameSceneBase::showDoubleCoinBanner()
{
    CCScene* root = getCCScene();
    CCPoint centre = VisibleRect::center();
    // The text's fade ends the banner: without it the backdrop would stay
    // over play for good, so neither is shown.
    std::string frame = PlaySessionServices::shared().resolveResourceName("fonts_other_40.png");
    CCSprite* text = CCSprite::spriteWithSpriteFrameName(frame.c_str());
    if (!text) {
        report("the double-coin banner's text %s is not loaded; the banner is not shown", frame.c_str());
        return;
    }
    if (CCSprite* background = CCSprite::spriteWithFile("zeltji_bg.png")) {
        background->setPosition(centre);
        root->addChild(background, 119, kDoubleCoinBackgroundTag);
    }
    text->setPosition(centre);
    root->addChild(text, 120, kDoubleCoinTextTag);
    // Relative scalings: twice up and down, then back to where it was.
    text->runAction(CCSequence::create(CCScaleBy::create(0.5f, 1.2f), CCScaleBy::create(0.5f, 0.8f),
        CCScaleBy::create(0.5f, 1.2f), CCScaleBy::create(0.5f, 0.8f), CCScaleBy::create(0.5f, 1.0f),
        CCFadeOut::create(1.0f),
        CCCallFunc::create(this, callfunc_selector(GameSceneBase::removeDoubleCoinBanner)), nullptr));
}

void GameSceneBase::removeDoubleCoinBanner()
{
    if (CCScene* root = getCCScene()) {
        root->removeChildByTag(kDoubleCoinTextTag, true);
        root->removeChildByTag(kDoubleCoinBackgroundTag, true);
    }
}

void GameSceneBase::preloadTextures()
{
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    auto keep = [&](const char* file) {
        if (CCTexture2D* texture = cache->addImage(file)) {
            m_textureKeepAlive->addObject(texture);
        }
    };
    for (const char* file : kPreloadedTextures) {
        keep(file);
    }
    if (m_coinMultiplier == 1 || m_coinMultiplier == 3) {
        keep("FishActor-Shark.png");
    } else if (m_coinMultiplier == 2) {
        keep("FishActor-Marlin.png");
    }
}

void GameSceneBase::resetShotCounters()
{
    m_shotCounter = 0;
    m_shotFlag = false;
    m_achievementPopups = 0;
}

void GameSceneBase::resetRoundTimers()
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    m_roundFlagA = false;
    m_roundFlagB = false;
    m_waveInterval = settings->getWaveInterval();
    m_waveTimer = m_waveInterval;
    m_roundLength = settings->getRoundTime();
    m_roundClock = 0;
    m_roundSpeedUp = 0;
}

void GameSceneBase::startMainSession()
{
    auto* session = new GameMainSessionController();
    session->initWithDelegate(this, this);
    runSessionController(session);
    session->release();
}

void GameSceneBase::startFishSeasonSession()
{
    auto* session = new FishSeasonSessionController();
    session->initWithDelegate(this, this);
    runSessionController(session);
    session->release();
}

void GameSceneBase::runSessionController(CCSessionController* controller)
{
    m_mainSessionRunning = controller && controller->getSessionKind() == GameMainSessionController::kKind;
    QNSceneWithSessionController::runSessionController(controller);
}

void GameSceneBase::sessionControllerDidStop(CCSessionController* controller)
{
    // A stopped controller leaves the running ones however it was stopped.
    QNSceneWithSessionController::sessionControllerDidStop(controller);
    onSessionControllerStopped(controller);
}

void GameSceneBase::onSessionControllerStopped(CCSessionController* controller)
{
    if (m_leaving || !controller) {
        return;
    }
    int kind = controller->getSessionKind();
    if (kind == GameMainSessionController::kKind) {
        startFishSeasonSession();
        return;
    }
    startMainSession();
    if (kind == kTutorialSessionKind) {
        showPendingBoard();
    }
}

int GameSceneBase::coinMultiplierOf(int oddNumber)
{
    if (oddNumber >= 1 && oddNumber <= kMaxCoinMultiplier) {
        return oddNumber;
    }
    report("stage settings: oddNumber %d is not a coin multiplier from 1 to %d; 1 is used", oddNumber,
        kMaxCoinMultiplier);
    return 1;
}

void GameSceneBase::addCatchCoins(int coins)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->changeCoins(PlayerActorBase::CoinSource::Catch, static_cast<long long>(coins) * m_coinMultiplier);
}

PlayerActorBase* GameSceneBase::getMainPlayer() { return PlayerActor::sharedPlayerActor(); }

PlayerActorBase* GameSceneBase::getSeatPlayer(int seat)
{
    if (seat == 0) {
        return PlayerActor::sharedFightPlayer1();
    }
    if (seat == 1) {
        return PlayerActor::sharedFightPlayer2();
    }
    return getMainPlayer();
}

void GameSceneBase::warmUpBulletPool()
{
    auto* bullet = dynamic_cast<BaseActorBase*>(takeActorFromPool("BulletActor"));
    if (!bullet) {
        return;
    }
    addObject(bullet);
    bullet->deactivate();
}

void GameSceneBase::clearLaserCharge() { PlayerActorBase::sharedPlayerActor()->setLaserChargeValue(0); }

void GameSceneBase::showDailyReward()
{
    if (getSceneKind() == kTwoPlayerScene) {
        return;
    }
    if (CCNode* board = OnlinePort::shared().createRewardLayerIfDue()) {
        setPendingBoard(board);
    }
}

CCArray* GameSceneBase::liveBullets() { return objectsInGroup(BulletActor::kGroup); }

CCArray* GameSceneBase::liveNets() { return objectsInGroup("GroupFishNetActor"); }

void GameSceneBase::removeAllActors()
{
    for (const char* group : kPlayGroups) {
        CCArray* actors = objectsInGroup(group);
        for (unsigned int i = 0; i < actors->count(); ++i) {
            auto* actor = dynamic_cast<BaseActorBase*>(actors->objectAtIndex(i));
            if (!actor) {
                continue;
            }
            if (actor->getSprite()) {
                actor->getSprite()->setPlaying(false);
            }
            actor->deactivate();
        }
    }
}

void GameSceneBase::unbindControl()
{
    QNSceneWithSessionController::unbindControl();
    if (m_textureKeepAlive) {
        m_textureKeepAlive->removeAllObjects();
    }
}

void GameSceneBase::cleanupAndPurgeCaches()
{
    cleanupScene();
    purgeUnusedCaches();
}

void GameSceneBase::cleanupScene()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setGameMode(0);
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    if (CCScene* root = getCCScene()) {
        root->stopAllActions();
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("jindun.plist");
    m_leaving = true;

    removeAllActors();
    clearActorPools();
    if (getSceneKind() == kGameScene && getBoolSetting("TutorialPlayed", false)) {
        player->savePlayerRecord();
    }
    if (player->getPlaySession() == this) {
        player->setPlaySession(nullptr);
    }

    if (getMainLayer()) {
        getMainLayer()->removeAllChildrenWithCleanup(true);
    }
    if (CCScene* root = getCCScene()) {
        root->removeAllChildrenWithCleanup(true);
    }
    purgeUnusedCaches();
    player->resetSessionScore();
    player->reportAchievements();
    player->reportLeaderboards();
    QNSwipe::sharedSwipe()->setEnabled(false);
    // The stage's tracks and formation waves go with it: the next stage
    // entry loads its own.
    if (CCDictionary* tracks = FishGroup::sharedFishGroup()->getTrackDict()) {
        tracks->removeAllObjects();
    }
    FishFactoryManager::purgeSharedFishFactoryManager();
}
