/*
 * Drives the single-player game scene's frame and its screen pieces. update does nothing while the
 * scene is leaving or paused; otherwise it moves the HUD and, in the tutorial, runs the fire queue
 * and session controllers and returns before the camera animation, which advances only outside the
 * tutorial. A touch first puts away an open music panel. The buttons are placed where the score
 * bar's members stand, and achievement cards stack downward by the number already showing and run
 * a fixed grow, wait and shrink sequence.
 */
#include "game/scenes/GameScene.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "framework/PlaySessionServices.h"
#include "game/effects/CameraAnimation.h"
#include "game/ports/OnlinePort.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/GameSetting.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

// The HUD step's points where the coin effect flies.
const CCPoint kFirstCoinEffectPoint(383, 6);
const CCPoint kSecondCoinEffectPoint(383, 10);
// The level-up panel: how far under the centre, and its rise and stay.
constexpr float kLevelUpDrop = 25;
// Used for both the rise and the stay of the level-up panel.
constexpr float kLevelUpSeconds = 1.2f;
// An achievement card comes in at this scale and stays this long.
constexpr float kAchievementCardScale = 0.4f;
constexpr float kAchievementCardSeconds = 5.0f;
constexpr float kChestOpenEffectRise = 100;
constexpr float kCelebrationInterval = 0.2f;

// A button of two pictures on the score bar's place for it, or null
// (reported) when its pictures are missing.
CCMenuItemSprite* barButton(const char* normalImage, const char* selectedImage, CCObject* target,
    SEL_MenuHandler action, const CCPoint& place)
{
    CCSprite* normal = CCSprite::spriteWithFile(normalImage);
    CCSprite* selected = CCSprite::spriteWithFile(selectedImage);
    // A missing normal picture gives no button; a missing selected picture is passed on as null.
    CCMenuItemSprite* item = normal ? CCMenuItemSprite::create(normal, selected, target, action) : nullptr;
    if (!item) {
        report("the button picture %s is missing; the button is not shown", normalImage);
        return nullptr;
    }
    item->setPosition(place);
    // A global setting for textures created afterwards, not for the two pictures just loaded.
    CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA8888);
    return item;
}

} // namespace

GameScene::GameScene() { setLastAimPoint(CCPointZero); }

void GameScene::update(float dt)
{
    if (isLeaving() || isPaused()) {
        return;
    }
    updateHud(dt, kFirstCoinEffectPoint, kSecondCoinEffectPoint);
    if (isTutorial()) {
        CCScene* root = getCCScene();
        // The store-busy node is kept only while the shop is busy and the node is on the root.
        const bool keepStoreBusyNode
            = GameSetting::sharedGameSetting()->isShopBusy() && root && root->getChildByTag(kStoreBusyTag);
        updateFireQueue(dt, keepStoreBusyNode);
        updateSessionControllers(dt);
        return;
    }
    updateSessionControllers(dt);
    CameraAnimation::sharedCameraAnimation()->update(dt);
}

void GameScene::controlBegan(QNControl* control, const CCPoint& point) { onTouchBeganInGame(control, point); }

void GameScene::onTouchBeganInGame(QNControl* sender, const CCPoint& point)
{
    // A touch on the field while the music panel is out only puts it away.
    MusicManagerLayerBred* music = MusicManagerLayerBred::existingShared();
    if (music && music->isPanelShown()) {
        music->hidePanel();
        return;
    }
    onTouchBegan(sender, point, kMinimumTouchY);
}

void GameScene::createWeaponManager()
{
    const CCPoint bottom = VisibleRect::bottom();
    setWeaponManager(WeaponManager::create(CCPoint(bottom.x + kWeaponOffsetX, bottom.y + kWeaponOffsetY), 0, this));
}

void GameScene::buildButtons()
{
    // The snapshot flag was cleared by the entry; the buttons stand where
    // the score bar's layout has places for them.
    ScoreBarLayer* bar = getScoreBar();
    if (!bar) {
        return;
    }
    // A member's position is converted from its parent's space to world space; a member that is
    // missing or has no parent gives the origin.
    auto place = [bar](ScoreBarLayer::Member member) {
        CCNode* node = bar->member(member);
        return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : CCPointZero;
    };
    CCMenu* menu = CCMenu::createWithArray(nullptr);
    // With the menu at the origin, the items' world positions are used as they are.
    menu->setPosition(CCPointZero);
    if (CCMenuItemSprite* music = barButton("ui_button_music_1.png", "ui_button_music_2.png", bar,
            menu_selector(ScoreBarLayer::onMusicButton), place(ScoreBarLayer::kButtonItem))) {
        menu->addChild(music);
    }
    if (CCMenuItemSprite* snapshot = barButton("button_other_001.png", "button_other_002.png", this,
            menu_selector(GameSceneBase::onSnapshotButton), place(ScoreBarLayer::kButtonItem1))) {
        menu->addChild(snapshot);
    }
    setButtonMenu(menu);
    getHudLayer()->addChild(menu, kButtonMenuZ);
    // The notice button is given 1 when the network is reachable and 0 otherwise.
    addNoticeButton(OnlinePort::shared().isNetworkAvailable() ? 1 : 0, place(ScoreBarLayer::kButtonItem2));
}

void GameScene::pauseGame() { pauseGameWithMenu(VisibleRect::center()); }

void GameScene::showLevelUpPrompt()
{
    const CCPoint centre = VisibleRect::center();
    showLevelUpPromptAt(CCPoint(centre.x, centre.y - kLevelUpDrop), kLevelUpSeconds, kLevelUpSeconds);
}

void GameScene::playGetAchievement(int index)
{
    // An index outside 0 to kLastAchievement does nothing, not even the sound.
    if (!CCAssert(index >= 0 && index <= GameSceneUIMgr::kLastAchievement, "no such achievement")) {
        return;
    }
    // The sound plays before the card is built, so a card that cannot be built still leaves the
    // sound played.
    PlaySessionServices::shared().playSoundEffect("sound_Achievement.mp3");
    CCNode* card = getUIMgr()->buildAchievementCard(index);
    CCScene* root = getCCScene();
    if (!card || !root) {
        return;
    }
    const CCPoint centre = VisibleRect::center();
    card->setScale(kAchievementCardScale);
    const CCRect visible = VisibleRect::getVisibleRect();
    // Each card already showing lowers the next by one step; the result is a height on a screen
    // kAchievementScreenHeight tall, scaled below to the visible height.
    const float height = kAchievementCardTop - kAchievementCardStep * getAchievementPopups();
    card->setPosition(CCPoint(centre.x, visible.origin.y + visible.size.height * height / kAchievementScreenHeight));
    root->addChild(card, kAchievementCardZ, kAchievementCardTag);
    // The card grows from 0.4 to full size while fading in over 0.2 s, starts the chest effect,
    // waits 5 s, then shrinks to 0.1 and fades out over 0.6 s while moving to 28 points under the
    // top, removes the effect and reports itself done.
    card->runAction(CCSequence::create(
        CCSpawn::createWithTwoActions(CCScaleTo::create(0.2f, 1.0f), CCFadeIn::create(0.2f)),
        CCCallFunc::create(this, callfunc_selector(GameScene::showChestOpenEffectAtCentre)),
        CCDelayTime::create(kAchievementCardSeconds),
        CCSpawn::create(CCScaleTo::create(0.3f, 0.1f), CCFadeOut::create(0.6f),
            CCMoveTo::create(0.6f, CCPoint(centre.x, VisibleRect::top().y - 28)), nullptr),
        CCCallFunc::create(this, callfunc_selector(GameSceneBase::removeChestOpenEffect)),
        CCCallFuncN::create(this, callfuncN_selector(GameSceneBase::onAchievementPopupDone)), nullptr));
    // Counted after the card is placed, so the next card goes one step lower.
    setAchievementPopups(getAchievementPopups() + 1);
}

void GameScene::showChestOpenEffectAtCentre()
{
    const CCPoint centre = VisibleRect::center();
    showChestOpenEffect(CCPoint(centre.x, centre.y + kChestOpenEffectRise));
}

void GameScene::startCelebration()
{
    // celebrationTick repeats every 0.2 s, not once; the celebration clock starts from 0.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(GameSceneBase::celebrationTick), this, kCelebrationInterval, false);
    setCelebrationClock(0);
}
