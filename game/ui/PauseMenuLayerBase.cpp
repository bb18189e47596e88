/*
 * Runs the pause menu. The class factory and layout reader build it, and generated setters capture
 * its named layout members. Clicks are dispatched through one of two tag tables, chosen by the
 * scene kind. Resume and the three leaving buttons first bounce the menu away, and only the
 * sequence's callback (finishResume, finishMainMenu, openStageSelect, openOptions) does the real
 * work; restart acts at once. The menu keeps m_scene unretained and retains itself around scene
 * calls that can let go of it, and m_leaving stops a second leaving tap during the bounce.
 */
#include "game/ui/PauseMenuLayerBase.h"

#include <utility>

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrlBase.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PanelActions.h"
#include "game/ui/StageSelectLayer.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponManager.h"

using namespace engine2d;

namespace {

// The ad library's event that asks for the fixed banner.
constexpr int kFixedBannerAdEvent = 1;
// Seconds before the fixed banner is requested again once the menu has closed or restarted the
// fight.
constexpr float kBannerDelaySeconds = 1.0f;
// The player's current-scene kind in the two-player game.
constexpr int kTwoPlayerMode = 3;

// Goes through the shared game controller and does nothing when there is none.
void setPlayState(int state)
{
    if (GameCtrlBase* game = GameCtrlBase::sharedGameCtrl()) {
        game->setPlayState(state);
    }
}

} // namespace

CCObject* PauseMenuLayerBase::create() { return new PauseMenuLayerBase(); }

// Both names map to the same creator, so a layout that names either class builds this one;
// createFromLayout registers them before it reads a layout.
void PauseMenuLayerBase::registerClasses()
{
    CClassFactory::getInstance()->registerClass("PauseMenuLayer", &PauseMenuLayerBase::create);
    CClassFactory::getInstance()->registerClass("PauseMenuLayerBase", &PauseMenuLayerBase::create);
}

// A null root from the reader returns null without a report; a root of another class is reported
// and also gives null.
PauseMenuLayerBase* PauseMenuLayerBase::createFromLayout(const char* file)
{
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(file);
    auto* menu = dynamic_cast<PauseMenuLayerBase*>(root);
    if (root && !menu) {
        report("%s: its root is not a pause menu; no pause menu", file);
    }
    return menu;
}

// One instantiation exists per member index; the cast ignores a call whose owner is not a pause
// menu.
template <int Which> void PauseMenuLayerBase::storeMember(CObject* owner, CCNode* node)
{
    if (auto* menu = dynamic_cast<PauseMenuLayerBase*>(owner)) {
        menu->m_members[Which] = node;
    }
}

// Expands into one setter per Member index: "setmenuBg", "set_fightMenuBg", "setm_backButton" and
// "setm_backSp", each storing its node at that index. This relies on kMemberNames following the
// order of the Member enum.
void PauseMenuLayerBase::registerMemberSetters()
{
    [this]<int... Which>(std::integer_sequence<int, Which...>) {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]]
             = &PauseMenuLayerBase::storeMember<Which>),
            ...);
    }(std::make_integer_sequence<int, kMemberCount>());
}

void PauseMenuLayerBase::onNodeLoaded()
{
    init();
    AdsPort::shared().removeAds();
    AdsPort::shared().logAdEvent(kFixedBannerAdEvent);
}

// Yields 0 when there is no scene.
int PauseMenuLayerBase::sceneKind() const { return m_scene ? m_scene->getSceneKind() : 0; }

void PauseMenuLayerBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (!item) {
        return;
    }
    // Tags overlap between the two layouts (tag 1 is resume in both, tag 2 is main menu in one and
    // restart in the other), so the scene kind picks the table before the tag is read.
    const int tag = item->getTag();
    if (sceneKind() == PlaySession::kGameScene) {
        switch (tag) {
        case kResume:
            resume();
            if (m_members[kBackButton]) {
                m_members[kBackButton]->setVisible(false);
            }
            if (m_members[kBackSp]) {
                m_members[kBackSp]->setVisible(true);
            }
            break;
        case kMainMenu:
            goMainMenu();
            break;
        case kStageSelect:
            goStageSelect();
            break;
        case kOptions:
            goOptions();
            break;
        default:
            break;
        }
    } else if (sceneKind() == PlaySession::kTwoPlayerScene) {
        switch (tag) {
        case kFightResume:
            resume();
            break;
        case kFightRestart:
            restart();
            break;
        case kFightMainMenu:
            goMainMenu();
            break;
        default:
            break;
        }
    }
}

void PauseMenuLayerBase::keyBackClicked()
{
    // Acts only while the buttons (tag 4) are children; goOptions removes them, so a back press
    // after leaving for the options does not resume here.
    if (getChildByTag(kButtonsTag)) {
        resume();
    }
}

void PauseMenuLayerBase::bounceAway(float targetY, SEL_CallFunc step)
{
    // The false flag makes the dip go downward before the menu moves up to targetY; the step is
    // then called on this menu.
    runBounceAwayAction(
        this, getPosition(), CCPoint(getPositionX(), targetY), CCCallFunc::create(this, step), false);
}

void PauseMenuLayerBase::resume()
{
    // Play is marked as running at once, while the menu is still bouncing away for 0.75 s.
    setPlayState(GameCtrlBase::kInPlay);
    const CCSize visible = VisibleRect::getVisibleRect().size;
    // The target clears the top: for example, a visible height of 640 and a menu height of 400
    // give 320 + 200 = 520.
    bounceAway(visible.height / 2 + getContentSize().height / 2,
        callfunc_selector(PauseMenuLayerBase::finishResume));
    // The score bar's menu comes back except in game mode 3, the two-player game.
    if (m_scene && PlayerActorBase::sharedPlayerActor()->getGameMode() != kTwoPlayerMode) {
        m_scene->turnScoreBarMenu(true);
    }
}

void PauseMenuLayerBase::finishResume()
{
    AdsPort::shared().removeAds();
    removeAllChildrenWithCleanup(true);
    AdsPort::shared().requestFixedAdWithDelay(kBannerDelaySeconds);
    playButtonSound();
    // The scene lets go of the menu here; it lives to the end of the step.
    retain();
    if (m_scene) {
        m_scene->closePauseMenu();
    }
    setPlayState(GameCtrlBase::kInPlay);
    release();
}

void PauseMenuLayerBase::restart()
{
    AdsPort::shared().removeAds();
    removeAllChildrenWithCleanup(true);
    AdsPort::shared().requestFixedAdWithDelay(kBannerDelaySeconds);
    playButtonSound();
    // Only a fight scene restarts. The retain and release keep this menu alive through a call that
    // may remove it from the scene.
    if (auto* fight = dynamic_cast<FightScene*>(m_scene)) {
        retain();
        fight->restartFromPauseMenu();
        release();
    }
}

void PauseMenuLayerBase::goMainMenu()
{
    // The leaving mark turns a second tap during the bounce into nothing.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    const CCSize visible = VisibleRect::getVisibleRect().size;
    bounceAway(visible.height / 2 + getContentSize().height / 2,
        callfunc_selector(PauseMenuLayerBase::finishMainMenu));
}

void PauseMenuLayerBase::finishMainMenu()
{
    // The laser charge is given back everywhere except in a fight scene.
    if (!dynamic_cast<FightScene*>(m_scene)) {
        restoreLaserCharge();
    }
    playButtonSound();
    retain();
    if (m_scene) {
        m_scene->leaveToMainMenu();
    }
    release();
}

void PauseMenuLayerBase::goStageSelect()
{
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    const CCSize visible = VisibleRect::getVisibleRect().size;
    bounceAway(visible.height / 2 + getContentSize().height / 2,
        callfunc_selector(PauseMenuLayerBase::openStageSelect));
    if (m_scene) {
        m_scene->turnScoreBarMenu(true);
    }
}

void PauseMenuLayerBase::openStageSelect()
{
    restoreLaserCharge();
    playButtonSound();
    setVisible(false);
    if (m_scene) {
        m_scene->turnScoreBarMenu(false);
    }
    // The new layer is autoreleased, so on the failure path nothing keeps it; once added, the
    // scene holds it.
    auto* selection = new StageSelectLayer();
    selection->autorelease();
    // On failure the menu drops in again and the leaving mark is cleared, so its buttons answer
    // again.
    if (!m_scene || !selection->init()) {
        report("the stage map cannot be opened over the game; the pause menu comes back");
        showAgain();
        m_leaving = false;
        return;
    }
    // The map keeps this menu so that showAgain can bring it back when the map closes.
    selection->setPauseMenu(this);
    m_scene->addStageSelectLayer(selection);
    const CCSize visible = VisibleRect::getVisibleRect().size;
    // The map starts above the top edge and drops to y 30 on a tablet or 0 otherwise: with a
    // visible height of 640 and a map height of 600, it starts at 320 + 300 = 620.
    selection->setPosition(CCPoint(0, visible.height / 2 + selection->getContentSize().height / 2));
    runDropInAction(selection, CCPoint(0, isPad() ? 30 : 0), nullptr, false);
}

void PauseMenuLayerBase::goOptions()
{
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    // This menu bounces to the full visible height, unlike the other exits. The buttons,
    // background and resumed mark are removed at once, so the back key stops resuming and reopen
    // has to build a whole new menu.
    bounceAway(VisibleRect::getVisibleRect().size.height, callfunc_selector(PauseMenuLayerBase::openOptions));
    if (m_scene) {
        m_scene->turnScoreBarMenu(true);
    }
    for (int tag : { kButtonsTag, kBackgroundTag, kResumedMarkTag }) {
        removeChildByTag(tag, true);
    }
    playButtonSound();
}

void PauseMenuLayerBase::openOptions()
{
    setVisible(false);
    if (m_scene) {
        m_scene->turnScoreBarMenu(false);
    }
    auto* options
        = m_scene ? dynamic_cast<OptionsLayerBase*>(m_scene->getUIMgr()->buildOptionsLayer()) : nullptr;
    if (!options) {
        // Nothing would close the panel and resume: the game resumes now.
        report("the options cannot be opened over the game; it resumes");
        finishResume();
        return;
    }
    options->setReturnMenu(this);
    m_scene->addOptionsLayer(options);
    const CCSize visible = VisibleRect::getVisibleRect().size;
    options->setPosition(CCPoint(0, visible.height / 2 + options->getContentSize().height / 2));
    runDropInAction(options, CCPoint(0, isPad() ? 25 : 0), nullptr, false);
}

void PauseMenuLayerBase::showAgain()
{
    setVisible(true);
    if (m_scene) {
        m_scene->turnScoreBarMenu(false);
    }
    // Drops the menu from wherever bounceAway left it back to the origin.
    runDropInAction(this, CCPointZero, nullptr, false);
}

void PauseMenuLayerBase::reopen()
{
    // The parent is read before removal, because after removeFromParentAndCleanup this menu has
    // none.
    CCNode* parent = getParent();
    auto* menu = parent && m_scene
        ? dynamic_cast<PauseMenuLayerBase*>(m_scene->getUIMgr()->buildPauseMenu())
        : nullptr;
    if (!menu) {
        report("the pause menu cannot come back over the game; it resumes");
        finishResume();
        return;
    }
    // The new menu takes this one's position, z-order and tag, so it stands where this one stood.
    menu->setPosition(getPosition());
    // retain keeps this menu alive through its own removal, while getZOrder, getTag and release
    // still run on it.
    retain();
    removeFromParentAndCleanup(true);
    parent->addChild(menu, getZOrder(), getTag());
    menu->showAgain();
    release();
}

void PauseMenuLayerBase::restoreLaserCharge()
{
    WeaponManager* manager = m_scene ? m_scene->getWeaponManager() : nullptr;
    WeaponBase* weapon = manager ? manager->getCurrentWeapon() : nullptr;
    // Only the laser and storm levels carry a charge to give back.
    if (!weapon
        || (weapon->getLevel() != WeaponManagerBase::kLaserLevel
            && weapon->getLevel() != WeaponManagerBase::kStormLevel)) {
        return;
    }
    PlayerActorBase* player = m_scene->getMainPlayer();
    if (!player) {
        return;
    }
    // The charge becomes the larger of the two values. With a charge of 30 and a stored 50, the
    // player gets 50. With a charge of 70 and a stored 50, the setting rises to 70 and the charge
    // stays 70.
    const int charge = player->laserCharge().intValue();
    int used = getIntegerSetting("OldLaserNum", 0);
    if (used < charge) {
        setIntegerSetting("OldLaserNum", charge);
        used = charge;
    }
    player->setLaserChargeValue(used);
}
