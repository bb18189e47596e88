#include "game/scenes/GameSceneBase.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/actions/CCActionManager.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNSwipe.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/ActorBaseClasses.h"
#include "game/actors/FishNetActorBase.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/effects/CameraAnimation.h"
#include "game/effects/FrameAnimation.h"
#include "game/fish/FishClasses.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/FishGroup.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/fish/SpecialFishManage.h"
#include "game/fish/StarfishBase.h"
#include "game/player/CountLimits.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActor.h"
#include "game/ports/AccountPort.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/FishSeasonSessionController.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameSceneFishServices.h"
#include "game/scenes/GameScenePlaySession.h"
#include "game/scenes/GameSceneServices.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/GamePreference.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SceneSettingDataModel.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CTipBase.h"
#include "game/ui/ChestGameLayer.h"
#include "game/ui/GameNoticeLayer.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/ToolTip.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/UserInfoLayerBase.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"
#include "game/weapons/WeaponActorClasses.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

// File-level services shared by every scene of this class. The constructor installs them, and the
// destructor uninstalls them only while this scene is still current and they are still the ones
// installed, so a newer scene's install is left alone.
GameScenePlaySession g_playSession;
GameSceneFishServices g_fishServices;

// A stopped session controller of this kind is the tutorial's: the main session starts after it
// and the pending board is shown.
constexpr int kTutorialSessionKind = 4;
// Scene starts are counted only while the special-cannon teaching waits at this step, and step 15
// ends once the count reaches 2.
constexpr int kTeachingStepCountingStarts = 15;
// Stage 3 always plays with this cannon level; initWithStage sets it, and enterScene carries it
// over the player's reset.
constexpr int kStage3CannonLevel = 10;
// The cooldown starts at this value rather than at 0, so the shot after the first waits only the
// fire interval minus 0.7 s; with a 1 s interval that leaves 0.3 s.
constexpr float kFirstShotCooldown = 0.7f;

// The HUD step's thresholds: the coin button's hint, the money-low state
// and its ad event, and the gauge's range of angles.
constexpr int kCoinHintBelow = 21;
// Under this many coins the money-low state is 1. Each later climb back to this many or more sets
// it to 2 and logs the ad event, so every drop and recovery logs one event.
constexpr int kMoneyLowBelow = 1000;
constexpr int kMoneyBackAdEvent = 7;
// The button menu's slide around the automatic banner.
constexpr float kHudAdMoveSeconds = 1.0f;
// laserGaugeAngle maps a charge to kGaugeStart plus its share of kGaugeSweep, and any angle at or
// past kGaugeWrap shows as kGaugeStart again.
constexpr float kGaugeStart = -60.0f;
constexpr float kGaugeSweep = 115.0f;
constexpr float kGaugeWrap = 55.0f;
// The most super weapons the storage holds; at this count the charge is cleared every frame and
// the rainbow shows.
constexpr int kStorageFull = 3;
// "UseLaser": a laser armed from the backpack, and one on its way up.
constexpr int kLaserArmedFromStock = 1;
constexpr int kLaserRising = 2;
// The special weapon switched to when "CurrentSpecialWeaponSelected" has not been saved.
constexpr int kDefaultSpecialWeapon = 8;
// affordableCannonLevel gives this level in place of the laser and storm levels, and
// hideGameControls disables the level buttons only for cannons up to it.
constexpr int kLastAffordableCannon = 7;
// The starfish fan: its angles in degrees, its radius and its centre above
// the bottom of the screen, and how long its starfish may stay uncaught.
constexpr float kStarfishFanAngles[] = { -60, -30, 0, 30, 60 };
// Starfish stand on a circle of this radius around a centre this far above the bottom middle; 0
// degrees is straight up.
constexpr float kStarfishFanRadius = 200;
constexpr float kStarfishFanBaseHeight = 50;
constexpr int kStarfishZ = 100;
// After this many seconds clearStrayStarfish takes back every live starfish that has not been
// caught.
constexpr float kStrayStarfishSeconds = 15;
// Out of coins with a cannon up to this level, the shop is offered.
constexpr int kLastShopPromptCannon = 7;

// Teaching tips rise over the special-shell button and sink back.
constexpr float kTipRiseSeconds = 1.0f;
// Seconds a teaching tip stays risen; the enhanced-shell tip stays a shorter time.
constexpr float kTeachingTipStay = 7.0f;
constexpr float kEnhancedTipStay = 5.0f;
// Shells given at teaching step 1 and strengthening shells given at step 15.
constexpr int kTeachingShells = 5;
// Over the backpack's buttons, which would hide the words.
constexpr int kTeachingTipZ = GameSceneUIMgr::kBackpackZ + 1;
// The least gap in points between a teaching tip and the edge of the visible screen.
constexpr float kTipMargin = 4;
constexpr int kTeachingHintZ = 0;
// A tag for tips that are never removed early by tag.
constexpr int kUntaggedTip = -1;
// The flying shell picture goes under the circle animation that plays at the button.
constexpr int kShellFlightZ = 5;
constexpr int kShellCircleZ = 6;

// The celebration: a tick every 0.2 s, for 5 s.
constexpr float kCelebrationSeconds = 5.0f;
// The kind given to each celebration net, and the seat it is created for.
constexpr int kCelebrationNetKind = 3;
constexpr int kCelebrationNetSeat = 4;

// Stored super weapons shown on the HUD: 0 to 3.
int storedSuperWeapons()
{
    // An out-of-range stored count is reported, clamped and written back, so later reads find it
    // in range; a saved 5 becomes 3, a saved -1 becomes 0.
    int stored = getIntegerSetting("k_supperWeaponNum", 0);
    if (stored < 0 || stored > kStorageFull) {
        report("stored super weapons: %d is not 0 to %d; %d is used", stored, kStorageFull,
            std::clamp(stored, 0, kStorageFull));
        stored = std::clamp(stored, 0, kStorageFull);
        setIntegerSetting("k_supperWeaponNum", stored);
    }
    return stored;
}

// The four values the HUD's analytics events carry.
std::map<std::string, std::string> playerBands()
{
    // The bands are taken from the shared player at the time of each call.
    return playerBandParameters(*PlayerActorBase::sharedPlayerActor());
}

// Sounds go through whichever play-session services are installed.
void playEffect(const char* file) { PlaySessionServices::shared().playSoundEffect(file); }

// A node that takes itself off the screen when its last action ends.
class SelfRemovingNode : public CCNode {
public:
    // The node removed is the one CCCallFuncN passes, the target of the action, not this node.
    void removeSelf(CCNode* node) { node->removeFromParentAndCleanup(true); }
};

SelfRemovingNode& remover()
{
    // One function-local static instance serves as the callback target for every removeWhenDone;
    // it is never added to a scene itself.
    static SelfRemovingNode node;
    return node;
}

// Put last in a sequence, it removes the running node from its parent with cleanup once the
// earlier actions have ended.
CCCallFuncN* removeWhenDone() { return CCCallFuncN::create(&remover(), callfuncN_selector(SelfRemovingNode::removeSelf)); }

// The super-weapon tips' places by language: the size, the text's offset
// in the panel and the panel's position, for a phone and a tablet.
struct TipPlace {
    CCSize size;
    CCPoint offset;
    CCPoint position;
};

struct SuperWeaponTip {
    // The row with a null language is the fallback and must stand last in each table, where
    // showSuperWeaponTip looks for it.
    const char* language; // null for the others
    TipPlace phone;
    TipPlace tablet;
};

// Shown the first time a super weapon goes into an empty storage.
const SuperWeaponTip kFirstUseTips[] = {
    { "en", { { 160, 32 }, { 95, 30 }, { 366, 53 } }, { { 320, 72 }, { 195, 70 }, { 777, 97 } } },
    { "ja", { { 128, 32 }, { 80, 30 }, { 360, 53 } }, { { 320, 72 }, { 195, 70 }, { 777, 97 } } },
    { "zh-Hant", { { 96, 32 }, { 65, 30 }, { 346, 53 } }, { { 228, 72 }, { 145, 60 }, { 717, 97 } } },
    { nullptr, { { 80, 32 }, { 55, 30 }, { 346, 53 } }, { { 160, 72 }, { 105, 70 }, { 717, 97 } } },
};

// Shown the first time the storage reaches kStorageFull.
const SuperWeaponTip kFullTips[] = {
    { "en", { { 128, 32 }, { 80, 30 }, { 360, 53 } }, { { 320, 72 }, { 195, 70 }, { 777, 97 } } },
    { "ja", { { 128, 32 }, { 80, 30 }, { 360, 53 } }, { { 320, 72 }, { 195, 70 }, { 777, 97 } } },
    { "zh-Hant", { { 80, 32 }, { 55, 30 }, { 346, 53 } }, { { 228, 72 }, { 145, 60 }, { 717, 97 } } },
    { nullptr, { { 80, 32 }, { 55, 30 }, { 346, 53 } }, { { 160, 72 }, { 105, 70 }, { 717, 97 } } },
};

// The current language code must equal a row's language exactly; any other code, a regional
// variant among them, takes the last row. The tablet or phone place is picked by isPad, and the
// font size is 18 or 9 to match.
template <size_t N> void showSuperWeaponTip(const SuperWeaponTip (&tips)[N], const char* key, CCNode* parent)
{
    const std::string language = CCApplication::getCurrentLanguageCode();
    const SuperWeaponTip* tip = &tips[N - 1];
    for (const SuperWeaponTip& row : tips) {
        if (row.language && language == row.language) {
            tip = &row;
            break;
        }
    }
    const bool pad = isPad();
    const TipPlace& place = pad ? tip->tablet : tip->phone;
    if (ToolTip* shown = ToolTip::create(place.size, place.position,
            ShellPort::shared().getLocalizedString(key).c_str(), pad ? 18.0f : 9.0f, 5, parent, true)) {
        shown->setTipPosition(place.offset);
    }
}

// Every actor group of the play, in the order removeAllActors empties them.
const char* const kPlayGroups[]
    = { ActorGroups::kFish, ActorGroups::kGoldPrize, ActorGroups::kBigGoldPrize, ActorGroups::kFishNet,
          ActorGroups::kHeroBullet, ActorGroups::kChest, ActorGroups::kMaxChest, ActorGroups::kStarfish };

// The pool of every actor class. Some names have no class in this game:
// their pools stay empty.
const char* const kPoolNames[] = { "GSharkActor", "GMarlinsFishActor", "SharkActor", "SmallFishActor",
    "RayActor", "LanternActor", "PorgyActor", "AmphiprionActor", "PufferActor", "CroakerActor",
    "ChelonianActor", "BreamActor", "AngleFishActor", "ShellActor", "LightActor", "BoxActor",
    "MarlinsFishActor", "GrouperFishActor", "ChestActor", "MaxChestActor", "Starfish", "JadePerchActor",
    "PomfretActor", "GoldenTroutActor", "FishNetActor", "BulletActor", "BulletActor10", "RayBulletActor",
    "GoldPrizeActor", "BigPrizeActor", "LotteryActor", "JackActor", "LevinStormBulletActor",
    "SwirlBulletActor", "BasketActor", "BasketGameBreamActor", "HarpoonBulletActor" };
// Net pools are named by level, from "FishNetActor1" through "FishNetActor7" and "FishNetActor10".
const int kNetPoolLevels[] = { 1, 2, 3, 4, 5, 6, 7, 10 };

// Textures kept loaded for the whole scene, so the first pop-ups and
// prompts do not stall a frame.
const char* const kPreloadedTextures[]
    = { "AchieveIconTP.png", "ui_ach_002.png", "ui_ach_003.png", "prizenum.png", "+5.png", "prizesign1.png",
          "ui_ach_010.png", "ui_box_go_bg.png", "ui_box_go_bg2.png", "button_prop_Laser.png", "EXP.png" };

// A sprite sheet drawn through its own batch node, at the given z.
struct BatchSheet {
    const char* image;
    int z;
    // Stages that have it; 0 for every stage.
    int stages[2];
};

// The chest sheet sits far above the fish sheets so chests draw over every fish.
const BatchSheet kBatchSheets[]
    = { { "FishActor-Large.png", 1, { 0, 0 } }, { "FishActor-Mid.png", 1, { 0, 0 } },
          { "FishActor-Small.png", 1, { 0, 0 } }, { "Item-GoldStar.png", 2, { 0, 0 } },
          { "Item-Chest.png", 156, { 0, 0 } }, { "FishActor-Shark.png", 1, { 1, 3 } },
          { "bullet10.png", 3, { 3, 0 } }, { "FishActor-Marlin.png", 1, { 2, 0 } } };

// The sprite frames and textures nothing holds any more.
void purgeUnusedCaches()
{
    // Frames go first: a sprite frame holds its texture, so the textures only become unused once
    // their frames are gone.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

CCLayer* newLayer(CCNode* parent, int z)
{
    // The layer is retained here, so the caller owns one reference whether or not a parent also
    // holds it; dropLayer or the destructor gives it back.
    CCLayer* layer = CCLayer::create();
    layer->retain();
    if (parent) {
        parent->addChild(layer, z);
    }
    return layer;
}

void dropLayer(CCLayer*& layer)
{
    // A null layer is left alone, and the pointer is nulled after release so a second call and the
    // destructor do nothing.
    if (!layer) {
        return;
    }
    layer->removeFromParentAndCleanup(true);
    layer->release();
    layer = nullptr;
}

} // namespace

// The free-weapon button is reset and the player is put in mode 2 before the services are
// installed and the UI manager is made.
GameSceneBase::GameSceneBase()
{
    HudPort::shared().resetFreeWeaponButton();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (player->getSpecialCannonTeaching() == kTeachingStepCountingStarts) {
        // The start count is read, raised by one and saved, and step 15 of the teaching reads it
        // back.
        m_startCount = CountLimits::added(getIntegerSetting("KStartSceneCount", 0), 1);
        setIntegerSetting("KStartSceneCount", m_startCount);
    }
    player->setGameMode(2);
    setBoolSetting("m_bAskEnterLecel3", false);
    // The file's services are installed before anything of the scene plays sounds or asks for fish
    // services.
    PlaySessionServices::install(&g_playSession);
    FishServices::install(&g_fishServices);
    // The scene owns the UI manager and releases it in the destructor.
    m_uiMgr = new GameSceneUIMgr(this);
}

GameSceneBase::~GameSceneBase()
{
    // These layers hold the extra reference newLayer took; cleanupScene only takes them off the
    // screen.
    for (CCLayer** layer : { &m_hudSubLayer, &m_hudLayer, &m_effectLayer, &m_lowerHudLayer }) {
        if (*layer) {
            (*layer)->release();
        }
    }
    if (m_bannerNode) {
        // Its actions call the UI manager back.
        m_bannerNode->cleanup();
        m_bannerNode->release();
    }
    // The UI manager goes after the banner's actions are cleaned up, since those actions call it
    // back.
    m_uiMgr->release();
    if (m_textureKeepAlive) {
        m_textureKeepAlive->release();
    }
    if (m_pendingBoard) {
        m_pendingBoard->release();
    }
    // These members are retained by their setters and only taken off the screen in cleanupScene,
    // so each is released here once.
    for (CCObject* held : std::initializer_list<CCObject*> {
             m_shotQueue, m_scoreBar, m_pauseOverlay, m_weaponManager, m_buttonMenu }) {
        if (held) {
            held->release();
        }
    }
    SceneSettingDataModel::purgeSharedSceneSettingDataModel();
    // The players may have been purged before the scene goes: a scene let
    // go of last must not bring a player and its preferences back.
    // A newer scene that plays already keeps the player's mode.
    if (PlayerActorBase* player = PlayerActorBase::existingPlayerActor();
        player && (!player->getPlaySession() || player->getPlaySession() == this)) {
        player->setGameMode(0);
        player->setFormationPhase(false);
        player->setPlaySession(nullptr);
    }
    AccountPort::shared().userCenterLoginAndSaveUserData();
    // Leaving purges the formation waves; a scene destroyed without leaving,
    // or while a newer one plays, must still not be where fish are put.
    FishGroup::forgetScene(this);
    FishFactoryManager::forgetScene(this);
    // Late callbacks must not reach a scene that is gone.
    if (PlaySession::current() == this) {
        SpecialFishManage::sharedSpecialFishManage()->stop();
        if (&PlaySessionServices::shared() == &g_playSession) {
            PlaySessionServices::install(nullptr);
        }
        if (&FishServices::shared() == &g_fishServices) {
            FishServices::install(nullptr);
        }
    }
}

// Null when no session is current or the current one is not a GameSceneBase.
GameSceneBase* GameSceneBase::sharedGameScene() { return dynamic_cast<GameSceneBase*>(PlaySession::current()); }

// The board is retained until showPendingBoard adds it to the root; passing null drops the held
// one.
void GameSceneBase::setPendingBoard(CCNode* board) { setRetained(m_pendingBoard, board); }

// Returns false if the base scene cannot load its definition; the catch odds have been set up by
// then.
bool GameSceneBase::initWithStage(const std::string& definitionName, int stage)
{
    // The stage's catch odds come first: their defaults at once, the game
    // server's tuning when its reply arrives.
    FishNetCollideHandler::sharedFishNetCollideHandler()->initWithScene(stage);
    if (!QNSceneWithSessionController::init(definitionName)) {
        return false;
    }
    // An empty sprite the size of the visible screen, retained for the big-catch banner;
    // releaseChestDrops empties its children.
    CCSprite* banner = CCSprite::emptySprite();
    banner->setContentSize(VisibleRect::getVisibleRect().size);
    setRetained(m_bannerNode, banner);
    m_leaving = false;
    // changePause tells the shell only when the flag changes, so a scene whose flag is already
    // false is not reported.
    changePause(false);
    m_mainSessionRunning = false;
    m_stage = stage;
    m_uiMgr->initWithStage(stage);
    registerActorPools();

    // The settings file is named by stage, as "sceneSetting2.plist" for stage 2.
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
    // Computed after the stage's settings load; an odd number outside 1 to kMaxCoinMultiplier
    // gives 1.
    m_coinMultiplier = coinMultiplierOf(SceneSettingDataModel::sharedSceneSettingDataModel()->getOddNumber());
    prepareBatchNodes();

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    std::map<std::string, std::string> selection = playerBandParameters(*player);
    selection["curStage"] = std::to_string(stage);
    AnalyticsPort::shared().logEvent("UserSelectStage", selection);

    m_noticeState = 0;
    // Holds the preloaded textures, so a cache purge keeps them until unbindControl empties it.
    setRetained(m_textureKeepAlive, CCArray::createWithCapacity(8));
    if (stage == 3) {
        player->setCannonLevel(kStage3CannonLevel);
    }
    // A due reward board is only held here; startPlay shows it once the game scene starts its main
    // session.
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
        // A first stage of 0 loads the sheet on every stage; otherwise it loads only when the
        // stage equals either entry, so the shark sheet with {1, 3} loads on stages 1 and 3 and
        // the bullet sheet with {3, 0} on stage 3.
        bool here = sheet.stages[0] == 0 || sheet.stages[0] == m_stage || sheet.stages[1] == m_stage;
        if (here) {
            batchNodeWithFile(sheet.image, 1, sheet.z);
        }
    }
}

void GameSceneBase::createLayers()
{
    CCScene* root = getCCScene();
    // Earlier layers are dropped first, so entering again does not stack layers; the sub-layer
    // goes first since it lives inside the HUD layer.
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
    // The control is bound before enterScene builds the HUD that touches reach.
    QNSceneWithSessionController::bindDefaultControl();
    enterScene();
    SpecialFishManage::sharedSpecialFishManage()->startForScene();
    if (getSceneKind() == kGameScene) {
        // m_tutorial was read from "TutorialPlayed" in enterScene; a tutorial session returns
        // early and never starts the main session here.
        if (m_tutorial) {
            // The tutorial runs its own session.
            if (GameSceneServices::shared().startTutorial(*this)) {
                warmUpBulletPool();
                return;
            }
            // Without a tutorial the flag is cleared, so the HUD, pause and notice checks treat
            // the first game as normal play.
            report("no tutorial is installed; the first game plays normal rounds");
            m_tutorial = false;
        }
        // A due reward board is shown, pausing the game, in place of equipping a free weapon.
        if (m_pendingBoard) {
            showPendingBoard();
        } else {
            OnlinePort::shared().equipAvailableFreeWeapon();
        }
    }
    startMainSession();
    // The bullet pool is warmed on both paths.
    warmUpBulletPool();
}

void GameSceneBase::showPendingBoard()
{
    if (!m_pendingBoard) {
        return;
    }
    if (CCScene* root = getCCScene()) {
        // The root now holds the board, so the scene's own reference can be given up below.
        root->addChild(m_pendingBoard, kPendingBoardZ, kPendingBoardTag);
    }
    // setPauseFlag also hides the lower HUD layer while the board is up.
    setPauseFlag(true);
    setPendingBoard(nullptr);
}

void GameSceneBase::enterScene()
{
    OnlinePort::shared().requestNotice();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->loadItemCounts();
    AdsPort::shared().requestFixedAdWithDelay(1);

    // The layers exist before the weapon manager, the user info and the buttons are built.
    createLayers();
    m_timeScale = 1.0f;
    // The tutorial runs until "TutorialPlayed" is set; a fresh install has it false.
    m_tutorial = !getBoolSetting("TutorialPlayed", false);
    OnlinePort::shared().setUsingFreeWeapon(false);
    createWeaponManager();

    // The first touch may fire at once; see kFirstShotCooldown for the cooldown after it.
    m_fireReady = true;
    m_fireCooldown = kFirstShotCooldown;
    // A fresh queue each entry, so aim points from an earlier play are not fired.
    setRetained(m_shotQueue, CCArray::create());
    m_noticeOpen = false;
    // Also builds the score bar and takes the UI manager's bar as the scene's.
    resetShotCounters();
    m_uiMgr->addUserInfo();
    buildButtons();
    resetRoundTimers();

    m_snapshotUnderWay = false;
    m_formation = false;
    m_trackFile = "Track1.plist";

    // The cannon in place (the stage's own in stage 3) outlives the reset,
    // and the weapon manager puts it up in place of its first cannon.
    int cannonLevel = player->getCannonLevel();
    player->resetPlayerData();
    if (m_weaponManager) {
        if (!WeaponManagerBase::isCannonLevel(cannonLevel)) {
            cannonLevel = m_weaponManager->getCannonLevel();
        } else if (cannonLevel != m_weaponManager->getCannonLevel()) {
            m_weaponManager->changeCannon(cannonLevel);
        }
    }
    player->setCannonLevel(cannonLevel);
    OnlinePort::shared().equipAvailableFreeWeapon();
    player->loadPlayer();
    // The destructor and cleanupScene test this link before they touch the player.
    player->setPlaySession(this);
    if (m_stage == 1) {
        player->setLevelFactorPhase(1);
    }

    m_controlsShown = true;
    if (m_scoreBar) {
        m_scoreBar->setMoneyNumber(player->money().intValue());
    }
    // The banner only shows when the stage doubles coins.
    if (m_coinMultiplier == 2) {
        showDoubleCoinBanner();
    }

    // Made after createLayers, inside the HUD layer; the special-shell teaching draws its finger
    // hint here.
    m_hudSubLayer = newLayer(m_hudLayer, kHudSubLayerZ);
    // Outside the tutorial the new-fish prompt is marked as seen without being shown.
    if (!m_tutorial && !getBoolSetting("NewFishPrompt1", false)) {
        setBoolSetting("NewFishPrompt1", true);
    }
    preloadTextures();
    m_uiMgr->addChestGameLayer();
    m_uiMgr->addCompactUserInfo();
}

void GameSceneBase::showDoubleCoinBanner()
{
    CCScene* root = getCCScene();
    // The text's sequence takes 3.5 s, 2.5 s of scaling and 1 s of fading, and then removes both
    // nodes by tag.
    CCPoint centre = VisibleRect::center();
    // The text's fade ends the banner: without it the backdrop would stay
    // over play for good, so neither is shown.
    std::string frame = PlaySessionServices::shared().resolveResourceName("fonts_other_40.png");
    CCSprite* text = CCSprite::spriteWithSpriteFrameName(frame.c_str());
    if (!text) {
        report("the double-coin banner's text %s is not loaded; the banner is not shown", frame.c_str());
        return;
    }
    // The backdrop is optional: a missing file only leaves the text without it.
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
    // A root already gone leaves nothing to remove.
    if (CCScene* root = getCCScene()) {
        root->removeChildByTag(kDoubleCoinTextTag, true);
        root->removeChildByTag(kDoubleCoinBackgroundTag, true);
    }
}

void GameSceneBase::preloadTextures()
{
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // Textures the cache cannot load are skipped; each loaded one is retained by the keep-alive
    // array.
    auto keep = [&](const char* file) {
        if (CCTexture2D* texture = cache->addImage(file)) {
            m_textureKeepAlive->addObject(texture);
        }
    };
    for (const char* file : kPreloadedTextures) {
        keep(file);
    }
    // Multipliers 1 and 3 keep the shark sheet, 2 the marlin sheet, and any other none.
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
    // The score bar is built here, so it exists before buildButtons and the money display in
    // enterScene.
    m_uiMgr->addScoreBar();
    setScoreBar(m_uiMgr->getScoreBar());
}

void GameSceneBase::resetRoundTimers()
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    m_roundFlagA = false;
    m_roundFlagB = false;
    m_waveInterval = settings->getWaveInterval();
    // The wave timer starts full, at one wave interval.
    m_waveTimer = m_waveInterval;
    m_roundLength = settings->getRoundTime();
    m_roundClock = 0;
    m_roundSpeedUp = 0;
}

void GameSceneBase::startMainSession()
{
    auto* session = new GameMainSessionController();
    session->initWithDelegate(this, this);
    // The scene's local reference is given up once the controller runs.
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
    // True only for a main session; null or any other kind clears it.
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
    // While leaving, no session follows a stopped one, so cleanupScene ends the chain.
    if (m_leaving || !controller) {
        return;
    }
    int kind = controller->getSessionKind();
    // The main session is followed by the fish season; the fish season, the tutorial and every
    // other kind are followed by the main session.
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
    // Example: 2 stays 2, while 0 or a value over kMaxCoinMultiplier is reported and gives 1.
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
    // The product is formed in long long, so 2,000,000,000 coins doubled credit 4,000,000,000 in
    // full.
    const long long credited = static_cast<long long>(coins) * m_coinMultiplier;
    player->changeCoins(PlayerActorBase::CoinSource::Catch, credited);
    // The banner's figure is capped at INT_MAX; in the example above it reads 2,147,483,647.
    m_lastCatchCoins = static_cast<int>(std::min<long long>(credited, INT_MAX));
}

PlayerActorBase* GameSceneBase::getMainPlayer() { return PlayerActor::sharedPlayerActor(); }

PlayerActorBase* GameSceneBase::getSeatPlayer(int seat)
{
    // Seats 0 and 1 are the fight players; every other seat is the main player.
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
    // One bullet is taken out, added and deactivated at once, so the first real shot does not
    // build one; an empty pool leaves nothing to do.
    auto* bullet = dynamic_cast<BaseActorBase*>(takeActorFromPool("BulletActor"));
    if (!bullet) {
        return;
    }
    addObject(bullet);
    bullet->deactivate();
}

void GameSceneBase::clearLaserCharge(int /*seat*/) { PlayerActorBase::sharedPlayerActor()->setLaserChargeValue(0); }

void GameSceneBase::showDailyReward()
{
    // The two-player scene gets no daily reward board.
    if (getSceneKind() == kTwoPlayerScene) {
        return;
    }
    if (CCNode* board = OnlinePort::shared().createRewardLayerIfDue()) {
        setPendingBoard(board);
    }
}

void GameSceneBase::moveHudForAd()
{
    if (!m_buttonMenu) {
        return;
    }
    const float width = VisibleRect::getVisibleRect().size.width;
    // The menu slides left by nearly the screen's width and down; on a 1024-point-wide tablet it
    // goes to (-854, -100).
    const CCPoint aside = isPad() ? CCPoint(170 - width, -100) : CCPoint(95 - width, -60);
    // A slide still running gives way to the new one.
    m_buttonMenu->stopAllActions();
    m_buttonMenu->runAction(CCMoveTo::create(kHudAdMoveSeconds, aside));
}

void GameSceneBase::restoreHudAfterAd()
{
    if (m_buttonMenu) {
        // Any slide still running gives way, and the menu returns to its own origin.
        m_buttonMenu->stopAllActions();
        m_buttonMenu->runAction(CCMoveTo::create(kHudAdMoveSeconds, CCPointZero));
    }
    if (GameSceneUIMgr* ui = GameSceneUIMgr::sharedGameSceneUIMgr()) {
        ui->updateTip();
    }
}

CCArray* GameSceneBase::liveBullets() { return objectsInGroup(ActorGroups::kHeroBullet); }

CCArray* GameSceneBase::liveNets() { return objectsInGroup(ActorGroups::kFishNet); }

void GameSceneBase::removeAllActors()
{
    // Groups are emptied in kPlayGroups order; each actor's sprite stops playing before it is
    // deactivated.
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
    // Emptying the keep-alive array lets the next purge free the preloaded textures.
    if (m_textureKeepAlive) {
        m_textureKeepAlive->removeAllObjects();
    }
}

void GameSceneBase::cleanupAndPurgeCaches()
{
    // Cleans up and purges without going to any other screen.
    cleanupScene();
    purgeUnusedCaches();
}

void GameSceneBase::leaveToMainMenu()
{
    // cleanupScene comes first, since the controller lets go of the scene when the menu shows;
    // only singletons are used after it.
    cleanupScene();
    // The controller lets go of this scene: nothing of it is touched after.
    if (GameCtrlBase* game = GameCtrlBase::sharedGameCtrl()) {
        game->showMainMenu();
    }
    purgeUnusedCaches();
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->setBackgroundMusicVolume(GamePreference::sharedGamePreference()->musicVolume);
    audio->playBackgroundMusic("music_1.mp3", true);
}

void GameSceneBase::goToStage2() { leaveToStageSelect(2); }

void GameSceneBase::goToStage3() { leaveToStageSelect(3); }

void GameSceneBase::leaveToStageSelect(int stage)
{
    // The scene is cleaned up even when no game controller exists to show the stage select.
    cleanupScene();
    GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
    if (!game) {
        return;
    }
    game->showMainMenuWithStageSelect();
    // The stage select scrolls to the stage being offered.
    if (StageSelectLayerBase* selection = StageSelectLayerBase::sharedStageSelectLayer()) {
        selection->scrollToStage(stage);
    }
}

void GameSceneBase::showLevelUpPromptAt(const CCPoint& point, float riseTime, float holdTime)
{
    m_uiMgr->showLevelUpPrompt(point, riseTime, holdTime);
}

void GameSceneBase::showFullScreenTip() { m_uiMgr->showFullScreenTip(); }

void GameSceneBase::closeNewStagePrompt2() { m_uiMgr->closeNewStagePrompt2(); }

void GameSceneBase::closeNewStagePrompt3() { m_uiMgr->closeNewStagePrompt3(); }

// Every way out of play runs this: it stops the scene's timers and actions, removes its panels,
// actors and pools, saves and reports the player, and drops the stage's tracks and waves.
void GameSceneBase::cleanupScene()
{
    // The ad views shown over play belong to it: they go on every way out,
    // while the player still counts as in play, so that they slide away as
    // they do in play rather than stay over the next screen.
    AdsPort::shared().removeAds();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setGameMode(0);
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    // The scene's and the weapon manager's scheduled selectors stop, so none run on a scene that
    // is going.
    scheduler->unscheduleAllSelectorsForTarget(this);
    if (CCScene* root = getCCScene()) {
        root->stopAllActions();
    }
    if (m_weaponManager) {
        scheduler->unscheduleAllSelectorsForTarget(m_weaponManager);
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("jindun.plist");
    // From here onSessionControllerStopped starts no session and the pause entry points refuse.
    m_leaving = true;

    // The backdrop lets the unused textures go while it still holds its
    // picture; the panels go with their children before the root's
    // clean-up.
    if (GameBackgroundLayer* background = m_uiMgr->getBackground()) {
        background->removeAllChildrenWithCleanup(true);
        background->removeAndPurge(true);
    }
    // The panels go off the screen, but the scene keeps its reference until the destructor.
    for (CCNode* panel : std::initializer_list<CCNode*> { m_pauseOverlay, m_scoreBar }) {
        if (panel) {
            panel->removeAllChildrenWithCleanup(true);
            panel->removeFromParentAndCleanup(true);
        }
    }
    if (CCNode* userInfo = getCCScene() ? getCCScene()->getChildByTag(GameSceneUIMgr::kUserInfoTag) : nullptr) {
        userInfo->removeAllChildrenWithCleanup(true);
        userInfo->removeFromParentAndCleanup(true);
    }
    // The UI manager forgets its panels before they go with the root's children below.
    m_uiMgr->forgetPanels();
    removeAllActors();
    clearActorPools();
    // Only a finished tutorial lets the single-player scene save the record.
    if (getSceneKind() == kGameScene && getBoolSetting("TutorialPlayed", false)) {
        player->savePlayerRecord();
    }
    if (player->getPlaySession() == this) {
        player->setPlaySession(nullptr);
    }

    // The notice button and the teaching dialog go with the layers.
    m_noticeButton = nullptr;
    m_teachingDialog = nullptr;
    if (getMainLayer()) {
        getMainLayer()->removeAllChildrenWithCleanup(true);
    }
    if (CCScene* root = getCCScene()) {
        root->removeAllChildrenWithCleanup(true);
    }
    purgeUnusedCaches();
    // After the purge the session score is reset, and achievements and leaderboards are reported.
    player->resetSessionScore();
    player->reportAchievements();
    player->reportLeaderboards();
    QNSwipe::sharedSwipe()->setEnabled(false);
    // The stage's tracks and formation waves go with it: the next stage
    // entry loads its own.
    if (CCDictionary* tracks = FishGroup::sharedFishGroup()->getTrackDict()) {
        tracks->removeAllObjects();
    }
    // The shared formation manager is purged, so the next stage builds a new one.
    FishFactoryManager::purgeSharedFishFactoryManager();
}

void GameSceneBase::setWeaponManager(WeaponManager* manager) { setRetained(m_weaponManager, manager); }

void GameSceneBase::setScoreBar(ScoreBarLayer* bar) { setRetained(m_scoreBar, bar); }

void GameSceneBase::setPauseOverlay(CCSprite* overlay) { setRetained(m_pauseOverlay, overlay); }

void GameSceneBase::setButtonMenu(CCMenu* menu)
{
    // A replaced menu is taken off the screen; setting the same menu again keeps it where it is.
    if (m_buttonMenu && m_buttonMenu != menu) {
        m_buttonMenu->removeFromParentAndCleanup(true);
    }
    setRetained(m_buttonMenu, menu);
}

// A drag only moves the aim; nothing fires until the next touch begins.
void GameSceneBase::controlMoved(QNControl* control, const CCPoint& movement) { onTouchMoved(control, movement); }

void GameSceneBase::onTouchBegan(QNControl* sender, const CCPoint& point, float minimumY)
{
    // A chest round that takes the touch stops it here.
    ChestGameLayer* round = m_uiMgr ? m_uiMgr->getChestGameLayer() : nullptr;
    if (round && round->handleTouch(point)) {
        return;
    }
    CCScene* root = getCCScene();
    // While the tutorial text is up, the touch goes to the dispatcher rather than to aiming.
    if (root && root->getChildByTag(kTutorialTextTag)) {
        dispatchTouchEvent(sender, point);
        return;
    }
    if (m_scoreBar) {
        m_scoreBar->closeWeaponTypeSwitch();
    }
    // The UI manager's own answer to the touch waits for the UI manager.
    if (m_paused || m_noticeOpen || !m_touchFireEnabled) {
        return;
    }
    // With the controls hidden, the touch only shows them again and fires nothing.
    if (!m_controlsShown) {
        showGameControls();
        return;
    }
    // Touches at or under the score bar's strip do not aim; GameScene passes 40.
    if (point.y <= minimumY) {
        return;
    }
    // The aim point is kept for drags even when no shot is queued.
    m_lastAimPoint = point;
    if (m_fireReady && m_shotQueue) {
        // A touch at (100.5, 300) queues "{100.500000,300.000000}"; only one shot is queued until
        // the cooldown makes fire ready again.
        m_shotQueue->addObject(CCString::createWithFormat("{%f,%f}", point.x, point.y));
        m_fireReady = false;
    }
    if (m_weaponManager) {
        // The cannon turns toward every touch, whether or not it fires.
        m_weaponManager->aimAt(point);
    }
}

void GameSceneBase::onTouchMoved(QNControl*, const CCPoint& delta)
{
    // Paused, drags leave the aim point alone.
    if (m_paused) {
        return;
    }
    m_lastAimPoint = CCPoint(m_lastAimPoint.x + delta.x, m_lastAimPoint.y + delta.y);
    if (m_weaponManager) {
        m_weaponManager->aimAt(m_lastAimPoint);
    }
}

int GameSceneBase::affordableCannonLevel(int coins, int multiplier)
{
    // A multiplier under 1 is treated as 1, so the division never divides by 0.
    if (multiplier < 1) {
        multiplier = 1;
    }
    // Example: 15 coins at multiplier 2 give level 7, 9 coins at multiplier 3 give level 3; a
    // result equal to the laser or storm level gives 7 in its place.
    int level = coins / multiplier;
    if (level == WeaponManagerBase::kLaserLevel || level == WeaponManagerBase::kStormLevel) {
        level = kLastAffordableCannon;
    }
    return level;
}

void GameSceneBase::fireAt(const CCPoint& point)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    OnlinePort& online = OnlinePort::shared();
    // This branch runs even while paused, since the pause check comes after it.
    if (!player->canAffordCannon() && !online.isUsingFreeWeapon()) {
        // This shot is spent on equipping a free cannon, or on a cannon the
        // coins still cover.
        online.equipAvailableFreeWeapon();
        // A free weapon equipped here takes this shot's place.
        if (online.isUsingFreeWeapon()) {
            return;
        }
        const int coins = player->money().intValue();
        // With no coins left only the out-of-coins sound plays.
        if (coins <= 0) {
            playEffect("bgm_rayover.wav");
            return;
        }
        playEffect("bgm_button.aif");
        if (m_weaponManager) {
            // The cannon drops to the level the coins can still cover, and the shot is spent on
            // the change.
            m_weaponManager->changeCannon(affordableCannonLevel(coins, m_coinMultiplier));
        }
        return;
    }
    if (m_paused) {
        return;
    }
    if (m_weaponManager) {
        m_weaponManager->fire(point);
    }
    ++m_shotCounter;
    const int coins = player->money().intValue();
    if (m_scoreBar) {
        m_scoreBar->setMoneyNumber(coins);
    }
    // Reaching 0 coins with a cannon up to level 7 offers the shop.
    if (coins == 0 && player->getCannonLevel() <= kLastShopPromptCannon) {
        m_uiMgr->showEnterShopPrompt();
    }
}

void GameSceneBase::stepShotQueue(float dt)
{
    // At most one queued shot is taken per call, the oldest first.
    CCArray* queue = getShotQueue();
    if (queue && queue->count() > 0) {
        auto* text = dynamic_cast<CCString*>(queue->objectAtIndex(0));
        CCPoint point;
        char end = 0;
        // The entry goes before the shot, which may queue again.
        const bool parsed = text && std::sscanf(text->getCString(), "{%f,%f%c", &point.x, &point.y, &end) == 3
            && end == '}';
        if (!parsed) {
            report("a queued shot that is not a point ({x,y}) is dropped");
        }
        queue->removeObjectAtIndex(0);
        if (parsed) {
            fireAt(point);
        }
    }
    // The cooldown runs only while fire is not ready, and it starts again from 0 once it reaches
    // the fire interval.
    if (!m_fireReady) {
        m_fireCooldown += dt;
        if (m_fireCooldown >= GameSetting::sharedGameSetting()->getFireInterval()) {
            m_fireCooldown = 0;
            m_fireReady = true;
        }
    }
}

void GameSceneBase::updateFireQueue(float dt, bool keepStoreBusyNode)
{
    // The store-busy node is removed every frame unless the caller keeps it.
    if (!keepStoreBusyNode) {
        if (CCScene* root = getCCScene()) {
            root->removeChildByTag(kStoreBusyTag, true);
        }
    }
    stepShotQueue(dt);
    // Gold prizes are stepped here each frame, after the shot.
    CCArray* prizes = objectsInGroup(ActorGroups::kGoldPrize);
    for (unsigned int i = 0; i < prizes->count(); ++i) {
        static_cast<QNActor*>(prizes->objectAtIndex(i))->update(dt);
    }
}

float GameSceneBase::laserGaugeAngle(int charge, int unit, int multiplier)
{
    // A unit or multiplier of 0 or less gives no full charge, and the gauge stays at its start.
    const long long full = static_cast<long long>(unit) * multiplier;
    if (full <= 0) {
        return kGaugeStart;
    }
    // Example: a full charge of 1000 and a charge of 500 give 500 × 115 / 1000 - 60 = -2.5
    // degrees; a charge of 1000 gives 55 and shows as -60.
    const float angle = static_cast<float>(charge) * kGaugeSweep / static_cast<float>(full) + kGaugeStart;
    return angle >= kGaugeWrap ? kGaugeStart : angle;
}

void GameSceneBase::updateLaserGauge()
{
    if (!m_scoreBar) {
        return;
    }
    m_scoreBar->setNeedleAngle(laserGaugeAngle(PlayerActorBase::sharedPlayerActor()->laserCharge().intValue(),
        GameSetting::sharedGameSetting()->getLaserEnergyUnit(), m_coinMultiplier));
}

void GameSceneBase::updateHud(float dt, const CCPoint& particlePoint, const CCPoint& labelPoint)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    GameSetting* settings = GameSetting::sharedGameSetting();
    const int coins = player->money().intValue();
    if (m_scoreBar) {
        // The coin button's hint shows under 21 coins and hides otherwise.
        if (coins < kCoinHintBelow) {
            m_scoreBar->showCoinButtonHint();
        } else {
            m_scoreBar->hideCoinButtonHint();
        }
        m_scoreBar->applyLowCoinGlow(coins, m_coinMultiplier);
    }
    if (coins < kMoneyLowBelow) {
        m_moneyLowState = 1;
    } else if (m_moneyLowState == 1) {
        m_moneyLowState = 2;
        AdsPort::shared().logAdEvent(kMoneyBackAdEvent);
    }
    player->update(dt);
    // The special-shell teaching steps only in normal, unpaused play.
    if (!m_paused && !m_tutorial) {
        updateSpecialShellTeaching();
    }

    // The refill clock runs only while the coins are under the cap.
    const int interval = player->getRefillInterval();
    // The refill clock runs outside the tutorial while the coins are under the cap.
    const bool refilling = !m_tutorial && player->money().intValue() < settings->getCoinCap();
    if (!refilling) {
        // The player holds the refill timer as an int carrying a float's bits, so 0.0f is stored
        // through bit_cast.
        player->setRefillTimer(std::bit_cast<int>(0.0f));
    }
    if (m_scoreBar) {
        const float timer = std::bit_cast<float>(player->getRefillTimer());
        // Example: a 30 s interval with 12.4 s run shows 17; while not refilling the full interval
        // is set, but the label is hidden.
        m_scoreBar->setRefillCountdown(refilling ? static_cast<int>(std::floor(interval - timer)) : interval);
        for (CCNode* shown : std::initializer_list<CCNode*> { m_scoreBar->getCountdownLabel(), m_scoreBar->getDownTimePanel() }) {
            if (shown) {
                shown->setVisible(refilling);
            }
        }
    }
    // The free coins just paid show their "+5"; the effect takes the mark.
    if (player->getRefilled()) {
        m_uiMgr->showCoinEffect(particlePoint, labelPoint);
    }
    if (UserInfoLayerBase* info = m_uiMgr->getUserInfo()) {
        info->refreshLevelAndExp();
    }
    updateLaserGauge();
    if (m_scoreBar) {
        m_scoreBar->setMoneyNumber(player->money().intValue());
    }
    updateSuperWeaponStorage();

    // The flag is function-local static, so the event is logged at most once per program run, not
    // once per scene.
    static bool coinsRanOut = false;
    if (!coinsRanOut && player->money().intValue() < 1) {
        coinsRanOut = true;
        AnalyticsPort::shared().logEvent("FirstCoinsEmpty", playerBands());
    }
}

void GameSceneBase::updateSuperWeaponStorage()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int useLaser = getIntegerSetting("UseLaser", 0);
    int stored = storedSuperWeapons();
    // Busy means no special weapon goes this frame; a missing weapon manager or a switch under way
    // makes it busy from the start.
    bool busy = !m_weaponManager || m_weaponManager->isSwitchingToSpecial();
    // Below full storage, or in the tutorial, the rainbow is taken away if it shows.
    if (stored < kStorageFull || m_tutorial) {
        if (m_rainbowShown) {
            getMainLayer()->removeChildByTag(kRainbowTag, true);
            m_rainbowShown = false;
        }
    } else {
        // At full storage the charge is cleared every frame, so nothing more can be stored.
        player->setLaserCharge(0);
        setIntegerSetting("OldLaserNum", 0);
        if (!m_rainbowShown) {
            showRainbow();
        }
    }
    // A unit or multiplier of 0 makes no charge full.
    const long long full
        = static_cast<long long>(GameSetting::sharedGameSetting()->getLaserEnergyUnit()) * m_coinMultiplier;
    // Unless a laser is armed from stock, the charge must reach the unit times the multiplier.
    if (useLaser != kLaserArmedFromStock && (full <= 0 || player->laserCharge().intValue() < full)) {
        busy = true;
    }
    if (!busy) {
        // A bought save with room in storage stores the charge; otherwise the special weapon goes
        // at once.
        if (getBoolSetting("k_isBuyedSupperWeaponSave", false) && stored < kStorageFull && !m_tutorial) {
            storeSuperWeapon(stored, full);
        } else {
            if (m_scoreBar) {
                m_scoreBar->buildSpecialWeaponButtons();
            }
            // Not busy means the weapon manager exists, since a null manager made busy true and
            // nothing here clears it.
            m_weaponManager->switchToSpecialWeapon(
                getIntegerSetting("CurrentSpecialWeaponSelected", kDefaultSpecialWeapon));
        }
        if (useLaser == kLaserArmedFromStock) {
            setIntegerSetting("UseLaser", kLaserRising);
        }
        // The event is logged once for each weapon stored or switched to.
        AnalyticsPort::shared().logEvent("event electric", {});
    }
    if (m_scoreBar) {
        // The count is read back from the setting, so a weapon stored above shows at once.
        m_scoreBar->setLaserNumber(getIntegerSetting("k_supperWeaponNum", 0));
    }
}

void GameSceneBase::storeSuperWeapon(int stored, long long full)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // The first-use tip and its help animation show once, when storing into an empty storage.
    if (stored == 0 && !getBoolSetting("k_OnlyOnceShow_01", false)) {
        showSuperWeaponTip(kFirstUseTips, "Super Weapon First Use Tip", getMainLayer());
        setBoolSetting("k_OnlyOnceShow_01", true);
        m_uiMgr->showHelpAnimation();
    }
    ++stored;
    setIntegerSetting("k_supperWeaponNum", stored);
    // The saved charge is the count times a full charge: two weapons at 500 each save 1000.
    setIntegerSetting("k_supperWeaponSaveNormal", static_cast<int>(stored * full));
    if (m_scoreBar) {
        m_scoreBar->setLaserNumber(stored);
    }
    // The full tip shows once, on the store that reaches kStorageFull.
    if (stored == kStorageFull && !getBoolSetting("k_OnlyOnceShow_02", false)) {
        showSuperWeaponTip(kFullTips, "Super Weapon Is Full Tip", getMainLayer());
        setBoolSetting("k_OnlyOnceShow_02", true);
        m_uiMgr->showHelpAnimation();
    }
    if (m_scoreBar && m_scoreBar->getSelectedEffect()) {
        m_scoreBar->getSelectedEffect()->setVisible(true);
    }
    // The stored charge leaves the gauge empty.
    player->setLaserCharge(0);
    setIntegerSetting("OldLaserNum", 0);
    if (stored == kStorageFull) {
        AnalyticsPort::shared().logEvent("SupperWeaponSave_Full", playerBands());
    }
}

void GameSceneBase::showRainbow()
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("caihong.plist");
    CCSprite* rainbow = CCSprite::spriteWithSpriteFrameName("caihong_1.png");
    if (!rainbow) {
        report("the full-storage rainbow's frames (caihong.plist) are missing; it is not shown");
        // Missing frames still mark the rainbow as shown, so it is not tried again each frame.
        m_rainbowShown = true;
        return;
    }
    // Frames 1 to 5 at 0.15 s each make a 0.75 s loop.
    CCArray* shown = numberedFrames("caihong_%d.png", 1, 5);
    rainbow->runAction(
        CCRepeatForever::create(CCAnimate::create(CCAnimation::animationWithSpriteFrames(shown, 0.15f))));
    rainbow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    rainbow->setPosition(isPad() ? CCPoint(503, 96) : CCPoint(240, 48));
    getMainLayer()->addChild(rainbow, 1, kRainbowTag);
    m_rainbowShown = true;
}

void GameSceneBase::showTeachingTip(const char* key, int tag, float staySeconds)
{
    const bool pad = isPad();
    CTipBase* tip = CTipBase::createWithText(
        pad ? 200.0f : 150.0f, ShellPort::shared().getLocalizedString(key).c_str(), pad ? 20.0f : 12.0f);
    if (!tip || !m_hudLayer) {
        return;
    }
    // The tip is placed from the shell button's origin the HUD port gives.
    const CCPoint button = HudPort::shared().shellTipOrigin();
    const CCSize size = tip->getContentSize();
    const float height = size.height;
    // The shell button stands by the left edge: the tip moves right until
    // all of it is on the screen.
    const CCRect visible = VisibleRect::getVisibleRect();
    const float half = size.width / 2;
    // The upper bound is raised to the lower one when the screen is narrower than the tip, since
    // std::clamp needs them in order. Example: a 200-point tip on a 1024-point screen keeps its
    // centre from 104 to 920, so a button at 20 puts it at 104, not 50.
    const float x = std::clamp(button.x + (pad ? 30 : 17), visible.getMinX() + half + kTipMargin,
        std::max(visible.getMinX() + half + kTipMargin, visible.getMaxX() - half - kTipMargin));
    tip->setAnchorPoint(CCPoint(0.5f, 0));
    // The tip starts its own height under where it ends, rises in 1 s, stays, sinks back in 1 s
    // and then removes itself.
    tip->setPosition(CCPoint(x, button.y + (pad ? 32 : 16) - height));
    tip->runAction(CCSequence::create(
        CCEaseIn::create(CCMoveBy::create(kTipRiseSeconds, CCPoint(0, height)), 1.0f),
        CCDelayTime::create(staySeconds),
        CCEaseOut::create(CCMoveBy::create(kTipRiseSeconds, CCPoint(0, -height)), 1.0f), removeWhenDone(),
        nullptr));
    m_hudLayer->addChild(tip, kTeachingTipZ, tag);
}

void GameSceneBase::removeTeachingTip(int tag)
{
    // A missing layer or tag leaves nothing to remove.
    CCNode* tip = m_hudLayer ? m_hudLayer->getChildByTag(tag) : nullptr;
    if (!tip) {
        return;
    }
    // Its actions are stopped first, so the rise, the stay and the later self-removal do not go
    // on.
    tip->stopAllActions();
    tip->removeAllChildrenWithCleanup(true);
    tip->removeFromParentAndCleanup(true);
}

void GameSceneBase::showEnhancedShellTip()
{
    // The enhanced-shell tip has no tag, so it only goes at the end of its own stay.
    showTeachingTip("Enhanced shells is able to greatly increasing fish catching.", kUntaggedTip, kEnhancedTipStay);
}

void GameSceneBase::updateSpecialShellTeaching()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // Each call moves the teaching at most one step; steps 2, 8, 11, 14 and 15 wait for their
    // condition.
    const int step = player->getSpecialCannonTeaching();
    const int shots = player->getToxicFogShootNum();
    int next = step;
    switch (step) {
    case 0:
        // Step 0 means no teaching, and it goes straight to done.
        next = kTeachingDone;
        break;
    case 1:
        player->addToxicFog(kTeachingShells);
        next = 2;
        break;
    case 2:
        // The step waits until the player has a shell, then points a finger at the shell button.
        if (player->toxicFogShells().intValue() >= 1) {
            // A finger on the special-shell button until the chooser opens.
            if (m_hudSubLayer) {
                m_hudSubLayer->removeAllChildrenWithCleanup(true);
                createFingerHint(m_hudSubLayer,
                    m_hudSubLayer->convertToNodeSpace(HudPort::shared().shellTipOrigin()), kTeachingHintZ);
            }
            next = 3;
        }
        break;
    case 6:
        if (m_hudSubLayer) {
            m_hudSubLayer->removeAllChildrenWithCleanup(true);
        }
        showTeachingTip("Confusion Shells already equipped", 6, kTeachingTipStay);
        next = 7;
        break;
    case 8:
        // After two shells shot the step-6 tip is taken away.
        if (shots >= 2) {
            removeTeachingTip(6);
            next = 9;
        }
        break;
    case 9:
        showTeachingTip("slower fish to earn big bucks!", 9, kTeachingTipStay);
        next = 10;
        break;
    case 11:
        // After four shells shot the step-9 tip is taken away.
        if (shots >= 4) {
            removeTeachingTip(9);
            next = 12;
        }
        break;
    case 12:
        showTeachingTip("Using Special Shells requires special ammunition.", 12, kTeachingTipStay);
        next = 13;
        break;
    case 7:
    case 10:
    case 13:
        // Steps 7, 10 and 13 pass on one frame after their tip shows.
        next = step + 1;
        break;
    case 14:
        // More than four shots, or none, counts this scene start and moves to step 15.
        if (shots > 4 || shots == 0) {
            m_startCount = CountLimits::added(getIntegerSetting("KStartSceneCount", 0), 1);
            setIntegerSetting("KStartSceneCount", m_startCount);
            next = 15;
        }
        break;
    case 15:
        // A start count of 2 or more gives the strengthening shells and opens the dialog; under 2
        // the step waits for a later scene.
        if (m_startCount >= 2) {
            player->addStrengthen(kTeachingShells);
            openTeachingDialog();
            next = kTeachingDone;
        }
        break;
    default:
        // 3 to 5 move on with the shell equip; above 15 it is over.
        break;
    }
    // The player is only written when the step changes.
    if (next != step) {
        player->setSpecialCannonTeaching(next);
    }
}

void GameSceneBase::openTeachingDialog()
{
    if (!m_hudLayer) {
        return;
    }
    // The dialog is autoreleased, so one whose set-up fails goes away without being added.
    auto* dialog = new TutorialConfirmLayer(1);
    dialog->autorelease();
    const std::string title = PlaySessionServices::shared().resolveResourceName("font_teach_03.png");
    if (!dialog->initDialog(0, ShellPort::shared().getLocalizedString("Obtain Special Shells from Prize Draws").c_str(),
            "ui_teach_002.png", "ui_button_box03_01.png", "ui_button_box03_02.png", title.c_str(), nullptr, this,
            callfunc_selector(GameSceneBase::onSpecialShellDialogClosed), nullptr, nullptr)) {
        return;
    }
    // Kept as a plain pointer: the HUD layer holds the dialog, and cleanupScene nulls the pointer.
    m_teachingDialog = dialog;
    m_hudLayer->addChild(dialog, kTeachingDialogZ);
    dialog->show();
}

void GameSceneBase::onSpecialShellDialogClosed()
{
    if (m_teachingDialog) {
        m_teachingDialog->dismiss();
        m_teachingDialog = nullptr;
    }
    const CCPoint button = HudPort::shared().shellTipOrigin();
    const bool pad = isPad();
    if (CCSprite* shells = m_hudLayer ? CCSprite::spriteWithFile("weapon_qianghua.png") : nullptr) {
        shells->setPosition(VisibleRect::center());
        shells->setOpacity(0);
        // The shell picture fades in for 0.5 s while rising 10 points on a tablet or 5 on a phone,
        // flies to the shell button in 1 s and removes itself.
        shells->runAction(CCSequence::create(
            CCSpawn::create(CCFadeIn::create(0.5f), CCMoveBy::create(0.5f, CCPoint(0, pad ? 10 : 5)), nullptr),
            CCMoveTo::create(1.0f, button), removeWhenDone(), nullptr));
        m_hudLayer->addChild(shells, kShellFlightZ);
    }
    CCArray* frames = CCArray::create();
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "circle_000%d.png", i);
        // Frames not in the cache are skipped, so the circle plays with the ones found.
        if (CCSprite* frame = CCSprite::spriteWithSpriteFrameName(name)) {
            frame->setAnchorPoint(CCPoint(0.5f, 0.5f));
            frames->addObject(frame);
        }
    }
    if (m_hudLayer) {
        auto* circle = new CSpriteAnimationLayer(frames, 0.08f);
        circle->autorelease();
        circle->initWithValue(3);
        circle->setPosition(button);
        m_hudLayer->addChild(circle, kShellCircleZ);
    }
    // Closing the dialog always ends the teaching.
    PlayerActorBase::sharedPlayerActor()->setSpecialCannonTeaching(kTeachingDone);
}

void GameSceneBase::changePause(bool paused)
{
    // Only a change is stored and told to the shell.
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    // What lies over play (the shell's ad carousel) follows the pause as it
    // changes, rather than looking each frame.
    ShellPort::shared().playPauseChanged(this, paused);
}

void GameSceneBase::setPauseFlag(bool paused)
{
    if (m_lowerHudLayer) {
        // The lower HUD layer shows or hides on every call, even when the pause does not change.
        m_lowerHudLayer->setVisible(!paused);
    }
    changePause(paused);
}

void GameSceneBase::clearPauseFlag()
{
    // Unpaused, the lower HUD layer is left as it is.
    if (m_paused) {
        setPauseFlag(false);
    }
}

void GameSceneBase::pauseGameWithMenu(const CCPoint& point)
{
    // The tutorial, a notice, leaving or an earlier pause keep the menu from opening.
    if (m_paused || m_leaving || m_tutorial || m_noticeOpen) {
        return;
    }
    changePause(true);
    if (m_scoreBar) {
        m_scoreBar->rotateMenuButtons(false);
    }
    if (m_weaponManager) {
        m_weaponManager->setLevelButtonsEnabled(false);
    }
    playEffect("sound_GamePause.mp3");
    // showPauseMenu reports whether the menu is up; on failure each step above is undone in turn.
    if (!m_uiMgr->showPauseMenu(point)) {
        // Without its menu nothing could resume the game: the pause is
        // undone.
        changePause(false);
        if (m_scoreBar) {
            m_scoreBar->rotateMenuButtons(true);
        }
        if (m_weaponManager) {
            m_weaponManager->setLevelButtonsEnabled(true);
        }
    }
}

void GameSceneBase::pauseForOverlay(const CCPoint& point)
{
    // Pauses without a menu, behind a blurred background; resumeGame undoes it.
    if (m_paused || m_leaving) {
        return;
    }
    changePause(true);
    if (m_weaponManager) {
        m_weaponManager->setLevelButtonsEnabled(false);
    }
    playEffect("bgm_button.aif");
    m_uiMgr->showBlurredBackground(point);
}

void GameSceneBase::resumeGame()
{
    changePause(false);
    if (m_weaponManager) {
        m_weaponManager->setLevelButtonsEnabled(true);
    }
    if (m_pauseOverlay) {
        // The overlay fades for 0.8 s and removes itself; the scene lets go of it at once, so a
        // new overlay can be set while it fades.
        m_pauseOverlay->runAction(CCSequence::create(CCFadeOut::create(0.8f), removeWhenDone(), nullptr));
        setPauseOverlay(nullptr);
    }
}

void GameSceneBase::closePauseMenu()
{
    resumeGame();
    // The menu goes after the game resumes.
    if (CCScene* root = getCCScene()) {
        root->removeChildByTag(kPauseMenuTag, true);
    }
    // A daily board offered while the menu was up (the return to the
    // foreground offers one) waits for play to take input again.
    showPendingBoard();
    // The pause menu's frames are dropped once the menu is gone.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("UI_GamePauseLayer.plist");
    if (WeaponBase* weapon = m_weaponManager ? m_weaponManager->getCurrentWeapon() : nullptr) {
        CCDirector* director = CCDirector::sharedDirector();
        // The current weapon's timers and actions resume with play.
        director->getScheduler()->resumeTarget(weapon);
        director->getActionManager()->resumeTarget(weapon);
    }
}

void GameSceneBase::turnScoreBarMenu(bool back)
{
    if (m_scoreBar) {
        m_scoreBar->rotateMenuButtons(back);
    }
}

void GameSceneBase::hideGameControls()
{
    // Only cannons up to level 7 lose their level buttons here; showGameControls enables them
    // again for every cannon.
    if (m_weaponManager && m_weaponManager->getCannonLevel() <= kLastAffordableCannon) {
        m_weaponManager->setLevelButtonsEnabled(false);
    }
    // With this false, the next touch on the field only brings the controls back.
    m_controlsShown = false;
    setGameControlsVisible(false);
}

void GameSceneBase::showGameControls()
{
    if (m_weaponManager) {
        m_weaponManager->setLevelButtonsEnabled(true);
    }
    m_controlsShown = true;
    setGameControlsVisible(true);
}

void GameSceneBase::setGameControlsVisible(bool visible)
{
    if (m_hudLayer) {
        m_hudLayer->setVisible(visible);
    }
    if (UserInfoLayerBase* info = m_uiMgr ? m_uiMgr->getUserInfo() : nullptr) {
        info->setVisible(visible);
    }
    if (m_weaponManager) {
        m_weaponManager->setWeaponVisible(visible);
    }
}

void GameSceneBase::hideControlsForShop()
{
    // Paused, the shop leaves the controls as they are.
    if (m_paused) {
        return;
    }
    playEffect("bgm_button.aif");
    hideGameControls();
}

void GameSceneBase::addOptionsLayer(CCNode* layer)
{
    // Nothing is added without a layer or a root.
    if (layer && getCCScene()) {
        getCCScene()->addChild(layer, kOverlayLayerZ);
    }
}

void GameSceneBase::addStageSelectLayer(CCNode* layer) { addOptionsLayer(layer); }

void GameSceneBase::addNoticeButton(int available, const CCPoint& point)
{
    // Only an availability of 1 shows the button.
    if (available != 1) {
        return;
    }
    CCSprite* normal = CCSprite::spriteWithFile("btn_gonggao_01.png");
    CCSprite* selected = CCSprite::spriteWithFile("btn_gonggao_02.png");
    CCMenuItemSprite* item = normal
        ? CCMenuItemSprite::create(normal, selected, this, menu_selector(GameSceneBase::onNoticeButton))
        : nullptr;
    if (!item) {
        report("the notice button's pictures (btn_gonggao_01.png) are missing; it is not shown");
        return;
    }
    item->setPosition(point);
    CCMenu* menu = CCMenu::createWithItem(item);
    // The menu sits at the origin, so the item's point is in the main layer's space.
    menu->setPosition(CCPointZero);
    // A button already shown is replaced rather than stacked.
    if (m_noticeButton) {
        m_noticeButton->removeFromParentAndCleanup(true);
    }
    // Not retained: the main layer holds the menu, and cleanupScene nulls the pointer.
    m_noticeButton = menu;
    getMainLayer()->addChild(menu, kNoticeButtonZ);
}

void GameSceneBase::onNoticeButton(CCObject*)
{
    // Without a shown button, or while paused, in the tutorial or with a notice open, nothing
    // opens.
    if (m_noticeOpen || m_paused || m_tutorial || !m_noticeButton) {
        return;
    }
    // Blinking stops and the button is left fully opaque.
    m_noticeButton->stopAllActions();
    m_noticeButton->setOpacity(255);
    // The flag keeps touches and the pause menu off until onNoticeClosed clears it.
    m_noticeOpen = true;
    auto* notice = new GameNoticeLayer();
    notice->initNoticeBoard();
    notice->release();
}

void GameSceneBase::blinkNoticeButton()
{
    // The button blinks only when the notice's version is newer than the last one looked at.
    if (!m_noticeButton || getIntegerSetting("NOTICE_VERSION", 0) <= getIntegerSetting("LOOK_VERSION", 0)) {
        return;
    }
    // A 0.5 s fade in and 0.5 s fade out, repeated until the notice opens.
    m_noticeButton->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::create(CCFadeIn::create(0.5f), CCFadeOut::create(0.5f), nullptr))));
}

void GameSceneBase::onNoticeClosed()
{
    m_noticeOpen = false;
    if (m_noticeButton) {
        // The button stays hidden after the notice is closed.
        m_noticeButton->setVisible(false);
    }
}

void GameSceneBase::onSnapshotButton(CCObject*)
{
    CCScene* root = getCCScene();
    // A notice, a pause, a snapshot under way or a share panel already shown blocks a new
    // snapshot.
    if (m_noticeOpen || m_paused || m_snapshotUnderWay || (root && root->getChildByTag(kSharePanelTag))) {
        return;
    }
    // The flag stays set until onSnapshotClosed, so repeated taps take one snapshot.
    m_snapshotUnderWay = true;
    m_uiMgr->takeSnapshot();
}

void GameSceneBase::onSnapshotClosed()
{
    m_snapshotUnderWay = false;
    m_uiMgr->showShareImage();
}

bool GameSceneBase::grabScreenRect(CCImage* image, int x, int y, int width, int height)
{
    // Coordinates and sizes are in pixels of the frame buffer, with y from the bottom.
    const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
    const int frameWidth = static_cast<int>(size.width);
    const int frameHeight = static_cast<int>(size.height);
    // A width and height both 0 read up to the frame's top-right corner; only one of them 0 is
    // refused.
    if (!image || x < 0 || y < 0 || width < 0 || height < 0 || x >= frameWidth || y >= frameHeight
        || (width == 0) != (height == 0)) {
        return false;
    }
    if (width == 0) {
        width = frameWidth - x;
        height = frameHeight - y;
    }
    // The rectangle is clipped to the frame: on a 1024-pixel-wide frame, x 1000 with width 100
    // reads 24 pixels.
    width = std::min(width, frameWidth - x);
    height = std::min(height, frameHeight - y);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> read(row * height);
    std::vector<unsigned char> flipped(row * height);
    // Rows are packed with no padding, so each is exactly width times 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    // GL reads from the bottom row up; the copy reverses the rows so the image's first row is the
    // top.
    for (int i = 0; i < height; ++i) {
        std::copy_n(&read[row * (height - 1 - i)], row, &flipped[row * i]);
    }
    return image->initWithImageData(flipped.data(), static_cast<int>(flipped.size()), CCImage::kFmtRawData, width,
        height, 8);
}

void GameSceneBase::showBigCatchBanner(const CCPoint&)
{
    // Only one banner shows at a time; releaseChestDrops clears the flag.
    if (m_bannerShowing) {
        return;
    }
    playEffect("bgm_coin_03.mp3");
    m_bannerShowing = true;
    // The banner shows the last catch's credited coins, capped as in addCatchCoins.
    m_uiMgr->showBigCatchBanner(m_lastCatchCoins);
}

// Drops wait here until releaseChestDrops, after the banner.
void GameSceneBase::queueChestDrop(const CCPoint& point) { m_chestDrops.push_back(point); }

void GameSceneBase::releaseChestDrops()
{
    m_bannerShowing = false;
    CCScene* root = getCCScene();
    if (root) {
        root->removeChildByTag(kStoreBusyTag, true);
    }
    if (m_bannerNode) {
        m_bannerNode->removeAllChildrenWithCleanup(true);
    }
    if (root) {
        root->removeChildByTag(kChestRoundLeftoverTag, true);
    }
    // Chests come out in the reverse of the order they were queued; an empty pool stops the rest,
    // and the list is cleared either way.
    for (auto point = m_chestDrops.rbegin(); point != m_chestDrops.rend(); ++point) {
        auto* chest = dynamic_cast<BaseActorBase*>(takeActorFromPool("ChestActor"));
        if (!chest) {
            break;
        }
        chest->activate();
        chest->setZ(kChestDropZ);
        chest->setPosition(*point);
        chest->setAnimationIndex(kChestDropAnimation);
        if (chest->getSprite()) {
            chest->getSprite()->setVisible(true);
        }
        // A chest comes out of its pool hidden.
        if (CCNode* node = chest->getNode()) {
            node->setVisible(true);
        }
        addObject(chest);
    }
    m_chestDrops.clear();
}

void GameSceneBase::launchStarfishFan()
{
    // The fan is centred on the bottom middle of the visible screen.
    const CCPoint bottom = VisibleRect::bottom();
    for (float degrees : kStarfishFanAngles) {
        auto* star = dynamic_cast<StarfishBase*>(takeActorFromPool("Starfish"));
        if (!star) {
            report("no starfish left in the pool for the fan");
            break;
        }
        // Each starfish is worth the stage's coin multiplier.
        star->setValue(getStageCoinMultiplier());
        star->setZ(kStarfishZ);
        // Example: 30 degrees puts the start 100 points right of the bottom middle and 50 + 173.2
        // points above it.
        const float radians = degrees * static_cast<float>(M_PI) / 180;
        star->setStartPosition(CCPoint(bottom.x + kStarfishFanRadius * std::sin(radians),
            bottom.y + kStarfishFanBaseHeight + kStarfishFanRadius * std::cos(radians)));
        star->activate();
        addObject(star);
        // After activation the starfish is placed at the top-right corner; its start position was
        // set apart from this.
        star->setPosition(VisibleRect::rightTop());
    }
    // One clear-up after 15 s; an empty pool still schedules it.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(GameSceneBase::clearStrayStarfish), this, kStrayStarfishSeconds, false);
}

void GameSceneBase::clearStrayStarfish(float /*dt*/)
{
    // The selector unschedules itself, so the clear-up runs once for each fan.
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameSceneBase::clearStrayStarfish), this);
    // A caught starfish still pays its prize and goes back by itself.
    CCArray* group = objectsInGroup(ActorGroups::kStarfish);
    for (unsigned int i = 0; group && i < group->count(); ++i) {
        auto* star = dynamic_cast<StarfishBase*>(group->objectAtIndex(i));
        if (star && star->isAlive() && !star->isCaught()) {
            star->deactivate();
        }
    }
}

void GameSceneBase::celebrationTick(float dt)
{
    m_celebrationClock += dt;
    // Past 5 s the tick unschedules itself, but it still makes nets this last time.
    if (m_celebrationClock > kCelebrationSeconds) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(GameSceneBase::celebrationTick), this);
    }
    const CCSize visible = VisibleRect::getVisibleRect().size;
    // At least 1, so the modulo below never divides by 0.
    const int width = std::max(1, static_cast<int>(visible.width));
    const int height = std::max(1, static_cast<int>(visible.height));
    CreateGameObject* factory = CreateGameObject::sharedCreateGameObject();
    for (int made = 0; made < 1 + GameRandom::next() % 3; ++made) {
        const CCPoint at(static_cast<float>(GameRandom::next() % width), static_cast<float>(GameRandom::next() % height));
        FishNetActorBase* net
            = factory->createFishNet(at, 1 + GameRandom::next() % 6, 0, kCelebrationNetSeat, true, false);
        if (!net) {
            continue;
        }
        net->setNetKind(kCelebrationNetKind);
        if (CCParticleSystem* particle = factory->createNetParticle(net)) {
            particle->setPosition(at);
            net->setParticle(particle);
            if (m_lowerHudLayer) {
                // Particles go to the lower HUD layer, tagged by their index within the tick.
                m_lowerHudLayer->addChild(particle, CreateGameObject::kNetParticleZ, kCelebrationParticleTag + made);
            }
        }
        // A net the factory could not make is skipped; every net made is added to the scene.
        addObject(net);
    }
}

void GameSceneBase::shakeForStorm()
{
    // The backdrop pulses while the camera shakes.
    if (GameBackgroundLayer* background = m_uiMgr->getBackground()) {
        background->pulse();
    }
    CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
    camera->startShake(3, 0.02f, 1.3f);
    // The shake's owner is set to this scene.
    camera->setOwner(this);
}

void GameSceneBase::switchToSpecialWeapon(int kind)
{
    if (m_weaponManager) {
        m_weaponManager->switchToSpecialWeapon(kind);
    }
}

void GameSceneBase::reloadPreferences()
{
    GamePreference* preferences = GamePreference::sharedGamePreference();
    // Loads the saved preferences, marks that save data exists and writes them back.
    preferences->load();
    preferences->setHaveSaveData(true);
    preferences->save();
}

void GameSceneBase::onAchievementPopupDone(CCNode* node)
{
    // The count of cards shown goes down, so the next card stands higher.
    --m_achievementPopups;
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
}

void GameSceneBase::showChestOpenEffect(const CCPoint& point)
{
    CCParticleSystemQuad* particle = CCParticleSystemQuad::particleWithFile(
        PlaySessionServices::shared().resolveResourceName("kaibaoxiang01.plist").c_str());
    // Without the particle file or a root nothing shows.
    if (!particle || !getCCScene()) {
        return;
    }
    particle->setPosition(point);
    // Tagged, so removeChestOpenEffect can take it away.
    getCCScene()->addChild(particle, kChestOpenEffectZ, kChestOpenEffectTag);
}

void GameSceneBase::removeChestOpenEffect()
{
    if (getCCScene()) {
        getCCScene()->removeChildByTag(kChestOpenEffectTag, true);
    }
}

// The round-end tip comes from the UI manager.
void GameSceneBase::showRoundEndTip() { m_uiMgr->showTip(); }
