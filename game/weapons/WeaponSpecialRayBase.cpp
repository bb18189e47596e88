/*
 * Implements the level-8 laser. `initSpecial` sets its frames and level, and `switchIn` raises it
 * from below. `fire` aims, spends a charge, plays the recoil and schedules `fireDelayedRay`, which
 * lays a pooled ray actor through `layRay` and shakes the scene. The rainbow beam effect is a
 * main-layer child found by the tag `getSeat() + kBeamEffectTagBase`, so `showRayEffect`,
 * `removeRayEffect` and `cleanup` all find it by that tag rather than by a stored pointer. The
 * sprite held through `setRayEffect` is a separate object, retained in `m_rayEffect`.
 */
#include "game/weapons/WeaponSpecialRayBase.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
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
#include "game/player/PlayerActorBase.h"
#include "game/weapons/BulletActor.h"

#include <cmath>
#include <numbers>

using namespace engine2d;

namespace {

// `showRayEffect` adds this sheet to the shared frame cache and the destructor removes it, so both
// must name the same file.
constexpr const char* kRainbowSheet = "caihong.plist";
// With five frames, one rainbow cycle takes 5 × 0.15 = 0.75 s and then repeats.
constexpr float kRainbowFrameSeconds = 0.15f;

} // namespace

WeaponSpecialRayBase::~WeaponSpecialRayBase()
{
    // This removal pairs with the add in `showRayEffect`. The rainbow sprite itself is taken off
    // the layer by `cleanup`, not here.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kRainbowSheet);
    // Passing null stops and releases any held effect without retaining a new one.
    setRayEffect(nullptr);
    // Drops a pending `fireDelayedRay` and every other selector scheduled on this object.
    getScheduler()->unscheduleAllSelectorsForTarget(this);
}

// The new sprite is retained before the old one is released, so passing the held sprite again
// keeps it alive. For example, a count of 1 goes to 2 and back to 1 instead of reaching 0.
void WeaponSpecialRayBase::setRayEffect(QNSprite* effect)
{
    if (effect) {
        effect->retain();
    }
    if (m_rayEffect) {
        m_rayEffect->setPlaying(false);
        m_rayEffect->release();
    }
    m_rayEffect = effect;
}

// Returns false only when the base `initWithFrames` fails; the level and anchors are set only
// after it succeeds.
bool WeaponSpecialRayBase::initSpecial(const CCPoint& position, int charge, int shotCost)
{
    if (!initWithFrames(
            "actor_cannon_jiguang_02.png", "actor_cannon_jiguang_01.png", position, 0.5f, charge, shotCost)) {
        return false;
    }
    setLevel(8);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The sprite turns about a point below its centre: 40% of its height on a pad and 5/12 ≈ 41.7%
    // elsewhere.
    getSprite()->setAnchorPoint(isPad() ? CCPoint(0.5f, 0.4f) : CCPoint(0.5f, 5.0f / 12.0f));
    return true;
}

void WeaponSpecialRayBase::switchIn()
{
    setBusy(true);
    PlaySessionServices::shared().playSoundEffect("bgm_change_cannon.mp3");
    switchInFromBelow(kRiseSeconds);
    // Matches the `setLevel(8)` done in `initSpecial` on the shared player actor's cannon level.
    PlayerActorBase::sharedPlayerActor()->setCannonLevel(8);
}

void WeaponSpecialRayBase::cleanup()
{
    removeRayEffect();
    WeaponSpecialBase::cleanup();
}

void WeaponSpecialRayBase::showRayEffect(const CCPoint& offset)
{
    CCLayer* layer = mainLayer();
    const int tag = getSeat() + kBeamEffectTagBase;
    // Returns when there is no main layer or a child with this seat's tag already exists, so each
    // seat gets one rainbow at most.
    if (!layer || layer->getChildByTag(tag)) {
        return;
    }
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(kRainbowSheet);
    // Gathers frames 1 to 5 of the pattern; with none found, nothing joins the layer.
    CCArray* frames = numberedFrames("caihong_%d.png", 1, 5);
    CCSprite* rainbow = CCSprite::spriteWithSpriteFrameName("caihong_1.png");
    if (!rainbow || frames->count() == 0) {
        return;
    }
    rainbow->runAction(CCRepeatForever::create(
        CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, kRainbowFrameSeconds))));
    rainbow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The position is taken once, as the weapon's position plus the offset; the rainbow does not
    // follow later moves.
    rainbow->setPosition(CCPoint(getPosition().x + offset.x, getPosition().y + offset.y));
    // The seat tag is what `removeRayEffect` and `showRayEffectForSeat` look up.
    layer->addChild(rainbow, 1, tag);
}

void WeaponSpecialRayBase::removeRayEffect()
{
    CCLayer* layer = mainLayer();
    CCNode* rainbow = layer ? layer->getChildByTag(getSeat() + kBeamEffectTagBase) : nullptr;
    if (rainbow) {
        // Actions stop before removal, so the repeating animation is halted along with the node.
        rainbow->stopAllActions();
        layer->removeChild(rainbow, true);
    }
}

void WeaponSpecialRayBase::fire(const CCPoint& target)
{
    // Aiming, taking an armed laser and clearing the old one run on every tap, even while a shot
    // is under way; only the steps after the check are gated.
    aimAt(target);
    takeArmedLaser();
    clearOldLaserWhenCharged();
    if (isFiring()) {
        return;
    }
    // Firing is set before scheduling, so a second tap during the 2 s wait returns at the check
    // and spends no second charge.
    setFiring(true);
    consumeCharge();
    // The selector repeats every `kRayDelay` until `fireDelayedRay` unschedules itself on its
    // first run, giving one ray 2 s after the tap.
    schedule(schedule_selector(WeaponSpecialRayBase::fireDelayedRay), kRayDelay);
    CCSprite* sprite = getSprite();
    if (CCAnimate* recoil = getFireAnimation(); sprite && recoil) {
        // Stopping the recoil first lets it start over if it is still running from an earlier
        // shot.
        sprite->stopAction(recoil);
        sprite->runAction(recoil);
    }
    removeRayEffect();
}

void WeaponSpecialRayBase::fireDelayedRay(float)
{
    unschedule(schedule_selector(WeaponSpecialRayBase::fireDelayedRay));
    // The finish check comes whether or not the ray does.
    scheduleFinishCheck(kFinishDelay);
    if (!isPlaying()) {
        return;
    }
    PlaySessionServices::shared().playSoundEffect("bgm_laser.aif");
    const CCPoint from = getPosition();
    // The ray starts at the weapon with muzzle 0, shifted 20 points left, and heads toward a point
    // 100 units along the sprite's rotation.
    layRay(from, alongSpriteAim(from), 0, CCPoint(-20, 0), kMainSeat, kPlainRayAnimation);
    if (PlaySession* session = PlaySession::current()) {
        // The main seat's laser charge is cleared only after the ray is laid.
        session->clearLaserCharge(kMainSeat);
    }
    if (CCSprite* sprite = getSprite(); sprite && sprite->getChildByTag(kSpriteMarkTag)) {
        sprite->removeChildByTag(kSpriteMarkTag, true);
    }
    CCCallFunc* shake = CCCallFunc::create(this, callfunc_selector(WeaponSpecialBase::shakeScene));
    // `shakeScene` runs at once; the 1.7 s delay that follows only lengthens the sequence.
    runAction(CCSequence::createWithTwoActions(shake, CCDelayTime::create(kShakeHold)));
}

CCPoint WeaponSpecialRayBase::alongSpriteAim(const CCPoint& from)
{
    CCSprite* sprite = getSprite();
    // Rotation is in degrees, clockwise from up. A rotation of 0 gives (`from.x`, `from.y` + 100)
    // and 90 gives (`from.x` + 100, `from.y`).
    const float theta = (sprite ? sprite->getRotation() : 0.0f) * std::numbers::pi_v<float> / 180;
    return CCPoint(from.x + std::sin(theta) * 100, from.y + std::cos(theta) * 100);
}

void WeaponSpecialRayBase::layRay(
    const CCPoint& from, const CCPoint& target, float muzzle, const CCPoint& offset, int seat, int animation)
{
    QNScene* scene = frameworkScene();
    // Returns silently with no scene or when the pool yields no `BulletActor`.
    if (!scene) {
        return;
    }
    auto* ray = dynamic_cast<BulletActor*>(takeActorFromPool("RayBulletActor"));
    if (!ray) {
        return;
    }
    const CCPoint direction = ccpNormalize(CCPoint(target.x - from.x, target.y - from.y));
    ray->activate();
    ray->setGroup(ActorGroups::kHeroBullet);
    ray->setDirection(direction);
    ray->setFireStamp(getLastFireTime());
    // For example, from (100,50) toward (100,150) with muzzle 0 and offset (-20,0): the direction
    // is (0,1) and the position is (80,50).
    ray->setPosition(
        CCPoint(from.x + direction.x * muzzle + offset.x, from.y + direction.y * muzzle + offset.y));
    ray->setTarget(target);
    if (QNSprite* picture = ray->getSprite()) {
        // The picture is stopped, the actor's depth set, then the picture started again with its
        // end callback and rotation.
        picture->setPlaying(false);
        ray->setZ(kRayZ);
        picture->setPlaying(true);
        // When the picture's animation ends, the ray deactivates itself, so a ray lasts one run of
        // its animation.
        picture->setAnimationEndCallback(callfunc_selector(BulletActor::deactivate), ray);
        picture->setRotation(directionAngle(direction));
    }
    ray->setSeat(seat);
    ray->setAnimationIndex(animation);
    // The ray joins the scene only after every field is set.
    scene->addObject(ray);
}
