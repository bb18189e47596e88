/*
 * Runs the weapon of one seat in the two-player scene on top of WeaponManager's switching. It
 * records its seat before the base init so the first cannon is built for that seat. Its cannon
 * changes accept levels 1 to 7 only, even while a switch runs. Both special kinds bring up the
 * seat's laser, turned to the seat's side. Aiming turns the current weapon's sprite itself toward
 * the target, and a finished switch sets the level of the seat's player rather than the main
 * player.
 */
#include "game/weapons/WeaponManagerFight.h"

#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/WeaponSpecialRayFight.h"

#include <cmath>
#include <numbers>

using namespace engine2d;

namespace {

// Where each seat's rainbow glows beside its cannon, and whether it is
// turned the other way.
const CCPoint kRainbowOffset[2] = { CCPoint(46, -23), CCPoint(-46, 25) };

} // namespace

WeaponManagerFight* WeaponManagerFight::create(const CCPoint& position, float angle, PlaySession* scene, int seat)
{
    auto* manager = new WeaponManagerFight();
    if (!manager->initForSeat(position, angle, scene, seat)) {
        manager->release();
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

bool WeaponManagerFight::initForSeat(const CCPoint& position, float angle, PlaySession* scene, int seat)
{
    // The seat comes first: the first cannon is built for it.
    m_seat = seat;
    return init(position, angle, scene);
}

void WeaponManagerFight::changeCannon(int level)
{
    WeaponBase* current = getCurrentWeapon();
    // Level 10 and the level already shown are rejected; unlike the main game, a request during a
    // switch is still passed to startCannonChange.
    if (level < 1 || level > 7 || (current && current->getLevel() == level)) {
        return;
    }
    startCannonChange(level);
}

WeaponBase* WeaponManagerFight::buildSpecial(int kind)
{
    if (kind != kLaserLevel && kind != kStormLevel) {
        return nullptr;
    }
    // Kinds 8 and 9 both give the seat's laser.
    auto* laser = new WeaponSpecialRayFight();
    laser->autorelease();
    if (!laser->initSpecial(getPosition(), kSpecialCharge, kSpecialCharge)) {
        report("the seat's laser cannot be built: its frames or arrows are missing");
        return nullptr;
    }
    laser->setSeat(m_seat);
    // Seat 1 uses the second offset and the flipped rainbow; every other seat uses the first.
    const int side = m_seat == 1 ? 1 : 0;
    laser->showRayEffectForSeat(kRainbowOffset[side], side == 1);
    return laser;
}

void WeaponManagerFight::switchToSpecialWeapon(int kind)
{
    WeaponBase* current = getCurrentWeapon();
    if (isSwitchingToSpecial() || isRestoringCannon() || isSwitching() || !current) {
        return;
    }
    WeaponBase* laser = buildSpecial(kind);
    if (!laser) {
        return;
    }
    PlaySessionServices::shared().playSoundEffect("bgm_change_cannon.mp3");
    setSwitching(true);
    setInitialCannon(false);
    setLevelButtonsEnabled(false);
    setIncomingWeapon(laser);
    place(laser);
    laser->aimAt(current->getAimPoint());
    if (laser->getSprite() && current->getSprite()) {
        // The laser's sprite starts turned as the cannon's sprite is.
        laser->getSprite()->setRotation(current->getSprite()->getRotation());
    }
    current->switchOutDownward(1.0f);
    setSwitchingToSpecial(true);
}

void WeaponManagerFight::aimAt(const CCPoint& point)
{
    WeaponBase* current = getCurrentWeapon();
    CCSprite* sprite = current ? current->getSprite() : nullptr;
    if (!sprite) {
        return;
    }
    // The angle is measured from the sprite's world position when it has a parent.
    const CCPoint from = sprite->getParent() ? sprite->getParent()->convertToWorldSpace(sprite->getPosition())
                                             : sprite->getPosition();
    const CCPoint direction = ccpNormalize(CCPoint(point.x - from.x, point.y - from.y));
    // atan2(x, y) is the angle from straight up, clockwise: a target straight above gives 0, one
    // straight to the right 90; the weapon's own rotation and 180 are added.
    sprite->setRotation(
        std::atan2(direction.x, direction.y) * 180 / std::numbers::pi_v<float> + current->getRotation() + 180);
    sprite->setAnchorPoint(CCPoint(0.5f, 0.2f));
    current->aimAt(point);
}

void WeaponManagerFight::onWeaponSwitchedIn()
{
    WeaponBase* current = getCurrentWeapon();
    if (!current) {
        return;
    }
    setSwitching(false);
    current->setWeaponVisible(getIsWeaponVisible());
    if (PlaySession* session = getScene()) {
        // The session's player for this seat gets the level, 8 included.
        session->getSeatPlayer(m_seat)->setCannonLevel(current->getLevel());
    }
    if (!isRestoringCannon()) {
        return;
    }
    setLevelButtonsEnabled(true);
    setRestoringCannon(false);
    // Back on a cannon, "UseLaser" is cleared; no set-aside charge is returned here.
    if (current->getLevel() <= 7) {
        setIntegerSetting("UseLaser", 0);
    }
}
