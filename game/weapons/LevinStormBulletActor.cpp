/*
 * Runs the storm bolt in two phases. While it flies, update stretches the bolt sprite to the
 * distance travelled and moves it until it leaves the padded screen or would overshoot its target.
 * explode then hides the bolt, plays the shake and sound, puts a batched explosion animation one
 * step above the bullet, and arms a two-second timer. While m_exploded is set, collidesWith
 * reports hits within a radius, and the timer's callback deactivates the actor, which takes the
 * explosion down. activate clears m_exploded so a pooled bolt can fly again.
 */
#include "game/weapons/LevinStormBulletActor.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"

using namespace engine2d;

namespace {

// Slack around the visible rectangle: for a 480x320 view at the origin, the bolt may fly from
// (-10,-10) to (490,330) before it explodes.
constexpr float kMargin = 10.0f;
constexpr unsigned int kExplosionCapacity = 8;

} // namespace

LevinStormBulletActor::~LevinStormBulletActor()
{
    // Stops the explosion animation before dropping the references held through setExplosionSprite
    // and setExplosionBatch.
    if (m_explosionSprite) {
        m_explosionSprite->setPlaying(false);
        m_explosionSprite->release();
    }
    if (m_explosionBatch) {
        m_explosionBatch->release();
    }
}

void LevinStormBulletActor::setExplosionSprite(QNSprite* sprite) { setRetained(m_explosionSprite, sprite); }

void LevinStormBulletActor::setExplosionBatch(CCSpriteBatchNode* batch)
{
    setRetained(m_explosionBatch, batch);
}

bool LevinStormBulletActor::init(const std::string& definitionName)
{
    if (!initBullet(definitionName, "weapon_lightning_effect3_12", "weapon_lightning_effect3_12.png", 9, 0)) {
        return false;
    }
    // A fresh bolt starts at zero length with its batch hidden; activate shows the batch when the
    // bolt is fired.
    setBoltLength(0);
    showBatchNode(false);
    return true;
}

void LevinStormBulletActor::setBoltLength(float distance)
{
    if (getNode()) {
        // Stretches only vertically: a travelled distance of 178 gives a scale of 178/356 = 0.5,
        // and 712 gives 2.
        getNode()->setScaleY(distance / kBoltLength);
    }
}

void LevinStormBulletActor::showBatchNode(bool visible)
{
    if (getSpriteBatchNode()) {
        getSpriteBatchNode()->setVisible(visible);
    }
}

void LevinStormBulletActor::activate()
{
    BulletActor::activate();
    showBatchNode(true);
    m_exploded = false;
}

void LevinStormBulletActor::update(float dt)
{
    // After explode the bolt stands still; the timer, not update, ends it.
    if (!m_alive || m_exploded) {
        return;
    }
    CCRect visible = VisibleRect::getVisibleRect();
    CCRect allowed(visible.origin.x - kMargin, visible.origin.y - kMargin, visible.size.width + 2 * kMargin,
        visible.size.height + 2 * kMargin);
    if (!allowed.containsPoint(getPosition())) {
        explode();
        return;
    }
    // The bolt's length is the whole distance covered, not the gap to the target.
    m_distance += dt * m_speed;
    setBoltLength(m_distance);
    CCPoint next(
        getPosition().x + m_direction.x * dt * m_speed, getPosition().y + m_direction.y * dt * m_speed);
    // Explodes on the first step that would leave it farther from the target than it is now. With
    // 8-unit steps and 5 units to go, it moves to 3 past; the next step would put it 11 past,
    // which is farther, so it explodes there.
    if (ccpDistance(next, m_target) > ccpDistance(getPosition(), m_target)) {
        explode();
    } else {
        setPosition(next);
    }
}

void LevinStormBulletActor::explode()
{
    // Calls can come from update, onHitFish and the timer path, so the effects run at most once
    // per activation.
    if (m_exploded || !m_alive) {
        return;
    }
    m_exploded = true;
    if (PlaySession* session = PlaySession::current()) {
        session->shakeForStorm();
    }
    m_explosionSoundId = PlaySessionServices::shared().playSoundEffect("LevinStorm_explode_sound.wav");
    showBatchNode(false);

    // new gives this function one reference, and the release below gives it up. The batch then
    // stays only through setExplosionBatch's hold and the main layer, or goes at once if the
    // sprite could not be made.
    auto* batch = new CCSpriteBatchNode();
    QNSprite* sprite = nullptr;
    if (batch->initWithFile("Levin_explosion.png", kExplosionCapacity)) {
        sprite = QNSprite::create("Levin_explosion");
    }
    if (sprite) {
        setExplosionBatch(batch);
        setExplosionSprite(sprite);
        sprite->setBatchNode(batch);
        sprite->setAnimation(0);
        sprite->setPlaying(true);
        batch->setPosition(getPosition());
        if (QNScene* scene = getScene(); scene && scene->getMainLayer()) {
            // The z order and the tag are both one above the bullet, so the explosion draws over
            // it.
            scene->getMainLayer()->addChild(batch, getZ() + 1, getZ() + 1);
        }
    }
    batch->release();
    // This schedule repeats at the interval until it is unscheduled, which is why
    // onExplosionTimeout unschedules itself before deactivating.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(LevinStormBulletActor::onExplosionTimeout), this, kExplosionSeconds, false);
}

void LevinStormBulletActor::onExplosionTimeout(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(LevinStormBulletActor::onExplosionTimeout), this);
    deactivate();
}

void LevinStormBulletActor::deactivate()
{
    // Clears the explosion timer too, so a bolt deactivated early gets no late timeout.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    if (m_exploded) {
        if (m_explosionBatch) {
            m_explosionBatch->stopAllActions();
        }
        if (m_explosionSprite) {
            m_explosionSprite->setPlaying(false);
        }
        // The explosion is the child above the bullet in the main layer.
        if (m_explosionBatch) {
            m_explosionBatch->removeFromParentAndCleanup(true);
        }
    }
    BulletActor::deactivate();
    // Leaves the bolt's batch node visible, matching what activate sets.
    showBatchNode(true);
}

bool LevinStormBulletActor::collidesWith(BaseActorBase* other)
{
    // Only the explosion hits; the flying bolt passes through everything.
    if (!m_alive || !other || !other->isAlive() || !m_exploded) {
        return false;
    }
    if (other->getGroup() == ActorGroups::kStarfish) {
        return false;
    }
    // Blast radius in points: 170 on a pad, 100 elsewhere. The test is strictly less, so an actor
    // exactly 100 away is missed.
    float radius = isPad() ? 170.0f : 100.0f;
    return ccpDistance(getPosition(), other->getPosition()) < radius;
}
