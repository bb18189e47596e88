/*
 * Overrides the laser's shot for a two-player seat. `fire` turns the sprite toward the target in
 * world space, spends a charge, stores the target as text and calls `shootAtLastTarget`, with the
 * recoil and rainbow removal as in the base laser. `shootLaser` schedules the finish check and,
 * only during play, places the ray at the muzzle distance and clears this seat's laser charge.
 * `showRayEffectForSeat` shows the base rainbow and then turns it sideways.
 */
#include "game/weapons/WeaponSpecialRayFight.h"

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"

#include <cstdio>

using namespace engine2d;

namespace {

// The ray starts this far out along the aim.
const CCPoint kMuzzle(50, 105);

} // namespace

void WeaponSpecialRayFight::fire(const CCPoint& target)
{
    aimAt(target);
    CCSprite* sprite = getSprite();
    // An aim still happens when the shot is refused, so the weapon follows taps while busy or used
    // up.
    if (isFiring() || !isReady() || !sprite) {
        return;
    }
    // The sprite's point is taken in world space when it has a parent, so the angle is measured
    // between two world points.
    const CCPoint from = sprite->getParent() ? sprite->getParent()->convertToWorldSpace(sprite->getPosition())
                                             : sprite->getPosition();
    // The weapon's own rotation is added because the sprite's rotation is relative to its parent.
    sprite->setRotation(directionAngle(ccpNormalize(CCPoint(target.x - from.x, target.y - from.y))) + getRotation());
    setFiring(true);
    consumeCharge();
    char text[64];
    // The target is stored as text in the form `"{x,y}"`, for example `"{120.000000,300.000000}"`
    // for (120, 300).
    std::snprintf(text, sizeof text, "{%f,%f}", target.x, target.y);
    setLastTarget(text);
    shootAtLastTarget();
    if (CCAnimate* recoil = getFireAnimation()) {
        sprite->stopAction(recoil);
        sprite->runAction(recoil);
    }
    removeRayEffect();
}

void WeaponSpecialRayFight::shootLaser(const std::string&)
{
    // The finish check is scheduled before the play check, so the weapon is retired either way.
    scheduleFinishCheck(kFinishDelay);
    if (!isPlaying()) {
        return;
    }
    PlaySessionServices::shared().playSoundEffect("bgm_laser.aif");
    // The muzzle distance is the length of (50,105): √13525 ≈ 116.3 points out along the aim.
    placeRay(ccpLength(kMuzzle));
    if (PlaySession* session = PlaySession::current()) {
        // Clears this weapon's own seat charge, not the main seat's.
        session->clearLaserCharge(getSeat());
    }
}

void WeaponSpecialRayFight::showRayEffectForSeat(const CCPoint& offset, bool flip)
{
    showRayEffect(offset);
    CCLayer* layer = mainLayer();
    // The rainbow is found again by tag. This also turns one that `showRayEffect` left in place
    // because it already existed.
    if (CCNode* rainbow = layer ? layer->getChildByTag(getSeat() + kBeamEffectTagBase) : nullptr) {
        rainbow->setRotation(flip ? -90.0f : 90.0f);
    }
}
