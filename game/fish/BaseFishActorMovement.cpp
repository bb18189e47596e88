// The movement of a fish: the free-swim patterns of a path dictionary and
// the track movers of a formation wave. Straight swimming, the heading and
// the curve arithmetic are here; the other patterns and movers leave the fish
// where it is.
#include "game/fish/BaseFishActorBase.h"

#include <cmath>
#include <numbers>

#include "engine2d/support/VisibleRect.h"
#include "framework/sprites/QNSprite.h"

using namespace engine2d;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Straight swimming goes at this share of the path speed.
constexpr float kStraightSpeedShare = 0.4f;

} // namespace

void BaseFishActorBase::setTrackData(CCObject* trackData)
{
    setRetained(m_trackData, trackData);
    m_composite = false;
    m_curveTime = 0;
    m_curveElapsed = 0;
    m_partIndex = 0;
}

void BaseFishActorBase::applyTrackData() { m_targetPoint = getPosition(); }

void BaseFishActorBase::stepStraight(float) { }

void BaseFishActorBase::moveStraight(float, const CCPoint&) { }

void BaseFishActorBase::setSpriteRotation(float degrees)
{
    if (m_sprite) {
        m_sprite->setRotation(degrees);
    }
}

void BaseFishActorBase::setHeading(const CCPoint& unit)
{
    m_heading = unit;
    setSpriteRotation((std::atan2(unit.x, unit.y) + kPi / 2) * 180 / kPi);
}

void BaseFishActorBase::moveEllipse(float) { }

void BaseFishActorBase::moveUturn(float) { }

bool BaseFishActorBase::isStraightLegDone(int) { return false; }

void BaseFishActorBase::moveCuttle(float) { }

void BaseFishActorBase::nextCompositePart() { }

int BaseFishActorBase::animationForPartChange(int, int) { return 0; }

void BaseFishActorBase::moveBezier(float) { }

float BaseFishActorBase::cubicBezier(float p0, float p1, float p2, float p3, float t)
{
    const float u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
}

float BaseFishActorBase::quinticBezier(float p0, float p1, float p2, float p3, float p4, float p5, float t)
{
    const float u = 1 - t;
    return u * u * u * u * u * p0 + 5 * t * u * u * u * u * p1 + 10 * t * t * u * u * u * p2
        + 10 * t * t * t * u * u * p3 + 5 * t * t * t * t * u * p4 + t * t * t * t * t * p5;
}

void BaseFishActorBase::checkPathEnd() { }

int BaseFishActorBase::maybeFlee() { return 1; }

void BaseFishActorBase::startRandomFlee() { }

void BaseFishActorBase::startFleeAlong(CCObject*) { }

void BaseFishActorBase::moveFlee(float) { }

void BaseFishActorBase::buildRandomFleeCurve() { }

void BaseFishActorBase::buildFleeCurveFrom(CCObject*) { }

int BaseFishActorBase::screenQuadrant(const CCPoint& point)
{
    if (point.x <= 512) {
        return point.y >= 384 ? 0 : 2;
    }
    return point.y >= 384 ? 1 : 3;
}

int BaseFishActorBase::headingQuadrant(const CCPoint& heading)
{
    if (heading.x < 0) {
        return heading.y > 0 ? 0 : 2;
    }
    return heading.y > 0 ? 1 : 3;
}

bool BaseFishActorBase::isOffScreen()
{
    CCRect visible = VisibleRect::getVisibleRect();
    CCSize bounds = m_sprite ? m_sprite->getBoundsSize() : CCSizeZero;
    CCRect grown(visible.origin.x - bounds.width / 2, visible.origin.y - bounds.height / 2,
        visible.size.width + bounds.width, visible.size.height + bounds.height);
    return !grown.containsPoint(getPosition());
}

void BaseFishActorBase::buildReturnCurve() { }

void BaseFishActorBase::buildReturnCurveFrom(CCObject*) { }

void BaseFishActorBase::moveReturn(float) { }

void BaseFishActorBase::swimStraight(float dt)
{
    if (m_straightAngle == kNoAngle) {
        m_straightAngle = m_headingRight ? 360 : 180;
    }
    const float radians = m_straightAngle * kPi / 180;
    const CCPoint direction(std::cos(radians), std::sin(radians));
    const float step = dt * m_speedFactor * m_speed * kStraightSpeedShare;
    setHeading(direction);
    setPosition(CCPoint(getPosition().x + direction.x * step, getPosition().y + direction.y * step));
    // Judged after the move, by the edge the fish swims towards; a fish at
    // angle 0 is never removed here.
    const CCRect visible = VisibleRect::getVisibleRect();
    const CCSize bounds = m_sprite ? m_sprite->getBoundsSize() : CCSizeZero;
    const CCPoint at = getPosition();
    bool gone;
    if (m_straightAngle == 180) {
        gone = at.x < visible.getMinX() - bounds.width;
    } else if (m_straightAngle == 360) {
        gone = at.x > visible.getMaxX() + bounds.width;
    } else if (m_straightAngle < 180) {
        gone = at.y > visible.getMaxY() + bounds.height;
    } else {
        gone = at.y < visible.getMinY() - bounds.height;
    }
    if (gone) {
        deactivate();
    }
}

void BaseFishActorBase::swimWaves(float) { }

void BaseFishActorBase::swimLoop(float) { }

void BaseFishActorBase::swimCentreOrbit(float) { }

void BaseFishActorBase::swimTargetOrbit(float) { }
