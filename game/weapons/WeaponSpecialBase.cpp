/*
 * Shared behaviour of the special weapons. Init adds two arrow buttons in a menu on the weapon.
 * Tapping one shows a localized tip in the main layer and a short arrow animation on the scene
 * root, and the left one also asks the session's weapon manager for the special weapon stored in
 * the settings. Subclasses call consumeCharge on the tap, then schedule or call checkFinished at
 * the shot's end; it either readies the weapon again or hands it to the listener. The scene
 * helpers return null when there is no game, so every caller checks the result first.
 */
#include "game/weapons/WeaponSpecialBase.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/effects/FrameAnimation.h"
#include "game/fish/FishServices.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/ToolTip.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponNotification.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

using namespace engine2d;

namespace {

// The game controller's mark while play runs.
constexpr int kPlayingMark = 2;
// "UseLaser": 2 a laser from the player's stock is up, 3 its shot taken.
constexpr int kLaserFromStockUp = 2;
constexpr int kLaserFromStockFired = 3;
constexpr int kTipSeconds = 5;
// The arrow effect has four frames, so it lasts about 0.16 s before removeArrowEffect clears it.
constexpr float kArrowFrameSeconds = 0.04f;

// An arrow button of the selector with its icon; null when a picture is
// missing.
CCMenuItemImage* arrowButton(CCObject* target, SEL_MenuHandler action, bool mirrored)
{
    // The same picture serves as both the normal and the selected image of the button.
    CCMenuItemImage* button = CCMenuItemImage::create("ui_button_64.png", "ui_button_64.png", target, action);
    CCSprite* icon = CCSprite::spriteWithFile("ui_prop_jiantou.png");
    // A null here makes initWithFrames return false.
    if (!button || !icon) {
        return nullptr;
    }
    // The icon is a child of the button, so a scale of -1 on the button mirrors the icon too; this
    // is how the left arrow points the other way.
    if (mirrored) {
        button->setScaleX(-1);
    }
    icon->setScaleX(1);
    const CCSize size = button->getContentSize();
    // The icon sits at 40% of the button's width and height.
    icon->setPosition(CCPoint(0.4f * size.width, 0.4f * size.height));
    button->addChild(icon);
    return button;
}

// Holds the bubble's size, the point where the bubble is placed, and where the text goes when the
// left or the right arrow was tapped.
struct SelectorTipPlacement {
    CCSize bubble;
    CCPoint at;
    CCPoint leftText;
    CCPoint rightText;
};

// English and Japanese have their own layouts, and every other language, including an empty one,
// takes the last layout. For example, "ja" on a phone gives a 128 by 16 bubble at (360, 46), with
// the text at (80, 23) for both arrows.
SelectorTipPlacement selectorTipPlacement(const std::string& language, bool pad)
{
    if (language == "en") {
        return pad
            ? SelectorTipPlacement { CCSize(224, 72), CCPoint(717, 97), CCPoint(145, 60), CCPoint(145, 70) }
            : SelectorTipPlacement { CCSize(128, 32), CCPoint(360, 53), CCPoint(80, 30), CCPoint(80, 30) };
    }
    if (language == "ja") {
        return pad
            ? SelectorTipPlacement { CCSize(224, 72), CCPoint(717, 97), CCPoint(145, 60), CCPoint(145, 60) }
            : SelectorTipPlacement { CCSize(128, 16), CCPoint(360, 46), CCPoint(80, 23), CCPoint(80, 23) };
    }
    return pad
        ? SelectorTipPlacement { CCSize(160, 72), CCPoint(717, 97), CCPoint(105, 70), CCPoint(105, 70) }
        : SelectorTipPlacement { CCSize(80, 32), CCPoint(346, 53), CCPoint(55, 30), CCPoint(55, 30) };
}

} // namespace

QNScene* WeaponSpecialBase::frameworkScene()
{
    return QNGameController::hasSharedGame() ? QNGameController::sharedGame()->getScene() : nullptr;
}

CCNode* WeaponSpecialBase::sceneRoot()
{
    QNScene* scene = frameworkScene();
    return scene ? scene->getCCScene() : nullptr;
}

CCLayer* WeaponSpecialBase::mainLayer()
{
    QNScene* scene = frameworkScene();
    return scene ? scene->getMainLayer() : nullptr;
}

// The arguments are swapped relative to the usual atan2(y, x), so the angle is measured from +y
// and grows clockwise. For example, (0, 1) gives 0, (1, 0) gives 90 and (0, -1) gives 180.
float WeaponSpecialBase::directionAngle(const CCPoint& direction)
{
    return std::atan2(direction.x, direction.y) * 180 / std::numbers::pi_v<float>;
}

bool WeaponSpecialBase::isTwoPlayerMode() { return PlayerActorBase::sharedPlayerActor()->getGameMode() == 3; }

bool WeaponSpecialBase::initWithFrames(const char* firstFrame, const char* secondFrame,
    const CCPoint& position, float delay, int charge, int shotCost)
{
    // If the base init fails, nothing is built and the charge fields keep their defaults.
    if (!WeaponBase::initWithFrames(firstFrame, secondFrame, position, delay)) {
        return false;
    }
    CCMenuItemImage* left = arrowButton(this, menu_selector(WeaponSpecialBase::onLeftArrow), true);
    CCMenuItemImage* right = arrowButton(this, menu_selector(WeaponSpecialBase::onRightArrow), false);
    if (!left || !right) {
        return false;
    }
    if (isPad()) {
        // On a pad in the two-player mode, the arrows sit lower (y 5 rather than 21).
        const float y = isTwoPlayerMode() ? 5 : 21;
        left->setPosition(CCPoint(9.5f, y));
        right->setPosition(CCPoint(150.5f, y));
    } else {
        left->setPosition(CCPoint(0, 15));
        right->setPosition(CCPoint(85, 15));
    }
    CCMenu* menu = CCMenu::create(left, right, nullptr);
    menu->setPosition(isPad() ? CCPoint(40, 32) : CCPoint(25, 35));
    addChild(menu, kArrowMenuZ);
    // The charge and cost are set only once the arrows exist, so a failed init leaves a weapon
    // with no charge.
    m_charge = charge;
    m_shotCost = shotCost;
    m_firing = false;
    return true;
}

void WeaponSpecialBase::aimAt(const CCPoint& target)
{
    // While a shot runs the aim is frozen, so taps during the shot cannot turn a weapon that is
    // already shooting.
    if (!m_firing) {
        WeaponBase::aimAt(target);
    }
}

void WeaponSpecialBase::setWeaponVisible(bool visible)
{
    WeaponBase::setWeaponVisible(visible);
    if (CCNode* root = sceneRoot()) {
        // The beam is found by its tag on the scene root; seat 1, for example, looks for tag 457.
        // A missing root or beam is skipped silently.
        if (CCNode* beam = root->getChildByTag(m_seat + kBeamEffectTagBase)) {
            beam->setVisible(visible);
        }
    }
}

void WeaponSpecialBase::showSelectorTip(bool right)
{
    CCLayer* layer = mainLayer();
    if (!layer) {
        return;
    }
    const std::vector<std::string> languages = Locale::preferredLanguages();
    // An empty list of preferred languages gives an empty string, which selects the default
    // layout.
    const SelectorTipPlacement place
        = selectorTipPlacement(languages.empty() ? std::string() : languages.front(), isPad());
    const std::string text = ShellPort::shared().getLocalizedString("change supperWeapon");
    if (ToolTip* tip
        = ToolTip::create(place.bubble, place.at, text.c_str(), isPad() ? 18 : 9, kTipSeconds, layer, true)) {
        tip->setTipPosition(right ? place.rightText : place.leftText);
    }
}

void WeaponSpecialBase::onLeftArrow(CCObject*)
{
    // In the two-player mode the arrow does nothing, not even the tip.
    if (isTwoPlayerMode()) {
        return;
    }
    showSelectorTip(false);
    playArrowEffect(kArrowEffectPrefix, 0);
    PlaySession* session = PlaySession::current();
    if (WeaponManager* manager = session ? session->getWeaponManager() : nullptr) {
        // The stored choice is read with a default of 0 and passed to the manager as is.
        manager->switchToSpecialWeapon(getIntegerSetting("CurrentSpecialWeaponSelected", 0));
    }
}

void WeaponSpecialBase::onRightArrow(CCObject*)
{
    if (isTwoPlayerMode()) {
        return;
    }
    showSelectorTip(true);
    playArrowEffect(kArrowEffectPrefix, 1);
}

// Only a value of 1 means the right arrow; any other value is treated as the left one.
void WeaponSpecialBase::playArrowEffect(const char* prefix, int right)
{
    CCNode* root = sceneRoot();
    if (isTwoPlayerMode() || !root) {
        return;
    }
    // Any effect still running is removed first, so quick taps never stack two effects.
    root->removeChildByTag(kArrowEffectTag, true);
    CCArray* frames = numberedFrames(std::string(prefix) + "%d.png", 1, 4);
    if (frames->count() == 0) {
        return;
    }
    CCSprite* effect = CCSprite::spriteWithSpriteFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)));
    // The effect uses kArrowEffectTag as both its z order and its tag, which is the tag
    // removeArrowEffect looks for.
    root->addChild(effect, kArrowEffectTag, kArrowEffectTag);
    effect->setFlipX(right == 1);
    const CCPoint at = getPosition();
    // For example, the right arrow on a phone puts the effect 10 to the right of the weapon and 2
    // above it.
    const CCPoint offset = right == 1 ? (isPad() ? CCPoint(90, 5) : CCPoint(10, 2))
                                      : (isPad() ? CCPoint(-50, 5) : CCPoint(-73, 2));
    effect->setPosition(CCPoint(at.x + offset.x, at.y + offset.y));
    effect->runAction(CCSequence::createWithTwoActions(
        CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, kArrowFrameSeconds)),
        CCCallFunc::create(this, callfunc_selector(WeaponSpecialBase::removeArrowEffect))));
}

void WeaponSpecialBase::removeArrowEffect()
{
    if (CCNode* root = sceneRoot()) {
        root->removeChildByTag(kArrowEffectTag, true);
    }
}

// With a charge of 10 and a cost of 5, the first shot leaves 5 and the weapon stays ready. The
// second leaves 0, which is below 5, so the weapon is no longer ready.
void WeaponSpecialBase::consumeCharge()
{
    m_charge -= m_shotCost;
    if (m_charge < m_shotCost) {
        setReady(false);
    }
}

void WeaponSpecialBase::checkFinished(float)
{
    // The selector is unscheduled first, so the check runs once even though schedule would repeat
    // it.
    unschedule(schedule_selector(WeaponSpecialBase::checkFinished));
    m_firing = false;
    // This uses the same threshold as consumeCharge. When no listener is set, a used-up weapon
    // stays not ready and not firing.
    if (m_charge < m_shotCost) {
        if (WeaponNotification* listener = getListener()) {
            listener->specialWeaponFinished(this);
        }
    } else {
        setReady(true);
    }
}

void WeaponSpecialBase::scheduleFinishCheck(float seconds)
{
    schedule(schedule_selector(WeaponSpecialBase::checkFinished), seconds);
}

// This readies the weapon without looking at its charge.
void WeaponSpecialBase::onReadyAgain()
{
    m_firing = false;
    setReady(true);
}

void WeaponSpecialBase::shakeScene()
{
    PlaySession* session = PlaySession::current();
    // The scene must be the game scene and also the running framework scene, so a storm from any
    // other scene does not shake.
    if (session && session->getSceneKind() == PlaySession::kGameScene && session->sessionScene()
        && session->sessionScene() == frameworkScene()) {
        session->shakeForStorm();
    }
}

void WeaponSpecialBase::clearOldLaserWhenCharged()
{
    PlaySession* session = PlaySession::current();
    if (!session || session->isTutorialRunning()) {
        return;
    }
    // A full charge is the laser energy unit times the stage coin multiplier, computed in long
    // long. For example, a unit of 100 and a multiplier of 3 need a charge of 300.
    const long long full = static_cast<long long>(GameSetting::sharedGameSetting()->getLaserEnergyUnit())
        * session->getStageCoinMultiplier();
    if (session->getMainPlayer()->laserCharge().intValue() >= full) {
        setIntegerSetting("OldLaserNum", 0);
    }
}

void WeaponSpecialBase::takeArmedLaser()
{
    // Only state 2 takes a laser. Moving to 3 means later shots of the same laser take nothing
    // more from the stock.
    if (getIntegerSetting("UseLaser", 0) == kLaserFromStockUp) {
        setIntegerSetting("UseLaser", kLaserFromStockFired);
        PlayerActorBase::sharedPlayerActor()->useLaserNum(1);
    }
}

bool WeaponSpecialBase::isPlaying() { return FishServices::shared().gameControllerMark() == kPlayingMark; }
