#include "game/scenes/GameScene.h"

#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "game/effects/CameraAnimation.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/GameSetting.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

// The HUD step's points where the coin effect flies.
const CCPoint kFirstCoinEffectPoint(383, 6);
const CCPoint kSecondCoinEffectPoint(383, 10);

// A button of two pictures on the score bar's place for it, or null
// (reported) when its pictures are missing.
CCMenuItemSprite* barButton(const char* normalImage, const char* selectedImage, CCObject* target,
    SEL_MenuHandler action, const CCPoint& place)
{
    CCSprite* normal = CCSprite::spriteWithFile(normalImage);
    CCSprite* selected = CCSprite::spriteWithFile(selectedImage);
    CCMenuItemSprite* item = normal ? CCMenuItemSprite::create(normal, selected, target, action) : nullptr;
    if (!item) {
        report("the button picture %s is missing; the button is not shown", normalImage);
        return nullptr;
    }
    item->setPosition(place);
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
    // The music panel that a touch only closes comes with the music panel.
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
    auto place = [bar](ScoreBarLayer::Member member) {
        CCNode* node = bar->member(member);
        return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : CCPointZero;
    };
    CCMenu* menu = CCMenu::createWithArray(nullptr);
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
    addNoticeButton(OnlinePort::shared().isNetworkAvailable() ? 1 : 0, place(ScoreBarLayer::kButtonItem2));
}

void GameScene::pauseGame() { pauseGameWithMenu(VisibleRect::center()); }
