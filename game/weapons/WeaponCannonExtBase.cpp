/*
 * Adds seats and firing to the level cannon. shoot, called by fire for the main player and by
 * fireFromSeat for the two-player seats, aims the cannon and replays the recoil. It then takes a
 * bullet from the pool and fills in its level, shell, direction, speed and animation. After that
 * it attaches a particle trail, adds the bullet to the scene, charges the paying seat's player and
 * plays the fire sound. onLevelButton shows a sparkle and a short frame effect on the scene root,
 * steps the seat player's cannon and tells the listener the new level. Tags keep each scene-root
 * effect to one at a time.
 */
#include "game/weapons/WeaponCannonExtBase.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"
#include "game/effects/FrameAnimation.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"
#include "game/weapons/EquippedShell.h"
#include "game/weapons/WeaponNotification.h"

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace engine2d;

namespace {

constexpr int kBulletZ = 100;
constexpr int kTrailZ = 3;

QNScene* frameworkScene()
{
    // Null when there is no shared game; each caller checks for it.
    return QNGameController::hasSharedGame() ? QNGameController::sharedGame()->getScene() : nullptr;
}

CCNode* sceneRoot()
{
    QNScene* scene = frameworkScene();
    return scene ? scene->getCCScene() : nullptr;
}

float degrees(float radians) { return radians * 180 / std::numbers::pi_v<float>; }

} // namespace

bool WeaponCannonExtBase::initWithLevel(int level, const CCPoint& position, int seat)
{
    if (!WeaponCannonBase::initWithLevel(level, position, seat)) {
        return false;
    }
    setSeat(seat);
    return true;
}

PlayerActorBase* WeaponCannonExtBase::seatPlayer()
{
    PlaySession* session = PlaySession::current();
    return session ? session->getSeatPlayer(m_seat) : nullptr;
}

void WeaponCannonExtBase::aimAt(const CCPoint& target)
{
    // The main seat and a cannon without a sprite use the plain aim, which also refreshes the
    // muzzle point.
    if (m_seat == kMainSeat || !getSprite()) {
        WeaponBase::aimAt(target);
        return;
    }
    CCSprite* sprite = getSprite();
    CCPoint from = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    CCPoint direction = ccpNormalize(CCPoint(target.x - from.x, target.y - from.y));
    // Subtracts the node's own rotation so the sprite points at the target in world space: with
    // the node at 90 degrees and the target straight up, the sprite gets 0 - 90 = -90.
    sprite->setRotation(degrees(std::atan2(direction.x, direction.y)) - getRotation());
    setAimPoint(target);
}

void WeaponCannonExtBase::fire(const CCPoint& target) { shoot(target, false, kMainSeat); }

void WeaponCannonExtBase::fireFromSeat(const CCPoint& target, int seat) { shoot(target, true, seat); }

void WeaponCannonExtBase::shoot(const CCPoint& target, bool fromSeat, int seat)
{
    aimAt(target);
    CCSprite* sprite = getSprite();
    if (!sprite) {
        return;
    }
    const float muzzleDistance = ccpLength(CCPoint(50, 33));
    if (CCAnimate* recoil = getFireAnimation()) {
        // Stopped and restarted so a quick second shot replays the recoil from its first frame;
        // the scale reset undoes any scaling left by a switch.
        sprite->stopAction(recoil);
        sprite->setScale(1.0f);
        sprite->runAction(recoil);
    }

    int level = getLevel();
    // Only the main player's level-10 shots use BulletActor10; seat shots at level 10 use the
    // plain bullet.
    const char* className = level == 10 && !fromSeat ? "BulletActor10" : "BulletActor";
    auto* bullet = dynamic_cast<BulletActor*>(takeActorFromPool(className));
    // When the pool gives nothing of this type, no bullet is fired, no one pays and no sound
    // plays, though the recoil has already run.
    if (!bullet) {
        return;
    }
    bullet->setLevel(level);
    bullet->activate();
    bullet->loadLevelSettings();
    bullet->setGroup(ActorGroups::kHeroBullet);
    if (fromSeat) {
        bullet->setFireStamp(getLastFireTime());
    }
    int shell = useEquippedShell(sharedShellType(), true);
    bullet->setShellKind(shell);
    if (fromSeat) {
        bullet->setSeat(seat);
    }

    CCPoint from = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    CCPoint direction = ccpNormalize(CCPoint(target.x - from.x, target.y - from.y));
    float angle = std::atan2(direction.x, direction.y);
    // A seat's trail starts where the bullet is before it is placed; the
    // bullet's own update carries it along from the first frame.
    CCParticleSystem* trail
        = fromSeat ? CreateGameObject::sharedCreateGameObject()->createBulletParticle(bullet) : nullptr;
    bullet->setDirection(direction);
    bullet->setPosition(from);
    bullet->setTarget(target);
    const std::vector<int>& speeds = GameSetting::sharedGameSetting()->bulletSpeed;
    // Overrides the speed only when the settings table has an entry for this level; otherwise the
    // speed from loadLevelSettings stays.
    if (level >= 0 && static_cast<std::size_t>(level) < speeds.size()) {
        bullet->setSpeed(static_cast<float>(speeds[level]));
    }
    // At level 3, a seat shot or a plain shell gives 9; a confusion shell gives 24, an enhanced
    // shell gives 22, and a main-player level-10 shot gives 1.
    int animation = fromSeat                              ? level + 6
        : shell == BulletActor::kConfusionShell           ? 24
        : shell == BulletActor::kEnhancedShell            ? 22
        : level == 10                                     ? 1
                                                          : level + 6;
    bullet->setAnimationIndex(animation);
    bullet->setZ(kBulletZ);
    // The two-player seats' cannons are turned by their node; the main
    // player's node has no rotation.
    sprite->setRotation(degrees(angle) + (fromSeat ? -getRotation() : getRotation()));

    if (!fromSeat) {
        trail = CreateGameObject::sharedCreateGameObject()->createBulletParticle(bullet);
        if (trail) {
            // The main player's trail starts sqrt(50² + 33²) ≈ 59.9 points out from the cannon
            // node along the shot.
            trail->setPosition(CCPoint(getPosition().x + direction.x * muzzleDistance,
                getPosition().y + direction.y * muzzleDistance));
        }
    }
    bullet->setParticle(trail);
    PlaySession* session = PlaySession::current();
    // The trail goes on the lower HUD layer, not in the scene; without that layer it stays
    // attached only to the bullet.
    if (trail && session && session->getLowerHudLayer()) {
        session->getLowerHudLayer()->addChild(trail, kTrailZ);
    }
    if (QNScene* scene = frameworkScene()) {
        scene->addObject(bullet);
    }
    // A seat's shot is charged to the first two-player seat for seat 0 and
    // to the second for seats 1 to 3.
    int payingSeat = kMainSeat;
    // Main-player shots, and seat numbers outside 0 to 3, are charged to the main seat.
    if (fromSeat && seat == 0) {
        payingSeat = 0;
    } else if (fromSeat && seat >= 1 && seat <= 3) {
        payingSeat = 1;
    }
    if (session) {
        // Charged by the bullet's level, which was set from the cannon above.
        session->getSeatPlayer(payingSeat)->payForShot(bullet->getLevel());
    }
    PlaySessionServices::shared().playSoundEffect("bgm_fire.aif");
}

void WeaponCannonExtBase::onLevelButton(CCObject* sender)
{
    auto* button = dynamic_cast<CCNode*>(sender);
    // Ignored while a switch animation runs.
    if (isBusy() || !button) {
        return;
    }
    setButtonsEnabled(false);
    CCNode* root = sceneRoot();
    CCParticleSystem* sparkle = nullptr;
    if (root) {
        // Removing by tag first keeps at most one sparkle; the tag also serves as its z order.
        root->removeChildByTag(kButtonParticleTag, true);
        sparkle = CCParticleSystemQuad::particleWithFile("huanpao02.plist");
        if (sparkle) {
            root->addChild(sparkle, kButtonParticleTag, kButtonParticleTag);
        }
    }
    PlaySessionServices::shared().playSoundEffect("bgm_button.aif");

    PlayerActorBase* player = seatPlayer();
    // For seats 0 and 1 the sparkle goes to the muzzle's current world position; outside
    // two-player mode it is then moved to the stored muzzle point instead.
    if (sparkle && (m_seat == 0 || m_seat == 1) && getMuzzleNode()) {
        sparkle->setPosition(getSprite()->convertToWorldSpace(getMuzzleNode()->getPosition()));
    }
    if (sparkle && !isTwoPlayerMode()) {
        sparkle->setPosition(getMuzzlePoint());
    }
    bool plus = button->getTag() == kPlusTag;
    // The effect plays even when no seat player is found; only the level change is skipped.
    playLevelChangeEffect(plus ? "Effect_plus_" : "Effect_minus_", plus);
    if (!player) {
        return;
    }
    if (plus) {
        player->nextCannon();
    } else {
        player->previousCannon();
    }
    if (WeaponNotification* listener = getListener()) {
        // Reports the level after the step, as the player now holds it.
        listener->cannonLevelRequested(player->getCannonLevel());
    }
}

void WeaponCannonExtBase::playLevelChangeEffect(const char* prefix, bool plus)
{
    CCNode* root = sceneRoot();
    if (!root) {
        return;
    }
    root->removeChildByTag(kLevelEffectTag, true);
    // Frame names follow the prefix plus "00%d.png" over the numbers 1 to 4; when none are found,
    // nothing is shown.
    CCArray* animationFrames = numberedFrames(std::string(prefix) + "00%d.png", 1, 4);
    if (animationFrames->count() == 0) {
        return;
    }
    CCSprite* effect
        = CCSprite::spriteWithSpriteFrame(static_cast<CCSpriteFrame*>(animationFrames->objectAtIndex(0)));
    root->addChild(effect, kLevelEffectTag, kLevelEffectTag);
    CCPoint at = getPosition();
    if (isTwoPlayerMode()) {
        // a is 1 for seat 1 and -1 otherwise. Seat 1 turns -90 and sits at (+12, +87) for plus or
        // (+12, -47) for minus; other seats turn 90 and sit at (-12, -87) or (-12, +47).
        float a = m_seat == 1 ? 1.0f : -1.0f;
        effect->setRotation(a * -90);
        effect->setPosition(CCPoint(at.x + 12 * a, at.y + (plus ? 87 * a : -47 * a)));
    } else {
        // Single-player: 90 to the right for plus, 50 to the left for minus, 5 up.
        effect->setPosition(CCPoint(at.x + (plus ? 90 : -50), at.y + 5));
    }
    // Plays at 0.04 s per frame, then removeLevelEffect clears the effect by its tag.
    effect->runAction(CCSequence::createWithTwoActions(
        CCAnimate::create(CCAnimation::animationWithSpriteFrames(animationFrames, 0.04f)),
        CCCallFuncN::create(this, callfuncN_selector(WeaponCannonExtBase::removeLevelEffect))));
}

void WeaponCannonExtBase::removeLevelEffect(CCNode*)
{
    if (CCNode* root = sceneRoot()) {
        root->removeChildByTag(kLevelEffectTag, true);
    }
}
