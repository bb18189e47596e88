/*
 * Shows the stages as a row of panels, one screen width apart inside a map layer, where the
 * 0-based current stage decides which panel is in view. Arrows, swipes and scrollToStage change
 * that index, and moveMapToCurrentStage animates the map and then refreshes the arrows.
 * canEnterStage gives each panel either an enter button or an unlock button. Unlocking opens an
 * UnLockStageLayer and then pays in gems or coins through confirmation alerts, handled in
 * alertViewClickedButtonAtIndex, or goes to the store. sharedStageSelectLayer returns the most
 * recently constructed layer, and the layer retains its unlock dialog and pause menu through their
 * setters.
 */
#include "game/ui/StageSelectLayerBase.h"

#include <charconv>
#include <array>
#include <cstdio>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/effects/CCMergerPictures.h"
#include "game/effects/SpriteOverlay.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/scenes/MainMenuSceneBase.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/PanelActions.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/StartMenuLayerBase.h"
#include "game/ui/HelpStageSelLayer.h"
#include "game/ui/UnLockStageLayer.h"

using namespace engine2d;

namespace {

constexpr const char* kTextFrames = "UI_ChooseSceneText.plist";
constexpr const char* kHintFont = "Arial Rounded MT Bold";

// Set by each constructor and cleared only by that same layer's destructor, so a later layer's
// pointer survives an earlier layer's destruction.
StageSelectLayerBase* g_shared = nullptr;

std::string localizedText(const char* key) { return ShellPort::shared().getLocalizedString(key); }

float stageWidth() { return VisibleRect::getVisibleRect().size.width; }

// The text is exactly a whole number.
bool parseWhole(const std::string& text, int& value)
{
    // The whole text must be consumed: "1" passes, while "1a" and "" fail.
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

void addParticles(CCNode* parent, const char* plist, const CCPoint& at)
{
    // A particle file that fails to load is skipped.
    if (CCParticleSystemQuad* particles = CCParticleSystemQuad::particleWithFile(plist)) {
        particles->setPosition(at);
        parent->addChild(particles);
    }
}

CCMenuItemSprite* frameItem(const char* normal, const char* selected, CCObject* target, SEL_MenuHandler handler)
{
    CCSprite* up = CCSprite::spriteWithSpriteFrameName(normal);
    CCSprite* down = CCSprite::spriteWithSpriteFrameName(selected);
    // Returns null unless both frames exist.
    return up && down ? CCMenuItemSprite::create(up, down, target, handler) : nullptr;
}

} // namespace

StageSelectLayerBase::StageSelectLayerBase() { g_shared = this; }

StageSelectLayerBase::~StageSelectLayerBase()
{
    if (g_shared == this) {
        g_shared = nullptr;
    }
    // Passing null through the setters drops the references this layer holds.
    setUnlockDialog(nullptr);
    setPauseMenu(nullptr);
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    // Removes the text frames added in init, using the same resolved name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(resolvedName(kTextFrames).c_str());
}

StageSelectLayerBase* StageSelectLayerBase::sharedStageSelectLayer() { return g_shared; }

void StageSelectLayerBase::setPauseMenu(CCNode* menu)
{
    // Retaining the new menu before releasing the old one keeps it alive when the same menu is set
    // again.
    if (menu) {
        menu->retain();
    }
    if (m_pauseMenu) {
        m_pauseMenu->release();
    }
    m_pauseMenu = menu;
}

bool StageSelectLayerBase::canEnterStage(int stage)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (!player) {
        // Without a player, only stage 1 is open.
        return stage == 1;
    }
    if (player->getLevel() >= kOpenAllLevel) {
        return true;
    }
    CCArray* stages = player->getStageArray();
    // stage is 1-based and reads entry stage - 1, and a stage outside the array is closed.
    if (!stages || stage < 1 || static_cast<unsigned int>(stage) > stages->count()) {
        return false;
    }
    auto* entry = dynamic_cast<CCString*>(stages->objectAtIndex(static_cast<unsigned int>(stage - 1)));
    int value = 0;
    // Only an entry that reads exactly 1 opens its stage. For entries "1", "0", "1", stages 1 and
    // 3 are open and stage 2 is not.
    return entry && parseWhole(entry->getCString(), value) && value == 1;
}

bool StageSelectLayerBase::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The frames load before the map is built, because panels and buttons take their pictures by
    // frame name.
    frames->addSpriteFramesWithFile(resolvedName(kTextFrames).c_str());
    frames->addSpriteFramesWithFile("UI_GamePauseLayer.plist");
    frames->addSpriteFramesWithFile("UI_GameStartMenuLayer.plist");
    buildStageMap();
    buildArrows();
    setTouchEnabled(true);
    return true;
}

void StageSelectLayerBase::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Because the touch is not swallowed, the menus on the map still receive it.
        dispatcher->addTargetedDelegate(this, kTouchPriority, false);
    }
}

CCMenuItem* StageSelectLayerBase::makeStageButton(int n, bool enter)
{
    const std::string label = resolvedName(enter ? "UI_select_button_1.png" : "UI_select_button_3.png");
    const char* normal = enter ? "ui_button_box04_01.png" : "ui_button_box03_01.png";
    const char* selected = enter ? "ui_button_box04_02.png" : "ui_button_box03_02.png";
    CCSprite* up = createSpriteWithOverlayRaised(normal, label.c_str(), kOverlayFrameOnFile, 0);
    CCSprite* down = createSpriteWithOverlayRaised(selected, label.c_str(), kOverlayFrameOnFile, 0);
    if (!up || !down) {
        report("stage map: no button pictures for stage %d", n);
        return nullptr;
    }
    // The enter button goes to onEnterButton and a locked stage's button to onUnlockButton.
    CCMenuItemSprite* item = CCMenuItemSprite::create(up, down, this,
        enter ? menu_selector(StageSelectLayerBase::onEnterButton)
              : menu_selector(StageSelectLayerBase::onUnlockButton));
    if (item) {
        item->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    return item;
}

void StageSelectLayerBase::buildStageMap()
{
    m_map = CCLayer::create();
    if (!m_map) {
        return;
    }
    addChild(m_map, kMapZ, kMapTag);
    const bool pad = isPad();
    const CCRect visible = VisibleRect::getVisibleRect();
    const float w = visible.size.width;
    const CCPoint centre(visible.origin.x + w / 2, visible.origin.y + visible.size.height / 2);
    char name[64];
    // Stages are 1-based here. Panel i sits (i - 1) screen widths right of the centre, so a map x
    // of -w * (i - 1) brings it into view. With w 480, stage 3 sits at centre + 958 and shows at
    // map x -960.
    for (int i = 1; i <= kStageCount; ++i) {
        auto* panel = new HelpStageSelLayer();
        // The panel is autoreleased before init, so one that fails to init is freed with no
        // further step.
        panel->autorelease();
        std::snprintf(name, sizeof name, "UI_select_topdes_%d_1.png", i);
        const std::string title = resolvedName(name);
        std::snprintf(name, sizeof name, "UI_selectStage_%d.png", i);
        if (!panel->initWithTitle(name, title.c_str(), nullptr, false)) {
            report("stage map: no picture %s; the stage is left out", name);
            // A stage that is left out also gets no button, so nothing carries its buttonMenuTag.
            continue;
        }
        panel->setPosition(CCPoint(centre.x + (i - 1) * w - 2, centre.y - (pad ? 30 : 15)));

        if (CCSprite* frame = CCSprite::spriteWithSpriteFrameName("UI_selectStage_bg_0.png")) {
            frame->setPosition(pad ? CCPoint(230, 300) : CCPoint(110, 140));
            panel->addChild(frame, 12);
            const CCSize fs = frame->getContentSize();
            addParticles(frame, "lizi_kuangheng.plist", CCPoint(fs.width / 2, 0.1f * fs.height));
            addParticles(frame, "lizi_kuangheng.plist", CCPoint(fs.width / 2, 0.9f * fs.height));
            addParticles(frame, "lizi_kuangshu.plist", CCPoint(0.1f * fs.width, fs.height / 2));
            addParticles(frame, "lizi_kuangshu.plist", CCPoint(0.9f * fs.width, fs.height / 2));
            std::snprintf(name, sizeof name, "UI_selectStage_%d_bg.png", i);
            if (CCSprite* scene = CCSprite::spriteWithFile(name)) {
                scene->setAnchorPoint(CCPointZero);
                scene->setPosition(pad ? CCPoint(22, 37) : CCPoint(8, 16));
                frame->addChild(scene);
            }
        }
        const std::array<CCPoint, 2> locks = pad ? std::array<CCPoint, 2> { CCPoint(120, 475), CCPoint(500, 475) }
                                                 : std::array<CCPoint, 2> { CCPoint(60, 230), CCPoint(250, 230) };
        for (const CCPoint& at : locks) {
            if (CCSprite* lock = CCSprite::spriteWithSpriteFrameName("tiesuo.png")) {
                lock->setAnchorPoint(CCPoint(0.5f, 0));
                lock->setPosition(at);
                panel->addChild(lock);
            }
        }
        if (i == 2) {
            if (CCSprite* sign = CCSprite::spriteWithFile("UI_selectStage_2_1.png")) {
                sign->setPosition(pad ? CCPoint(15, 405) : CCPoint(5.7f, 195));
                panel->addChild(sign);
                if (CCSprite* title2 = CCSprite::spriteWithSpriteFrameName(resolvedName("UI_select_title_2.png").c_str())) {
                    const CCSize ss = sign->getContentSize();
                    // On the middle of the ribbon's plaque, which fills
                    // its upper three quarters.
                    title2->setPosition(CCPoint(0.5f * ss.width, 0.56f * ss.height));
                    sign->addChild(title2);
                }
            }
        }
        if (CCSprite* mapButton = CCSprite::spriteWithFile("map_btn_1.png")) {
            mapButton->setPosition(pad ? CCPoint(409, 260) : CCPoint(203, 125));
            panel->addChild(mapButton, 13);
            // The map button bobs down by a fifth of its height over one second and back up,
            // forever.
            const float drop = mapButton->getContentSize().height / 5;
            mapButton->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
                CCMoveBy::create(1.0f, CCPoint(0, -drop)), CCMoveBy::create(1.0f, CCPoint(0, drop)), nullptr))));
        }
        if (CCMenu* menu = CCMenu::createWithArray(nullptr)) {
            menu->setPosition(CCPointZero);
            panel->addChild(menu, 15);
            CCSprite* closeUp = CCSprite::spriteWithFile("UI_selectStage_close1.png");
            CCSprite* closeDown = CCSprite::spriteWithFile("UI_selectStage_close2.png");
            if (closeUp && closeDown) {
                if (CCMenuItemSprite* close = CCMenuItemSprite::create(
                        closeUp, closeDown, this, menu_selector(StageSelectLayerBase::close))) {
                    close->setPosition(pad ? CCPoint(615, 420) : CCPoint(307, 190));
                    menu->addChild(close);
                }
            }
            struct HintArea {
                float scaleX, scaleY;
                CCPoint phone, tablet;
            };
            // Two invisible, scaled-up items make tap areas that open the stage hint: a large one
            // near the frame and a small one near the map button.
            for (const HintArea& area : { HintArea { 130, 100, { 100, 150 }, { 230, 300 } },
                     HintArea { 40, 40, { 203, 115 }, { 400, 240 } } }) {
                CCMenuItemSprite* hint = frameItem("ui_touming_sp.png", "ui_touming_sp.png", this,
                    menu_selector(StageSelectLayerBase::showStageHint));
                if (!hint) {
                    continue;
                }
                hint->setOpacity(0);
                hint->setScaleX(area.scaleX);
                hint->setScaleY(area.scaleY);
                hint->setPosition(pad ? area.tablet : area.phone);
                menu->addChild(hint);
            }
        }
        // The tags let refreshStageButton find and replace a stage's button later.
        m_map->addChild(panel, kMapZ, panelTag(i));

        CCMenuItem* button = makeStageButton(i, canEnterStage(i));
        if (CCMenu* buttonMenu = button ? CCMenu::createWithItem(button) : nullptr) {
            // Buttons sit in map space, one screen width apart like the panels, so they scroll
            // with them.
            button->setPosition(CCPoint((i - 1) * w, pad ? -187 : -85));
            m_map->addChild(buttonMenu, 9, buttonMenuTag(i));
        }
    }
}

void StageSelectLayerBase::buildArrows()
{
    m_previousArrow = frameItem("button_other_032.png", "button_other_032.png", this,
        menu_selector(StageSelectLayerBase::showPreviousStage));
    m_nextArrow = frameItem("button_other_032.png", "button_other_032.png", this,
        menu_selector(StageSelectLayerBase::showNextStage));
    CCMenu* menu = CCMenu::createWithArray(nullptr);
    if (!menu) {
        return;
    }
    menu->setPosition(CCPointZero);
    addChild(menu, 30);
    const bool pad = isPad();
    const CCRect visible = VisibleRect::getVisibleRect();
    const float middle = visible.origin.y + visible.size.height / 2;
    if (m_previousArrow) {
        m_previousArrow->setPosition(
            CCPoint(visible.origin.x + (pad ? 100 : 50), middle - (pad ? 34 : 17)));
        // The previous arrow is the same picture turned around and starts hidden; updateArrows
        // shows it away from the first stage.
        m_previousArrow->setRotation(180);
        m_previousArrow->setVisible(false);
        menu->addChild(m_previousArrow);
    }
    if (m_nextArrow) {
        m_nextArrow->setPosition(
            CCPoint(visible.origin.x + visible.size.width - (pad ? 80 : 40), middle - (pad ? 34 : 17)));
        menu->addChild(m_nextArrow);
    }
}

void StageSelectLayerBase::updateArrows()
{
    if (m_previousArrow) {
        // Index 0 is the first stage and kStageCount - 1 the last; each arrow hides at its own
        // end.
        m_previousArrow->setVisible(m_currentStage != 0);
    }
    if (m_nextArrow) {
        m_nextArrow->setVisible(m_currentStage != kStageCount - 1);
    }
}

void StageSelectLayerBase::moveMapToCurrentStage()
{
    if (!m_map) {
        return;
    }
    // A new move replaces any move still under way, and the arrows change only once the map
    // arrives.
    m_map->stopAllActions();
    m_map->runAction(CCSequence::create(
        CCMoveTo::create(kMoveSeconds, CCPoint(-stageWidth() * m_currentStage, m_map->getPosition().y)),
        CCCallFunc::create(this, callfunc_selector(StageSelectLayerBase::updateArrows)), nullptr));
}

void StageSelectLayerBase::setCurrentStage(int index)
{
    m_currentStage = index;
    moveMapToCurrentStage();
}

void StageSelectLayerBase::scrollToStage(int n)
{
    // n is 1-based, and an n out of range falls back to stage 1. The jump is immediate, with no
    // animation.
    if (n < 1 || n > kStageCount) {
        report("stage map: no stage %d; showing stage 1", n);
        n = 1;
    }
    m_currentStage = n - 1;
    if (m_map) {
        m_map->stopAllActions();
        m_map->setPosition(CCPoint(-stageWidth() * m_currentStage, m_map->getPosition().y));
    }
    updateArrows();
}

void StageSelectLayerBase::removeUnlockDialog()
{
    // Removing by tag and passing null to the setter leaves the layer with no reference to the
    // dialog.
    removeChildByTag(kUnlockDialogTag, true);
    setUnlockDialog(nullptr);
    m_unlockDialogOpen = false;
}

void StageSelectLayerBase::showPreviousStage(CCObject* /*sender*/)
{
    // Does nothing while m_enabled is false, as it is after onEnterButton.
    if (!m_enabled) {
        return;
    }
    // The open unlock dialog was opened for the stage being left, so it is removed first.
    if (m_unlockDialogOpen) {
        removeUnlockDialog();
    }
    if (m_currentStage > 0) {
        removeStageHint(nullptr);
        setCurrentStage(m_currentStage - 1);
    }
}

void StageSelectLayerBase::showNextStage(CCObject* /*sender*/)
{
    if (!m_enabled) {
        return;
    }
    // Mirrors showPreviousStage, moving toward the last stage.
    if (m_unlockDialogOpen) {
        removeUnlockDialog();
    }
    if (m_currentStage < kStageCount - 1) {
        removeStageHint(nullptr);
        setCurrentStage(m_currentStage + 1);
    }
}

bool StageSelectLayerBase::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    // Only the start point is kept here; the drag itself moves by frame-to-frame deltas.
    m_touchStart = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    return true;
}

void StageSelectLayerBase::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    if (!m_map) {
        return;
    }
    CCDirector* director = CCDirector::sharedDirector();
    // The map follows the finger by the distance moved since the previous event.
    const float dx
        = director->convertToGL(touch->getViewPoint()).x - director->convertToGL(touch->getPreviousViewPoint()).x;
    m_map->setPosition(CCPoint(m_map->getPosition().x + dx, m_map->getPosition().y));
}

void StageSelectLayerBase::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    // While the swipe is locked, a release neither turns the stage nor snaps the map back.
    if (m_swipeLocked || !m_map) {
        return;
    }
    const float dx = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint()).x - m_touchStart.x;
    const float x = m_map->getPosition().x;
    const float w = stageWidth();
    // A swipe longer than kSwipeDistance turns one stage, but only while the map lies between -2w
    // and 0. Anything else returns the map to the current stage.
    if (dx > kSwipeDistance && x >= -2 * w && x <= 0 && m_currentStage > 0) {
        showPreviousStage(nullptr);
        return;
    }
    if (dx < -kSwipeDistance && x >= -2 * w && x <= 0 && m_currentStage < kStageCount - 1) {
        showNextStage(nullptr);
        return;
    }
    moveMapToCurrentStage();
}

void StageSelectLayerBase::showStageHint(CCObject* /*sender*/)
{
    // Only one hint panel is shown at a time.
    if (m_hintPanel) {
        return;
    }
    m_hintPanel = CCLayer::create();
    if (!m_hintPanel) {
        return;
    }
    const bool pad = isPad();
    const CCSize visible = VisibleRect::getVisibleRect().size;
    m_hintPanel->setPosition(CCPoint(visible.width / 2, visible.height / 2));
    addChild(m_hintPanel, kHintZ);
    // With no box the size is zero, and the other parts gather at the panel centre.
    CCSprite* box = CCMergerPictures::createBox("tips_bg_02.png", "tips_bg_01.png", "tips_bg_03.png", 12, 7, false);
    const CCSize size = box ? box->getContentSize() : CCSizeZero;
    if (box) {
        m_hintPanel->addChild(box, 1);
    }
    if (CCMenuItemSprite* close = frameItem("ui_button_17.png", "ui_button_18.png", this,
            menu_selector(StageSelectLayerBase::removeStageHint))) {
        // The close button sits just outside the box's right edge, a quarter of the box's height
        // above its middle.
        close->setPosition(CCPoint(
            (size.width + close->getContentSize().width) / 2 - (pad ? 0 : 2), size.height / 4));
        if (CCMenu* menu = CCMenu::createWithItem(close)) {
            menu->setPosition(CCPointZero);
            m_hintPanel->addChild(menu, 0);
        }
    }
    const ccColor3B colour { 220, 210, 108 };
    // Stage indexes 1 and 2 have their own hint text; every other stage uses Scene0_hint.
    const char* firstKey = m_currentStage == 1 ? "Scene1_hint" : m_currentStage == 2 ? "Scene2_hint" : "Scene0_hint";
    if (CCLabelTTF* text = CCLabelTTF::labelWithString(localizedText(firstKey).c_str(),
            pad ? CCSize(330, 300) : CCSize(150, 150), kCCTextAlignmentLeft, kHintFont, pad ? 25 : 12)) {
        text->setColor(colour);
        text->setPosition(CCPoint(0, size.height / 4));
        m_hintPanel->addChild(text, 2);
    }
    CCLabelTTF* speciality = CCLabelTTF::labelWithString(localizedText("SceneSpeciality").c_str(),
        pad ? CCSize(200, 300) : CCSize(80, 150), kCCTextAlignmentLeft, kHintFont, pad ? 30 : 15);
    if (speciality) {
        speciality->setColor(colour);
        speciality->setPosition(CCPoint(-size.width / 5, -size.height / 5));
        m_hintPanel->addChild(speciality, 2);
    }
    CCSprite* fish = CCSprite::spriteWithFile(
        m_currentStage == 2 ? "UI_selectStage_fish02.png" : "UI_selectStage_fish01.png");
    if (fish) {
        fish->setPosition(CCPoint(size.width / 4, -size.height / 5));
        m_hintPanel->addChild(fish, 3);
    }
    // Stage index 1 shows only its hint text.
    if (m_currentStage == 1) {
        if (speciality) {
            speciality->setVisible(false);
        }
        if (fish) {
            fish->setVisible(false);
        }
    }
}

void StageSelectLayerBase::removeStageHint(CCObject* /*sender*/)
{
    if (m_hintPanel) {
        m_hintPanel->removeFromParentAndCleanup(true);
        m_hintPanel = nullptr;
    }
}

void StageSelectLayerBase::onEnterButton(CCObject* /*sender*/)
{
    // The hint closes even when entering is disabled.
    removeStageHint(nullptr);
    if (!m_enabled) {
        return;
    }
    // When a pause menu is held, ads are removed and the running game scene's caches are purged
    // before the new stage starts.
    if (m_pauseMenu) {
        AdsPort::shared().removeAds();
        if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
            scene->cleanupAndPurgeCaches();
        }
    }
    // Disabling first keeps a second tap from starting the game again; startGame takes the 1-based
    // stage.
    m_enabled = false;
    playButtonSound();
    if (GameCtrlBase* controller = GameCtrlBase::sharedGameCtrl()) {
        controller->startGame(m_currentStage + 1);
    }
    // Sprite frames and textures no longer in use are dropped once the game has started.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void StageSelectLayerBase::onUnlockButton(CCObject* /*sender*/)
{
    removeStageHint(nullptr);
    if (m_enabled) {
        // The dialog is opened for the 1-based current stage.
        openUnlockDialog(m_currentStage + 1);
    }
}

void StageSelectLayerBase::setUnlockDialog(UnLockStageLayer* dialog)
{
    // Same retain-before-release order as setPauseMenu.
    if (dialog) {
        dialog->retain();
    }
    if (m_unlockDialog) {
        m_unlockDialog->release();
    }
    m_unlockDialog = dialog;
}

void StageSelectLayerBase::openUnlockDialog(int n)
{
    // Only one unlock dialog is open at a time.
    if (m_unlockDialogOpen) {
        return;
    }
    auto* dialog = new UnLockStageLayer();
    dialog->autorelease();
    // A failed init leaves the open flag false, and the autoreleased dialog is freed.
    if (!dialog->initWithStage(this, n)) {
        report("stage map: the unlock dialog of stage %d cannot be built", n);
        return;
    }
    m_unlockDialogOpen = true;
    setUnlockDialog(dialog);
    dialog->setPosition(isPad() ? CCPointZero : CCPoint(-23, -18));
    addChild(dialog, kUnlockDialogZ, kUnlockDialogTag);
}

void StageSelectLayerBase::reopenDialogMenu()
{
    // Called where a choice ends without an unlock, so the dialog takes taps again.
    if (m_unlockDialog && m_unlockDialog->getMenu()) {
        m_unlockDialog->getMenu()->setTouchEnabled(true);
    }
}

void StageSelectLayerBase::unlockWithGems()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // The balance is checked here before asking, and checked again after the player confirms.
    if (!player || player->gems().intValue() < kGemPrice) {
        wrapper::CCAlertView::create(localizedText("Sorry"), localizedText("Gem is not enough"), this, { localizedText("Cancel") })
            ->show();
        return;
    }
    // These flags tell alertViewClickedButtonAtIndex which currency a Confirm press (button 1)
    // pays with.
    m_payWithGems = true;
    m_confirmationPending = true;
    wrapper::CCAlertView::create(localizedText("buy use gem"), "", this, { localizedText("Cancel"), localizedText("Confirm") })
        ->show();
}

void StageSelectLayerBase::unlockWithCoins()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (!player || player->money().intValue() < kCoinPrice) {
        wrapper::CCAlertView::create(localizedText("Sorry"), localizedText("Money is not enough"), this, { localizedText("Cancel") })
            ->show();
        return;
    }
    // Same as unlockWithGems, but paid in coins.
    m_payWithGems = false;
    m_confirmationPending = true;
    wrapper::CCAlertView::create(localizedText("buy"), "", this, { localizedText("Cancel"), localizedText("Confirm") })->show();
}

void StageSelectLayerBase::unlockInStore()
{
    if (!OnlinePort::shared().isNetworkAvailable()) {
        // With no network the dialog stays open and its menu is turned back on.
        wrapper::CCAlertView::create(localizedText("IAPTITLE"), localizedText("IAPERROR"), nullptr, { localizedText("OK") })
            ->show();
        reopenDialogMenu();
        return;
    }
    // The dialog is removed before the request. If the request cannot start, the indicator is
    // dropped at once; otherwise onStageUnlocked removes it.
    removeUnlockDialog();
    // "Loading" holds the input off until the store reports.
    ShellPort& shell = ShellPort::shared();
    shell.addProgressIndicator(localizedText("Loading"));
    // The store sells stages 2 and 3 under their sea's name.
    if (!shell.requestPurchase(
            std::string("com.tessimo.velorin.iap.") + (m_currentStage == 1 ? "hawaiinew" : "caribbean"))) {
        shell.removeProgressIndicator();
    }
}

void StageSelectLayerBase::alertViewClickedButtonAtIndex(int index)
{
    wrapper::CCAlertView* alert = getAlertView();
    if (!alert) {
        return;
    }
    // Cancel on the unlocked notice closes the dialog; on any other alert it hands the dialog its
    // menu back.
    if (index == alert->getCancelButtonIndex()) {
        if (alert->getTag() == kUnlockedAlertTag) {
            if (m_unlockDialog) {
                m_unlockDialog->close(nullptr);
            }
            setUnlockDialog(nullptr);
        } else {
            reopenDialogMenu();
        }
        return;
    }
    // Only Confirm (index 1) on a pending question pays. Clearing the flag first means a second
    // tap pays nothing.
    if (index != 1 || !m_confirmationPending) {
        return;
    }
    m_confirmationPending = false;
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // The player may have spent since the question was asked: the price is
    // checked again, and a payment that does not go through opens nothing.
    const bool gems = m_payWithGems;
    m_payWithGems = false;
    bool paid = false;
    if (player && gems) {
        // useGems reports success with 1, and changeCoins must take exactly the price.
        paid = player->useGems(kGemPrice) == 1;
    } else if (player) {
        paid = player->changeCoins(PlayerActorBase::CoinSource::StageUnlock, kCoinPrice) == kCoinPrice;
        if (paid) {
            // The running total spent grows through CountLimits::added.
            player->setTotalConsume(CountLimits::added(player->getTotalConsume(), kCoinPrice));
        }
    }
    if (!paid) {
        report("stage map: stage %d not unlocked: the price is no longer covered", m_currentStage + 1);
        wrapper::CCAlertView::create(localizedText("Sorry"),
            localizedText(gems ? "Gem is not enough" : "Money is not enough"), this, { localizedText("Cancel") })
            ->show();
        return;
    }
    // The stage array is 0-based, so index m_currentStage is stage m_currentStage + 1. The record
    // is written before the notice is shown.
    PlayerActorBase::replaceArrayNumber(player->getStageArray(), m_currentStage, 1);
    player->writePlayerRecord();
    onStageUnlocked();
    m_unlockDialogOpen = false;
}

void StageSelectLayerBase::onStageUnlocked()
{
    wrapper::CCAlertView* notice = wrapper::CCAlertView::create(
        localizedText("Unlock this Stage"), localizedText("The State have been unlocked"), this, { localizedText("OK") });
    // The tag makes the notice's button close the unlock dialog in alertViewClickedButtonAtIndex.
    notice->setTag(kUnlockedAlertTag);
    notice->show();
    refreshStageButton(m_currentStage + 1);
    // This also ends the progress indicator that the store path shows.
    ShellPort::shared().removeProgressIndicator();
    // Stage indexes 1 and 2 each set their own flag the first time they unlock.
    if (m_currentStage == 1 && !getBoolSetting("beAskTurnScene2", false)) {
        setBoolSetting("beAskTurnScene2", true);
    } else if (m_currentStage == 2 && !getBoolSetting("beAskTurnScene3", false)) {
        setBoolSetting("beAskTurnScene3", true);
    }
}

void StageSelectLayerBase::refreshStageButton(int n)
{
    if (!m_map) {
        return;
    }
    // The locked stage's button is replaced by an enter button under the same tag.
    m_map->removeChildByTag(buttonMenuTag(n), true);
    CCMenuItem* button = makeStageButton(n, true);
    CCMenu* menu = button ? CCMenu::createWithItem(button) : nullptr;
    if (!menu) {
        return;
    }
    button->setPosition(CCPoint((n - 1) * stageWidth() + 9, isPad() ? -170 : -95));
    m_map->addChild(menu, 9, buttonMenuTag(n));
}

void StageSelectLayerBase::onUnlockDialogClosed()
{
    // The dialog is released and a new one may open.
    m_unlockDialogOpen = false;
    setUnlockDialog(nullptr);
}

void StageSelectLayerBase::close(CCObject* /*sender*/)
{
    // Closing is refused once a stage is being entered.
    if (!m_enabled) {
        return;
    }
    const CCPoint at = getPosition();
    // Bounces the layer up to y equal to half the visible height plus half its own height, then
    // calls onClosed.
    runBounceAwayAction(this, at,
        CCPoint(at.x, VisibleRect::getVisibleRect().size.height / 2 + getContentSize().height / 2),
        CCCallFunc::create(this, callfunc_selector(StageSelectLayerBase::onClosed)), false);
    // Restores whatever opened the map: the start menu's lottery button, the game's score bar
    // menu, or the main menu's panel flag.
    if (m_startMenu) {
        m_startMenu->showLotteryButton();
    } else if (m_pauseMenu) {
        if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
            scene->turnScoreBarMenu(true);
        }
    } else if (MainMenuSceneBase* scene = StartMenuLayerBase::currentMainMenuScene()) {
        scene->setPanelOpen(false);
    }
}

void StageSelectLayerBase::onClosed()
{
    // The layer may go with its parent below: it stays alive to the end.
    retain();
    auto* menu = dynamic_cast<PauseMenuLayerBase*>(m_pauseMenu);
    // A pause menu that is still in the scene is shown again and no longer marked as leaving.
    if (menu && menu->getParent()) {
        menu->showAgain();
        menu->setLeaving(false);
    }
    setTouchEnabled(false);
    removeFromParentAndCleanup(true);
    StartMenuLayerBase::closePanel();
    release();
}

void StageSelectLayerBase::closeNextFrame(float /*dt*/)
{
    // Unscheduled before closing, so it runs only once per back press.
    unschedule(schedule_selector(StageSelectLayerBase::closeNextFrame));
    close(nullptr);
}

void StageSelectLayerBase::keyBackClicked()
{
    // Ignored while the unlock dialog is open; otherwise the map closes on the next frame rather
    // than inside the key handler.
    if (!m_unlockDialogOpen) {
        schedule(schedule_selector(StageSelectLayerBase::closeNextFrame));
    }
}
