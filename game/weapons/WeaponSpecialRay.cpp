/*
 * The main game's laser. fire turns the sprite to the target and spends the laser stock and
 * charge, then shootAtLastTarget reaches shootLaser. shootLaser lays the ray, shakes the scene at
 * 0.8 s and calls endShot at 3 s. endShot either readies the laser for another stored super-weapon
 * shot or runs the finish check and removes the ray. shootLaserAt is a separate path that shoots
 * for a given seat at a point given as text, and ends through a scheduled finish check instead of
 * endShot.
 */
#include "game/weapons/WeaponSpecialRay.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"

#include <cstdio>

using namespace engine2d;

namespace {

CCPoint spriteWorldPosition(CCSprite* sprite)
{
    // A sprite with no parent uses its own position as is.
    return sprite->getParent() ? sprite->getParent()->convertToWorldSpace(sprite->getPosition())
                               : sprite->getPosition();
}

} // namespace

void WeaponSpecialRay::fire(const CCPoint& target)
{
    // The aim is taken before the checks, so a refused tap still turns the weapon unless a shot is
    // running.
    aimAt(target);
    CCSprite* sprite = getSprite();
    if (isFiring() || !isReady() || isBusy() || !sprite) {
        return;
    }
    const CCPoint from = spriteWorldPosition(sprite);
    const CCPoint direction = ccpNormalize(CCPoint(target.x - from.x, target.y - from.y));
    // The weapon's own rotation is added to the angle of the direction.
    sprite->setRotation(directionAngle(direction) + getRotation());
    takeArmedLaser();
    clearOldLaserWhenCharged();
    setFiring(true);
    consumeCharge();
    shootAtLastTarget();
    char text[64];
    // The text form is "{x,y}" with six decimals; for example, (100, 200) gives
    // "{100.000000,200.000000}".
    std::snprintf(text, sizeof text, "{%f,%f}", target.x, target.y);
    m_lastTarget = text;
    if (CCAnimate* recoil = getFireAnimation()) {
        sprite->stopAction(recoil);
        sprite->runAction(recoil);
    }
}

void WeaponSpecialRay::fireFromSeat(const CCPoint& target, int) { fire(target); }

void WeaponSpecialRay::shootAtLastTarget() { shootLaser(m_lastTarget); }

void WeaponSpecialRay::shootLaser(const std::string&)
{
    if (!isPlaying()) {
        // No ray outside play, and nothing of the store or the charge is
        // spent; the shot still ends, so the laser does not stay firing.
        runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kShakeDelay + kShotEndDelay),
            CCCallFunc::create(this, callfunc_selector(WeaponSpecialRay::endShot))));
        return;
    }
    spendStoredSuperWeapon();
    if (HudPort::shared().takeLaserArmedFromBackpack()) {
        PlayerActorBase::sharedPlayerActor()->useLaserNum(1);
    }
    PlaySessionServices::shared().playSoundEffect("bgm_laser.aif");
    // The muzzle lies the length of (30, 85) from the sprite, about 90.1.
    placeRay(ccpLength(CCPoint(30, 85)));
    // The shake comes at 0.8 s, and endShot runs 2.2 s after that.
    runAction(CCSequence::create(CCDelayTime::create(kShakeDelay),
        CCCallFunc::create(this, callfunc_selector(WeaponSpecialBase::shakeScene)),
        CCDelayTime::create(kShotEndDelay),
        CCCallFunc::create(this, callfunc_selector(WeaponSpecialRay::endShot)), nullptr));
    if (PlaySession* session = PlaySession::current()) {
        session->clearLaserCharge(getSeat());
    }
}

void WeaponSpecialRay::spendStoredSuperWeapon()
{
    PlaySession* session = PlaySession::current();
    const int stored = getIntegerSetting("k_supperWeaponNum", 0);
    if (!session || !session->isSuperWeaponArmed() || stored <= 0) {
        return;
    }
    const long long unit = GameSetting::sharedGameSetting()->getLaserEnergyUnit();
    const long long multiplier = session->getStageCoinMultiplier();
    // The early return above means stored is at least 1, so left is never negative.
    const int left = stored - 1;
    setIntegerSetting("k_supperWeaponNum", left);
    // Charges are counts: the stored total is whatever the settings held,
    // up to the bound, so what is left of it after a spend (below 0 too) is
    // held the same way before it is kept or becomes the charge.
    const long long keptInStore = unit * left * multiplier;
    setIntegerSetting("k_supperWeaponSaveNormal", CountLimits::held(keptInStore));
    // With a unit of 100, a multiplier of 2, 3 stored shots and a saved total of 1000, the store
    // keeps 400 and the total drops to 800. The 400 beyond the store becomes both the charge and
    // "OldLaserNum".
    const long long total = getIntegerSetting("k_supperWeaponTotalSave", 0) - multiplier * unit;
    setIntegerSetting("k_supperWeaponTotalSave", CountLimits::held(total));
    const long long beyond = total - keptInStore;
    if (beyond > 0) {
        session->getMainPlayer()->setLaserCharge(CountLimits::held(beyond));
        setIntegerSetting("OldLaserNum", CountLimits::held(beyond));
    }
    // The store marker is hidden only when the last stored shot is spent.
    if (left == 0) {
        HudPort::shared().hideStoredSuperWeaponMarker();
    }
}

void WeaponSpecialRay::placeRay(float muzzle)
{
    if (CCSprite* sprite = getSprite()) {
        const CCPoint from = spriteWorldPosition(sprite);
        layRay(from, alongSpriteAim(from), muzzle, CCPointZero, getSeat(), kRayAnimation);
    }
}

void WeaponSpecialRay::shootLaserAt(const std::string& target, int seat)
{
    if (!isPlaying()) {
        return;
    }
    PlaySessionServices::shared().playSoundEffect("bgm_laser.aif");
    // The target text is read by CCPointFromString. The ray starts at the weapon's position with
    // no muzzle distance, offset by (10, -20), and uses the plain ray animation.
    layRay(getPosition(), CCPointFromString(target.c_str()), 0, CCPoint(10, -20), seat, kPlainRayAnimation);
    scheduleFinishCheck(kFinishDelay);
    if (PlaySession* session = PlaySession::current()) {
        session->clearLaserCharge(seat);
    }
}

void WeaponSpecialRay::endShot()
{
    PlaySession* session = PlaySession::current();
    // While the armed store still has shots left, the ray effect and the armed flag are kept for
    // the next shot.
    if (session && session->isSuperWeaponArmed() && getIntegerSetting("k_supperWeaponNum", 0) > 0) {
        onReadyAgain();
        return;
    }
    // Calling checkFinished directly hands a used-up laser to the listener, or readies one that
    // still has charge.
    checkFinished(0);
    removeRayEffect();
    if (session) {
        session->setSuperWeaponArmed(false);
    }
    HudPort::shared().hideNormalWeaponButton();
}
