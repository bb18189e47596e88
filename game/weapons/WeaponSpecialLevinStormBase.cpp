/*
 * The lightning storm loads its three sprite sheets at init and drops them in the destructor. A
 * tap aims, marks the storm firing, settles the laser settings, takes the charge and shows the
 * charge glow, then schedules onChargeComplete. That callback plays the throw sound, calls
 * shootStorm and removes the glow. shootStorm launches one bolt from the actor pool into the
 * framework scene, clears the seat's laser charge and schedules the base finish check. m_charged
 * refuses new taps from the start of the charge until the bolt has been thrown.
 */
#include "game/weapons/WeaponSpecialLevinStormBase.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"
#include "game/effects/FrameAnimation.h"
#include "game/weapons/BulletActor.h"

#include <cstdio>

using namespace engine2d;

namespace {

constexpr const char* kStormSheets[]
    = { "weaponLevinStorm.plist", "LevinStorm_xuli1.plist", "LevinStorm_xuli2.plist" };
constexpr float kStormGlowFrameSeconds = 0.1f;

} // namespace

WeaponSpecialLevinStormBase::~WeaponSpecialLevinStormBase()
{
    for (const char* sheet : kStormSheets) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet);
    }
    // Stopping every selector keeps a pending onChargeComplete or checkFinished from running on a
    // destroyed storm.
    getScheduler()->unscheduleAllSelectorsForTarget(this);
}

bool WeaponSpecialLevinStormBase::initSpecial(const CCPoint& position, int charge, int shotCost)
{
    // The sheets are loaded before the weapon is built, so showIdleEffect can find its glow
    // frames.
    for (const char* sheet : kStormSheets) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    if (!initWithFrames("weaponLevinStorm.png", "weaponLevinStorm.png", position, 0.5f, charge, shotCost)) {
        return false;
    }
    setLevel(9);
    m_charged = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    showIdleEffect();
    // Setting the sprite's anchor to 0.34 of its height moves the point the sprite rotates about
    // when it aims.
    getSprite()->setAnchorPoint(CCPoint(0.5f, 0.34f));
    return true;
}

CCSprite* WeaponSpecialLevinStormBase::addGlow(const char* prefix, int tag)
{
    // The glow uses frames 1 to 5. When none are found, no glow is added and null is returned.
    CCArray* frames = numberedFrames(std::string(prefix) + "%d.png", 1, 5);
    CCSprite* sprite = getSprite();
    if (frames->count() == 0 || !sprite) {
        return nullptr;
    }
    CCSprite* glow = CCSprite::spriteWithSpriteFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)));
    glow->runAction(CCRepeatForever::create(
        CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, kStormGlowFrameSeconds))));
    glow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Pad positions are double the phone ones, to match the larger sprite.
    glow->setPosition(isPad() ? CCPoint(48, 51) : CCPoint(24, 26));
    sprite->addChild(glow, kEffectZ, tag);
    return glow;
}

// The idle glow has tag -1, so removing the charge glow by its tag leaves the idle glow in place.
void WeaponSpecialLevinStormBase::showIdleEffect() { addGlow("xl0", -1); }

void WeaponSpecialLevinStormBase::showChargeEffect()
{
    addGlow("x0", kChargeEffectTag);
    // This is the flag that makes fire ignore taps until shootStorm clears it.
    m_charged = true;
}

void WeaponSpecialLevinStormBase::fire(const CCPoint& target)
{
    if (isFiring() || m_charged) {
        return;
    }
    // The aim must come before setFiring, because aimAt does nothing while firing.
    aimAt(target);
    m_target = target;
    setFiring(true);
    takeArmedLaser();
    clearOldLaserWhenCharged();
    consumeCharge();
    showChargeEffect();
    schedule(schedule_selector(WeaponSpecialLevinStormBase::onChargeComplete), kChargeSeconds);
    // Stopping the recoil first lets it restart from its first frame.
    if (CCSprite* sprite = getSprite(); sprite && getFireAnimation()) {
        sprite->stopAction(getFireAnimation());
        sprite->runAction(getFireAnimation());
    }
}

void WeaponSpecialLevinStormBase::onChargeComplete(float)
{
    // The callback is unscheduled so it runs once per charge.
    unschedule(schedule_selector(WeaponSpecialLevinStormBase::onChargeComplete));
    m_shootingSoundId = PlaySessionServices::shared().playSoundEffect("LevinStorm_shooting_sound.wav");
    shootStorm(m_target);
    if (CCSprite* sprite = getSprite()) {
        sprite->removeChildByTag(kChargeEffectTag, true);
    }
}

void WeaponSpecialLevinStormBase::shootStorm(const CCPoint& target)
{
    // Outside play no bolt flies and nothing is taken of the player's
    // charge, but the storm still finishes, so it does not stay firing.
    QNScene* scene = frameworkScene();
    // When not in play, with no scene, or when the pool returns something other than a
    // BulletActor, the bolt is null and only the finish check below runs.
    auto* bolt = isPlaying() && scene ? dynamic_cast<BulletActor*>(takeActorFromPool("LevinStormBulletActor"))
                                      : nullptr;
    if (bolt) {
        const CCPoint at = getPosition();
        const CCPoint direction = ccpNormalize(CCPoint(target.x - at.x, target.y - at.y));
        bolt->activate();
        bolt->loadLevelSettings();
        bolt->setGroup(ActorGroups::kHeroBullet);
        bolt->setDirection(direction);
        bolt->setFireStamp(getLastFireTime());
        // On a phone the bolt starts 26 to the left of the weapon and moves at half the pad speed.
        bolt->setPosition(isPad() ? at : CCPoint(at.x - 26, at.y));
        bolt->setSpeed(isPad() ? 1200 : 600);
        bolt->setTarget(target);
        bolt->setZ(kBoltZ);
        if (QNSprite* picture = bolt->getSprite()) {
            // The bolt's picture is turned to match its flight direction, using the same
            // clockwise-from-up angle.
            picture->setRotation(directionAngle(direction));
        }
        scene->addObject(bolt);
        if (PlaySession* session = PlaySession::current()) {
            session->clearLaserCharge(getSeat());
        }
    }
    scheduleFinishCheck(kFinishSeconds);
    // Clearing m_charged here lets taps through again, but isFiring still blocks them until the
    // finish check.
    m_charged = false;
}
