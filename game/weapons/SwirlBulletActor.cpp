/*
 * Moves the swirl toward its target point, holds it there and counts its lifetime in update.
 * collidesWith reports every living actor as touched for as long as the swirl is alive, even
 * before it arrives. activate resets the arrival, finish and timing state so a pooled swirl starts
 * over.
 */
#include "game/weapons/SwirlBulletActor.h"

#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/sprites/QNSprite.h"

using namespace engine2d;

namespace {

constexpr float kScale = 1.5f;
constexpr int kFinishedAnimation = 2;

} // namespace

bool SwirlBulletActor::init(const std::string& definitionName)
{
    if (!initBullet(definitionName, "xuanwo-hd", "xuanwo.png", 12, -1)) {
        return false;
    }
    setScale(CCPoint(kScale, kScale));
    if (getNode()) {
        getNode()->setScale(kScale);
    }
    return true;
}

void SwirlBulletActor::activate()
{
    BulletActor::activate();
    m_arrived = false;
    m_finished = false;
    m_lifetime = kLifetime;
    m_elapsed = 0;
}

void SwirlBulletActor::loadLevelSettings()
{
    // Level 12 has a speed entry but no range entry.
    BulletActor::loadLevelSettings();
    // Position and target must already be set, since the range is measured between them.
    m_range = ccpDistance(getPosition(), m_target);
}

void SwirlBulletActor::update(float dt)
{
    if (!m_alive || m_finished) {
        return;
    }
    m_elapsed += dt;
    m_distance += dt * m_speed;
    // Lifetime is checked before arrival: at speed 200 and range 300, the swirl stops after 1.5 s
    // and finishes at 5 s.
    if (m_elapsed > m_lifetime) {
        m_finished = true;
        setAnimationIndex(kFinishedAnimation);
    } else if (m_distance > m_range) {
        m_arrived = true;
    } else if (!m_arrived) {
        setPosition(CCPoint(
            getPosition().x + m_direction.x * dt * m_speed, getPosition().y + m_direction.y * dt * m_speed));
    }
}

bool SwirlBulletActor::collidesWith(BaseActorBase* other) { return m_alive && other && other->isAlive(); }
