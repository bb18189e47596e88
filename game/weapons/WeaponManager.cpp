/*
 * Runs the main game's weapon changes as a small state machine over three retained slots (current,
 * incoming, stored cannon) and the restoring and switching-to-special flags. A request builds the
 * new weapon, sends the current one out, and the weapon's switched-out and switched-in
 * notifications finish the step: the switched-out handler picks what comes up next from the flags,
 * and the switched-in handler ends the switch and updates the player. A special weapon parks the
 * cannon in the stored slot until retireSpecialWeapon brings it back, at which point the laser
 * charge set aside is added back and the equipped shell is put on again.
 */
#include "game/weapons/WeaponManager.h"

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/player/CountLimits.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/EquippedShell.h"
#include "game/weapons/WeaponCannonExtBase.h"
#include "game/weapons/WeaponSpecialLevinStorm.h"
#include "game/weapons/WeaponSpecialRay.h"

#include <map>
#include <string>

using namespace engine2d;

namespace {

constexpr float kSpecialRiseSeconds = 1.0f;
constexpr float kSpecialRetireSeconds = 2.0f;

PlayerActorBase* player() { return PlayerActorBase::sharedPlayerActor(); }

// A new cannon, not yet autoreleased, for levels 1 to 7 and kBigCannonLevel; any other level gives
// null, which buildCannon passes on without a report.
WeaponCannonExtBase* newCannon(int level)
{
    switch (level) {
    case 1:
        return new WeaponCannon1();
    case 2:
        return new WeaponCannon2();
    case 3:
        return new WeaponCannon3();
    case 4:
        return new WeaponCannon4();
    case 5:
        return new WeaponCannon5();
    case 6:
        return new WeaponCannon6();
    case 7:
        return new WeaponCannon7();
    case WeaponManagerBase::kBigCannonLevel:
        return new WeaponCannon10();
    default:
        return nullptr;
    }
}

} // namespace

WeaponManager* WeaponManager::create(const CCPoint& position, float angle, PlaySession* scene)
{
    auto* manager = new WeaponManager();
    // The object from new holds one reference: release frees it on a failed init, and autorelease
    // hands it to the pool otherwise.
    if (!manager->init(position, angle, scene)) {
        manager->release();
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

bool WeaponManager::init(const CCPoint& position, float angle, PlaySession* scene)
{
    if (!WeaponManagerBase::init(position, angle, scene)) {
        return false;
    }
    // The base init must run first: buildCannon, called from resetWeapon, reads the stored
    // position and the session's HUD layer.
    resetWeapon();
    setInitialCannon(true);
    return true;
}

void WeaponManager::place(WeaponBase* weapon)
{
    weapon->setRotation(getAngle());
    weapon->setListener(this);
    // With no session or no HUD layer the weapon is added to no parent and is kept only by the
    // manager's retains.
    CCLayer* layer = getScene() ? getScene()->getHudLayer() : nullptr;
    if (layer) {
        layer->addChild(weapon, kWeaponZ);
    }
}

WeaponBase* WeaponManager::buildCannon(int level)
{
    WeaponCannonExtBase* cannon = newCannon(level);
    if (!cannon) {
        return nullptr;
    }
    // Autoreleased before init so that a cannon whose init fails is freed when the pool drains,
    // with nothing else to clean up.
    cannon->autorelease();
    if (!cannon->initCannon(getPosition(), weaponSeat())) {
        report("the level-%d cannon cannot be built: its frames or buttons are missing", level);
        return nullptr;
    }
    place(cannon);
    return cannon;
}

WeaponBase* WeaponManager::buildSpecial(int kind)
{
    WeaponSpecialBase* special = nullptr;
    if (kind == kLaserLevel) {
        special = new WeaponSpecialRay();
    } else if (kind == kStormLevel) {
        special = new WeaponSpecialLevinStorm();
    } else {
        return nullptr;
    }
    special->autorelease();
    // The same charge is passed for both charge arguments; the storm is returned as built, and
    // only the laser gets the main seat and its rainbow.
    if (!special->initSpecial(getPosition(), kSpecialCharge, kSpecialCharge)) {
        report("the special weapon %d cannot be built: its frames or arrows are missing", kind);
        return nullptr;
    }
    if (auto* laser = dynamic_cast<WeaponSpecialRay*>(special)) {
        laser->setSeat(WeaponSpecialBase::kMainSeat);
        laser->showRayEffect(CCPoint(22, 70));
    }
    return special;
}

void WeaponManager::discard(WeaponBase* weapon)
{
    weapon->stopSpriteActions();
    weapon->removeFromParentAndCleanup(true);
}

void WeaponManager::changeCannon(int level)
{
    // Example: a request for level 4 during a switch is ignored, while level 1 or 10 goes through;
    // 8 and 9 fail isCannonLevel and go through switchToSpecialWeapon.
    if (!isCannonLevel(level) || (level != 1 && level != kBigCannonLevel && isSwitching())) {
        return;
    }
    // Read before startCannonChange, which clears switching-to-special when nothing is being
    // restored; a special weapon raised but dropped this way is then given up. If the cannon
    // cannot be built, the flag stays set and nothing is undone.
    const bool specialUp = isSwitchingToSpecial() && !isRestoringCannon();
    startCannonChange(level);
    if (specialUp && !isSwitchingToSpecial()) {
        giveUpSpecialWeapon();
    }
}

void WeaponManager::giveUpSpecialWeapon()
{
    // Nothing was shot: what armed the weapon is undone, so that the next
    // one, whatever raises it, pays only for itself.
    HudPort& hud = HudPort::shared();
    hud.takeLaserArmedFromBackpack();
    hud.hideNormalWeaponButton();
    PlaySession* scene = getScene();
    if (scene) {
        scene->setSuperWeaponArmed(false);
    }
    // The teaching keeps its own charge, as when a weapon comes back down.
    if (scene && scene->isTutorialRunning()) {
        return;
    }
    returnSetAsideCharge();
    // Given back once: a later weapon sets its own aside.
    setIntegerSetting("OldLaserNum", 0);
}

void WeaponManager::returnSetAsideCharge()
{
    setIntegerSetting("UseLaser", 0);
    // The amount stored under "OldLaserNum" (0 when unset) is combined with the player's current
    // laser charge through CountLimits::added.
    player()->setLaserCharge(CountLimits::added(getIntegerSetting("OldLaserNum", 0), player()->laserCharge().intValue()));
}

void WeaponManager::startCannonChange(int level)
{
    WeaponBase* cannon = buildCannon(level);
    if (!cannon) {
        return;
    }
    WeaponBase* current = getCurrentWeapon();
    // With no current weapon the cannon becomes current at once; its switched-in notification then
    // ends the switch.
    if (!current) {
        setSwitching(true);
        setCurrentWeapon(cannon);
        cannon->setWeaponVisible(getIsWeaponVisible());
        cannon->switchIn();
        return;
    }
    // The current weapon is already leaving when a new one waits for it, or
    // when it is a used-up special weapon going down: it must not leave
    // twice.
    bool currentLeaving = getIncomingWeapon() || (isRestoringCannon() && isSwitchingToSpecial());
    setSwitching(true);
    if (WeaponBase* replaced = getIncomingWeapon()) {
        // The older waiting weapon is taken out of its layer; setIncomingWeapon then lets go of
        // it.
        discard(replaced);
    }
    setIncomingWeapon(cannon);
    // The new cannon starts aimed where the current weapon aims.
    cannon->aimAt(current->getAimPoint());
    // Once the cannon is asked for, a special weapon coming up or in use
    // goes for good; a used-up one being lowered still brings the player's
    // lasers back on its way out.
    if (!isRestoringCannon()) {
        setSwitchingToSpecial(false);
    }
    if (currentLeaving) {
        return;
    }
    // A weapon still coming in turns round.
    current->stopSpriteActions();
    // The laser sinks over kSpecialRiseSeconds; any other weapon uses its plain switchOut.
    if (current->getLevel() == kLaserLevel) {
        current->switchOutDownward(kSpecialRiseSeconds);
    } else {
        current->switchOut();
    }
}

void WeaponManager::switchToSpecialWeapon(int kind)
{
    // Only one special or switch step at a time: a request during any switch is dropped.
    if (isSwitchingToSpecial() || isRestoringCannon() || isSwitching()) {
        return;
    }
    WeaponBase* special = nullptr;
    WeaponBase* current = getCurrentWeapon();
    if (kind == kLaserLevel || kind == kStormLevel) {
        // With no current weapon no special is built, because placing one needs the current
        // weapon's aim point.
        special = current ? buildSpecial(kind) : nullptr;
        if (!special) {
            return;
        }
    }
    PlayerActorBase* p = player();
    if (OnlinePort::shared().hasFreeWeapon(p->getCannonLevel())) {
        HudPort::shared().hideFreeWeapon();
    }
    if (special) {
        PlaySessionServices::shared().playSoundEffect("bgm_change_cannon.mp3");
        setSwitching(true);
        setInitialCannon(false);
        setLevelButtonsEnabled(false);
        setIncomingWeapon(special);
        place(special);
        special->aimAt(current->getAimPoint());
        // The current cannon goes down; its switched-out notification, seeing
        // switching-to-special, stores it and raises the special weapon.
        current->switchOutDownward(kSpecialRiseSeconds);
        setSwitchingToSpecial(true);
    }
    AnalyticsPort::shared().logEvent("ChangeToSuperWeapon", playerBandParameters(*p));
}

void WeaponManager::onWeaponSwitchedOut()
{
    WeaponBase* old = getCurrentWeapon();
    if (!old) {
        return;
    }
    // Retained because setCurrentWeapon releases it while its aim point and parent are still read
    // below.
    old->retain();
    if (isRestoringCannon()) {
        // A cannon asked for meanwhile comes instead of the stored one.
        WeaponBase* cannon = getIncomingWeapon() ? getIncomingWeapon() : getStoredCannon();
        if (!cannon) {
            cannon = buildCannon(1);
        }
        if (WeaponBase* stored = getStoredCannon(); stored && stored != cannon) {
            discard(stored);
        }
        if (cannon) {
            cannon->aimAt(old->getAimPoint());
            setCurrentWeapon(cannon);
            cannon->setWeaponVisible(getIsWeaponVisible());
            cannon->switchInFromBelow(restoreRiseSeconds());
        }
        setStoredCannon(nullptr);
        setIncomingWeapon(nullptr);
        setSwitchingToSpecial(false);
    } else if (isSwitchingToSpecial()) {
        if (WeaponBase* special = getIncomingWeapon()) {
            // The cannon stays in its layer, hidden, as the stored cannon the retire brings back.
            setStoredCannon(old);
            setCurrentWeapon(special);
            special->setWeaponVisible(getIsWeaponVisible());
            old->setWeaponVisible(false);
            special->switchInFromBelow(kSpecialRiseSeconds);
            setIncomingWeapon(nullptr);
        }
    } else if (WeaponBase* incoming = getIncomingWeapon()) {
        setCurrentWeapon(incoming);
        incoming->setWeaponVisible(getIsWeaponVisible());
        incoming->switchIn();
        setIncomingWeapon(nullptr);
        // A cannon lowered for a special weapon that never came up, and the
        // cannon kept under a special weapon given up, will not be back.
        if (old->getParent()) {
            discard(old);
        }
        if (WeaponBase* stored = getStoredCannon()) {
            discard(stored);
            setStoredCannon(nullptr);
        }
    }
    old->release();
}

void WeaponManager::onWeaponSwitchedIn()
{
    WeaponBase* current = getCurrentWeapon();
    if (!current) {
        return;
    }
    // Every weapon reaching the player ends the switch, and the player's level follows it, 8 or 9
    // included.
    setSwitching(false);
    current->setWeaponVisible(getIsWeaponVisible());
    player()->setCannonLevel(current->getLevel());
    if (!isRestoringCannon()) {
        return;
    }
    setRestoringCannon(false);
    setLevelButtonsEnabled(true);
    if (!isCannonLevel(current->getLevel()) || (getScene() && getScene()->isTutorialRunning())) {
        return;
    }
    // After a restore to a cannon outside the tutorial, the set-aside charge comes back and the
    // equipped shell is put on again; if that fails, a free weapon is equipped instead.
    returnSetAsideCharge();
    if (!useEquippedShell(sharedShellType(), false)) {
        OnlinePort::shared().equipAvailableFreeWeapon();
    }
}

void WeaponManager::retireSpecialWeapon()
{
    WeaponBase* current = getCurrentWeapon();
    if (!current) {
        return;
    }
    setSwitching(true);
    setInitialCannon(false);
    // Set before the weapon goes down so its switched-out notification takes the restore branch.
    setRestoringCannon(true);
    // The special weapon takes kSpecialRetireSeconds (2 s) to go down, against 1 s to come up.
    current->switchOutDownward(kSpecialRetireSeconds);
}

void WeaponManager::resetWeapon()
{
    setRestoringCannon(false);
    setSwitchingToSpecial(false);
    // Every weapon in any slot leaves its layer before the slots are cleared.
    for (WeaponBase* weapon : { getIncomingWeapon(), getStoredCannon(), getCurrentWeapon() }) {
        if (weapon) {
            discard(weapon);
        }
    }
    setIncomingWeapon(nullptr);
    setStoredCannon(nullptr);
    setCurrentWeapon(nullptr);

    WeaponBase* cannon = buildCannon(1);
    setCurrentWeapon(cannon);
    if (cannon) {
        CCPoint at = cannon->getPosition();
        // Aimed at a point 30 units above its own position.
        cannon->aimAt(CCPoint(at.x, at.y + 30));
        cannon->getSprite()->setVisible(true);
        cannon->setVisible(true);
        cannon->setButtonsEnabled(true);
        // Made ready here directly, since no switch-in runs for this cannon.
        cannon->setReady(true);
    }
    setSwitching(false);
}

void WeaponManager::requestCannonLevel(int level)
{
    // A level chosen through the buttons means the first cannon is no longer the one shown.
    setInitialCannon(false);
    changeCannon(level);
}

void WeaponManager::setLevelButtonsEnabled(bool enabled)
{
    WeaponBase* current = getCurrentWeapon();
    // Only cannons have level buttons; a special weapon is left unchanged.
    if (current && isCannonLevel(current->getLevel())) {
        current->setButtonsEnabled(enabled);
    }
}

void WeaponManager::setWeaponVisible(bool visible)
{
    // The base keeps the flag so that weapons placed later are shown or hidden to match.
    WeaponManagerBase::setWeaponVisible(visible);
    if (WeaponBase* current = getCurrentWeapon()) {
        current->setWeaponVisible(visible);
    }
}

void WeaponManager::fire(const CCPoint& point)
{
    WeaponBase* current = getCurrentWeapon();
    if (!current || !current->isReady()) {
        return;
    }
    current->fire(point);
    double now = 0;
    // When the frame clock gives no time, the shot goes unstamped and the previous time stays; the
    // seat shots reuse this stamp.
    if (FrameClock::now(now)) {
        current->setLastFireTime(now);
    }
}

void WeaponManager::fireFromSeat(const CCPoint& point, int seat)
{
    WeaponBase* current = getCurrentWeapon();
    if (!current) {
        return;
    }
    if (current->isReady()) {
        current->fireFromSeat(point, seat);
    } else {
        // A weapon still switching keeps turning toward the seat's target without shooting.
        current->aimAt(point);
    }
}

int WeaponManager::getCannonLevel()
{
    WeaponBase* current = getCurrentWeapon();
    return current ? current->getLevel() : 0;
}

bool WeaponManager::isLaserFiring()
{
    // The level is checked before the cast, so only a level-8 current weapon is asked whether it
    // is firing.
    auto* laser = getCannonLevel() == kLaserLevel ? dynamic_cast<WeaponSpecialBase*>(getCurrentWeapon()) : nullptr;
    return laser && laser->isFiring();
}

void WeaponManager::weaponSwitchedIn(WeaponBase* weapon)
{
    // A notification from a weapon no longer current, such as a waiting one discarded meanwhile,
    // is ignored.
    if (weapon == getCurrentWeapon()) {
        onWeaponSwitchedIn();
    }
}

void WeaponManager::weaponSwitchedOut(WeaponBase* weapon)
{
    if (weapon == getCurrentWeapon()) {
        onWeaponSwitchedOut();
    }
}

void WeaponManager::specialWeaponFinished(WeaponBase* weapon)
{
    if (weapon == getCurrentWeapon()) {
        retireSpecialWeapon();
    }
}

// A cannon's level buttons arrive here and go through the same checks as any request.
void WeaponManager::cannonLevelRequested(int level) { requestCannonLevel(level); }
