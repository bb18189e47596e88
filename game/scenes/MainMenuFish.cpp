/*
 * Wraps one retained frame-animation sprite on a batch and moves it along a six-point Bezier
 * curve. start loads the points, the duration and the animation. Each advance call moves the
 * elapsed time forward, turns the sprite toward a point one frame ahead and places it on the
 * curve. setPosition keeps m_position in step with the sprite.
 */
#include "game/scenes/MainMenuFish.h"

#include <cmath>
#include <numbers>

#include "engine2d/sprite_nodes/CCSprite.h"
#include "framework/sprites/QNSprite.h"
#include "game/fish/MoveData.h"

using namespace engine2d;

MainMenuFish::~MainMenuFish()
{
    if (!m_sprite) {
        return;
    }
    // The sprite's node is taken off its batch, with cleanup, before the sprite is stopped and
    // released.
    if (CCSprite* node = m_sprite->getRootNode()) {
        node->removeFromParentAndCleanup(true);
    }
    m_sprite->setPlaying(false);
    m_sprite->release();
}

MainMenuFish* MainMenuFish::create(const std::string& spriteName, CCSpriteBatchNode* batch)
{
    auto* fish = new MainMenuFish();
    if (!fish->init(spriteName, batch)) {
        fish->release();
        return nullptr;
    }
    fish->autorelease();
    return fish;
}

bool MainMenuFish::init(const std::string& spriteName, CCSpriteBatchNode* batch)
{
    QNSprite* sprite = QNSprite::create(spriteName);
    if (!sprite) {
        return false;
    }
    // The sprite is kept before setPosition is called, because setPosition writes through it.
    setRetained(m_sprite, sprite);
    m_sprite->setBatchNode(batch);
    m_sprite->setPlaying(true);
    setPosition(CCPoint(0, 0));
    return true;
}

void MainMenuFish::start(const MoveDataBezier& move)
{
    m_start = move.startPosition;
    m_control1 = move.controlPoint;
    m_control2 = move.controlPoint2;
    m_control3 = move.controlPoint3;
    m_control4 = move.controlPoint4;
    m_end = move.endPosition;
    m_duration = move.time;
    m_elapsed = 0;
    setPosition(m_start);
    m_sprite->setAnimation(move.action);
}

CCPoint MainMenuFish::curveAt(float t) const
{
    // Quintic Bernstein weights 1, 5, 10, 10, 5, 1; at t = 0.5 they are 1/32, 5/32, 10/32, 10/32,
    // 5/32, 1/32, which sum to 1.
    const float u = 1 - t;
    const float w0 = u * u * u * u * u;
    const float w1 = 5 * t * u * u * u * u;
    const float w2 = 10 * t * t * u * u * u;
    const float w3 = 10 * t * t * t * u * u;
    const float w4 = 5 * t * t * t * t * u;
    const float w5 = t * t * t * t * t;
    return CCPoint(w0 * m_start.x + w1 * m_control1.x + w2 * m_control2.x + w3 * m_control3.x
            + w4 * m_control4.x + w5 * m_end.x,
        w0 * m_start.y + w1 * m_control1.y + w2 * m_control2.y + w3 * m_control3.y + w4 * m_control4.y
            + w5 * m_end.y);
}

bool MainMenuFish::advance(float dt)
{
    m_elapsed += dt;
    // A curve of no time has no way to go: its fish is done where it ends.
    if (!(m_duration > 0)) {
        setPosition(m_end);
        return true;
    }
    const float t = m_elapsed / m_duration;
    // m_elapsed already includes dt, so next lies one more frame ahead; once next reaches 1, the
    // last heading is kept.
    const float next = (m_elapsed + dt) / m_duration;
    if (next < 1) {
        const CCPoint ahead = curveAt(next);
        // atan2 of (x, y) on purpose: a fish swimming left is drawn unturned.
        const float radians = std::atan2(ahead.x - m_position.x, ahead.y - m_position.y);
        // Example: moving right, atan2(1, 0) is pi/2, giving 180 degrees; moving up, atan2(0, 1)
        // is 0, giving 90.
        m_sprite->setRotation((radians + std::numbers::pi_v<float> / 2) / std::numbers::pi_v<float> * 180);
    }
    // The last frame puts the fish on the end point, not past it.
    setPosition(curveAt(t < 1 ? t : 1));
    // With a duration of 2 and dt of 0.5, the fourth call reaches t = 1, lands on the end point
    // and reports done.
    return t >= 1;
}

void MainMenuFish::setPosition(const CCPoint& position)
{
    m_position = position;
    m_sprite->setPosition(position);
}
