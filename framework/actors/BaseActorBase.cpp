/*
 * Ties an actor's state to its retained frame-animation sprite: position, rotation, pause and
 * animation changes are stored on the actor and passed to the sprite when there is one.
 * Deactivation parks the actor, stops its actions and sprite, removes it from its scene and
 * returns it to its pool. update triggers deactivation once the sprite has drifted off screen.
 */
#include "framework/actors/BaseActorBase.h"

#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"

using namespace engine2d;

BaseActorBase::~BaseActorBase()
{
    if (m_sprite) {
        // A playing sprite is held by the scheduler; stopped, it goes with the actor.
        m_sprite->setPlaying(false);
        m_sprite->release();
    }
}

CCNode* BaseActorBase::getNode() { return m_sprite ? m_sprite->getRootNode() : nullptr; }

CCPoint BaseActorBase::setPosition(const CCPoint& position)
{
    if (m_sprite) {
        m_sprite->setPosition(position);
    }
    m_position = position;
    return m_position;
}

void BaseActorBase::setRotation(float degrees)
{
    m_rotation = degrees;
    if (m_sprite) {
        m_sprite->setRotation(degrees);
    }
}

// Reads back the sprite's position, which actions may have moved, so m_position follows the
// screen; without a sprite it becomes zero.
CCPoint BaseActorBase::syncPosition()
{
    m_position = m_sprite ? m_sprite->getPosition() : CCPointZero;
    return m_position;
}

void BaseActorBase::setSprite(QNSprite* sprite) { setRetained(m_sprite, sprite); }

bool BaseActorBase::initWithSpriteName(
    const std::string& spriteName, const std::string&, const CCPoint& position)
{
    // The index is reset before the sprite is built, so it matches animation 0 even when building
    // fails.
    m_animationIndex = 0;
    QNSprite* sprite = QNSprite::create(spriteName);
    if (!sprite) {
        return false;
    }
    sprite->setBatchNode(dynamic_cast<CCSpriteBatchNode*>(getBatchNode()));
    sprite->setAnimation(0);
    sprite->setPlaying(true);
    sprite->setVisible(isEnable());
    setSprite(sprite);
    m_alive = true;
    m_paused = false;
    setPosition(position);
    return true;
}

void BaseActorBase::setPaused(bool paused)
{
    m_paused = paused;
    if (m_sprite) {
        m_sprite->setPlaying(!paused);
    }
}

void BaseActorBase::setAnimationIndex(int index)
{
    if (index == m_animationIndex) {
        return;
    }
    m_animationIndex = index;
    if (m_sprite) {
        m_sprite->setAnimation(index);
        m_sprite->showAnimationStart();
    }
}

void BaseActorBase::activate()
{
    m_paused = false;
    m_alive = true;
    m_hittable = true;
    if (m_sprite) {
        m_sprite->setPlaying(true);
    }
    // With the index already 0 this returns early, and the sprite keeps its current frame instead
    // of restarting.
    setAnimationIndex(0);
}

void BaseActorBase::deactivate()
{
    // Leaving the scene may drop the last reference but the pool's.
    retain();
    m_alive = false;
    m_hittable = false;
    setPosition(CCPoint(-100, -100));
    if (CCNode* node = getNode()) {
        node->stopAllActions();
    }
    if (m_sprite) {
        m_sprite->setPlaying(false);
    }
    if (QNScene* scene = getScene()) {
        scene->removeObject(this);
    }
    returnActorToPool(this);
    release();
}

void BaseActorBase::update(float)
{
    // A dead actor is skipped, so a parked one is never deactivated twice by this test.
    if (!m_alive) {
        return;
    }
    CCRect visible = VisibleRect::getVisibleRect();
    CCSize bounds = m_sprite ? m_sprite->getBoundsSize() : CCSizeZero;
    // Example: a visible rectangle (0, 0, 480, 320) and bounds of 40 by 20 give (-20, -10, 520,
    // 340); an actor at (-25, 100) is then outside and is deactivated.
    CCRect grown(visible.origin.x - bounds.width / 2, visible.origin.y - bounds.height / 2,
        visible.size.width + bounds.width, visible.size.height + bounds.height);
    if (!grown.containsPoint(syncPosition())) {
        deactivate();
    }
}

bool BaseActorBase::isCollidingWith(BaseActorBase* other)
{
    if (!other || !m_alive || !other->isAlive() || !m_sprite || !other->getSprite()) {
        return false;
    }
    return m_sprite->collidesWith(other->getSprite());
}

int BaseActorBase::hitTest(BaseActorBase* other)
{
    // -1 also covers a null other, a dead actor or a missing sprite.
    if (!other || !m_alive || !other->isAlive() || !m_sprite || !other->getSprite()) {
        return -1;
    }
    return m_sprite->collidingPartIndex(other->getSprite());
}
