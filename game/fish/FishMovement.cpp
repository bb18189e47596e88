/*
 * Moves one fish through its host every frame, either by a free-swim mode (straight, waves, loop,
 * centre orbit, target orbit) or by a track from ActorTrackData (straight, ellipse, U-turn,
 * cuttle, Bezier, composite). setTrackData resets the track state and applyTrackData then copies
 * the current move data into the fields that trackStep's movers read. Positions go to the host
 * through moveTo, which also turns the sprite to face the step, or through movementPlace, and
 * every removal goes through the host's movementRemove. A flee curve, then a return curve, take
 * over from the track while fleeing or returning is set.
 */
#include "game/fish/FishMovement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/CCPointExtension.h"
#include "game/GameRandom.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/FishMovementHost.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;

namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

CCPoint add(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x + b.x, a.y + b.y); }

CCPoint sub(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x - b.x, a.y - b.y); }

CCPoint scale(const CCPoint& a, float s) { return CCPoint(a.x * s, a.y * s); }

// The free-swim field the orbits and flee curves are laid out on.
constexpr float kFieldWidth = 1024.0f;
// The flee and return curves draw their points on this field; screenQuadrant splits it at its
// halves, 512 and 384.
constexpr float kFieldHeight = 768.0f;

// The modulo must not be zero; draw(2) serves as a coin flip.
int draw(int modulo) { return GameRandom::next() % modulo; }

} // namespace

FishMovement::FishMovement(FishMovementHost* host)
    : m_host(host)
{
}

// The radius list and the track are the two references this object holds.
FishMovement::~FishMovement()
{
    if (m_radii) {
        m_radii->release();
    }
    if (m_track) {
        m_track->release();
    }
}

void FishMovement::setRadiusList(CCArray* radii) { setRetained(m_radii, radii); }

CCPoint FishMovement::radiusAt(int index)
{
    // During a formation, or with no radius list, every radius reads as zero, which makes the
    // perimeter zero and the fish leave play through followable.
    if (m_host->movementInFormation() || !m_radii || m_radii->count() == 0) {
        return CCPointZero;
    }
    const int last = static_cast<int>(m_radii->count()) - 1;
    // The index is clamped into the list, so with 3 radii index 5 reads radius 2 and a negative
    // index reads radius 0.
    return TrackDataReader::pointFromObject(m_radii->objectAtIndex(std::clamp(index, 0, last)));
}

int FishMovement::perimeter(float first, float second)
{
    // The perimeter is estimated as 2πa + 4(b − a), with a the smaller and b the larger truncated
    // radius: radii (30.7, 50.2) give a = 30 and b = 50, so 188.5 + 80, which truncates to 268.
    const float a = std::trunc(std::min(first, second));
    const float b = std::trunc(std::max(first, second));
    return static_cast<int>(std::trunc(a * 2.0f * std::numbers::pi_v<float> + 4.0f * (b - a)));
}

bool FishMovement::followable(int perimeterValue)
{
    // Every angular step divides by the perimeter, so a perimeter of zero or less is never stepped
    // on: radii both under 1 truncate to 0 and end here.
    if (perimeterValue > 0) {
        return true;
    }
    report("fish path has an ellipse radius of no size (perimeter %d); the fish leaves play", perimeterValue);
    remove();
    return false;
}

void FishMovement::remove() { m_host->movementRemove(); }

void FishMovement::setSpriteRotation(float degrees) { m_host->movementTurn(degrees); }

void FishMovement::setHeading(const CCPoint& unit)
{
    heading = unit;
    // atan2 takes x before y, so the angle is measured from the +y axis and then turned by 90°: a
    // heading of (1, 0) gives 180° and a heading of (0, 1) gives 90°.
    setSpriteRotation(
        (std::atan2(unit.x, unit.y) + std::numbers::pi_v<float> / 2.0f) * 180.0f / std::numbers::pi_v<float>);
}

void FishMovement::moveTo(const CCPoint& position)
{
    const CCPoint step = sub(position, m_host->movementPosition());
    // A zero step keeps the last heading, so a fish standing still does not snap its rotation.
    if (step.x != 0.0f || step.y != 0.0f) {
        setHeading(ccpNormalize(step));
    }
    m_host->movementPlace(position);
}

// Free swimming.

void FishMovement::swimStraight(float dt)
{
    if (straightAngle == kNoAngle) {
        // The first call chooses 360° (cos 1, rightwards) or 180° (leftwards), and that angle is
        // then kept.
        straightAngle = headingRight ? 360.0f : 180.0f;
    }
    const float distance = dt * speedFactor * speed * 0.4f;
    const CCPoint position = m_host->movementPosition();
    moveTo(CCPoint(position.x + std::cos(radians(straightAngle)) * distance,
        position.y + std::sin(radians(straightAngle)) * distance));

    const CCPoint now = m_host->movementPosition();
    const CCSize bounds = m_host->movementSpriteSize();
    const CCRect visible = m_host->movementVisibleRect();
    bool gone;
    // A fish going left or right is gone once a whole sprite width past that side; for other
    // angles, one below 180° climbs (its sine is positive) and is judged at the top edge, any
    // other at the bottom edge.
    if (straightAngle == 180.0f) {
        gone = now.x < visible.getMinX() - bounds.width;
    } else if (straightAngle == 360.0f) {
        gone = now.x > visible.getMaxX() + bounds.width;
    } else if (straightAngle < 180.0f) {
        gone = now.y > visible.getMaxY() + bounds.height;
    } else {
        gone = now.y < visible.getMinY() - bounds.height;
    }
    if (gone) {
        remove();
    }
}

// Lays half-ellipse arcs end to end, upper arcs running 0° to 180° and lower arcs 360° down to
// 180°. At each turn the centre moves by the sum of the finished and the next x radius, so the new
// arc starts where the old one ended: heading right from centre 100 with radii 40 then 60, the arc
// ends at x 140, the centre becomes 200, and the next arc starts at 200 − 60 = 140.
bool FishMovement::stepWaves(float dt, float perimeterScale, bool trackMode)
{
    // In track mode the one ellipse radius from the move data serves every arc.
    auto radius = [&](int k) { return trackMode ? trackRadius : radiusAt(k); };
    const float side = headingRight ? 1.0f : -1.0f;
    // The turn is checked before stepping, so an angle clamped to 180° in one frame switches
    // halves in the next.
    const bool turnOver = upperHalf ? upperArcAngle >= 180.0f : lowerArcAngle <= 180.0f;
    if (turnOver) {
        if (upperHalf) {
            upperArcAngle = 0.0f;
        } else {
            lowerArcAngle = 360.0f;
        }
        upperHalf = !upperHalf;
        ++radiusIndex;
        orbitCentre.x += side * (radius(radiusIndex - 1).x + radius(radiusIndex).x);
    }
    const CCPoint r = radius(radiusIndex);
    const int p = perimeter(r.x, r.y);
    if (!followable(p)) {
        return false;
    }
    // Degrees this frame for the distance travelled: dt 0.1, speed 50 and factor 1 on perimeter
    // 268 give 5 · 180 / 268 ≈ 3.36°; a perimeterScale of 0.5 doubles it.
    const float step = dt * speed * speedFactor * 180.0f / (static_cast<float>(p) * perimeterScale);
    float theta;
    if (upperHalf) {
        upperArcAngle = std::min(180.0f, upperArcAngle + step);
        theta = upperArcAngle;
    } else {
        lowerArcAngle = std::max(180.0f, lowerArcAngle - step);
        theta = lowerArcAngle;
    }
    // Angle 0° puts the fish at centre − side·rx, the start of the arc, and 180° puts it at centre
    // + side·rx.
    moveTo(CCPoint(orbitCentre.x - side * std::cos(radians(theta)) * r.x,
        orbitCentre.y + std::sin(radians(theta)) * r.y));
    return true;
}

void FishMovement::swimWaves(float dt) { stepWaves(dt, 1.0f, false); }

// One arc on the current radius, both radii widened by entryOffset.x; the angle only falls and the
// fish leaves play once it passes −180°.
void FishMovement::swimLoop(float dt)
{
    const CCPoint r = radiusAt(radiusIndex);
    const int p = perimeter(r.x, r.y);
    if (!followable(p)) {
        return;
    }
    arcAngle -= dt * speed * speedFactor * 180.0f / static_cast<float>(p);
    if (arcAngle < -180.0f) {
        remove();
        return;
    }
    const float side = headingRight ? 1.0f : -1.0f;
    moveTo(CCPoint(orbitCentre.x + side * std::cos(radians(arcAngle)) * (r.x + entryOffset.x),
        orbitCentre.y + std::sin(radians(arcAngle)) * (r.y + entryOffset.x)));
}

// The angle falls with time; each wrap past 0° or 360° counts a lap, and radiusOffset widens both
// radii. Returns false when the fish was removed for a zero perimeter.
bool FishMovement::stepOrbit(float dt, const CCPoint& centre, int perimeterValue)
{
    if (!followable(perimeterValue)) {
        return false;
    }
    headingAngle += dt * speed * -180.0f / static_cast<float>(perimeterValue);
    while (headingAngle < 0.0f) {
        headingAngle += 360.0f;
        ++laps;
    }
    while (headingAngle >= 360.0f) {
        headingAngle -= 360.0f;
        ++laps;
    }
    const CCPoint r = radiusAt(radiusIndex);
    moveTo(CCPoint(centre.x + (r.x + radiusOffset) * std::cos(radians(headingAngle)),
        centre.y + (r.y + radiusOffset) * std::sin(radians(headingAngle))));
    return true;
}

void FishMovement::swimCentreOrbit(float dt)
{
    const CCRect visible = m_host->movementVisibleRect();
    // Once leaving, the fish heads at 200 units a second for a point above the visible area and is
    // removed once it is 100 units above its height.
    if (leaving) {
        const CCPoint position = m_host->movementPosition();
        const CCPoint exit(100.0f, visible.size.height + 200.0f);
        moveTo(add(position, scale(ccpNormalize(sub(exit, position)), 200.0f * dt)));
        if (m_host->movementPosition().y > visible.size.height + 100.0f) {
            remove();
        }
        return;
    }
    const CCPoint centre(
        visible.getMinX() + visible.size.width / 2.0f, visible.getMinY() + visible.size.height / 2.0f);
    const CCPoint r = radiusAt(radiusIndex);
    if (!stepOrbit(dt, centre, perimeter(r.x, r.y))) {
        return;
    }
    // In the tutorial the lap limit is 1000, not 3, so the fish keeps circling there far longer.
    const int lapLimit = m_host->movementInTutorial() ? 1000 : 3;
    // Leaving starts only while the angle is between 190° and 220°, so every fish sets off from
    // the same stretch of the orbit.
    if (laps > lapLimit && headingAngle > 190.0f && headingAngle < 220.0f) {
        leaving = true;
    }
}

void FishMovement::swimTargetOrbit(float dt)
{
    // laps counts wraps, so the fish is removed once it has wrapped twice.
    if (laps > 1) {
        remove();
        return;
    }
    stepOrbit(dt, targetPoint, perimeter(targetPoint.x, targetPoint.y));
}

// Track movement.

void FishMovement::setTrackData(ActorTrackData* track)
{
    // A null track sets type 0, which trackStep reports and removes; applyTrackData has to run
    // after this for the movers to have data.
    setRetained(m_track, track);
    moveType = track ? track->type : 0;
    composite = false;
    curveTime = 0.0f;
    curveElapsed = 0.0f;
    partIndex = 0;
}

MoveDataBase* FishMovement::currentMoveData()
{
    if (!m_track) {
        return nullptr;
    }
    // In composite mode the current part is the one at partIndex; nextCompositePart moves
    // partIndex on only after applyTrackData, so here it still points at the part being loaded.
    if (composite && (moveType == MoveDataBase::kStraight || moveType == MoveDataBase::kBezier)) {
        auto* parts = dynamic_cast<MoveDataCompages*>(m_track->moveData);
        if (parts && partIndex < static_cast<int>(parts->parts->count())) {
            return static_cast<CompagesDataUnit*>(parts->parts->objectAtIndex(partIndex))->moveData;
        }
        // Past the last part nothing is returned, and applyTrackData leaves the state as it was.
        return nullptr;
    }
    return m_track->moveData;
}

void FishMovement::applyTrackData()
{
    // Each case below changes the state only when the move data has the expected type; otherwise
    // the fields keep their previous values.
    MoveDataBase* move = currentMoveData();
    const CCPoint initPos = m_track ? m_track->initPos : CCPointZero;
    switch (moveType) {
    case MoveDataBase::kStraight:
        if (auto* data = dynamic_cast<MoveDataStraight*>(move)) {
            speed = data->speed;
            // A straight track starts at its own start position, not at the track's initPos.
            m_host->movementPlace(data->startPosition);
            straightStart = data->startPosition;
            straightEnd = data->endPosition;
            straightDirection = ccpNormalize(sub(straightEnd, straightStart));
            straightLength = ccpDistance(straightEnd, straightStart);
        }
        break;
    case MoveDataBase::kEllipse:
        if (auto* data = dynamic_cast<MoveDataEllipse*>(move)) {
            // The ellipse follows the radius of its own move data: the path
            // dictionary's radii read as zero during a formation.
            trackRadius = data->radius;
            speed = data->speed;
            m_host->movementPlace(initPos);
            upperHalf = data->onTheRrc;
            headingRight = data->beRightDir;
            arcAngle = 90.0f;
            upperArcAngle = 0.0f;
            lowerArcAngle = 360.0f;
            radiusIndex = 0;
            // The centre lies one x radius ahead in the heading, so angle 0° in stepWaves lands
            // the fish exactly on initPos.
            orbitCentre = CCPoint(initPos.x + (headingRight ? trackRadius.x : -trackRadius.x), initPos.y);
        }
        break;
    case MoveDataBase::kUturn:
        if (auto* data = dynamic_cast<MoveDataUtype*>(move)) {
            uturnPhase = 0;
            speed = data->speed;
            m_host->movementPlace(initPos);
            initialDirection = data->initDir;
            clockwise = data->clockwise;
            turnRadius = data->radius;
            straightDistance = data->straightDistance;
            m_host->movementSetAnimation(data->action);
            const float r = turnRadius;
            const float turn = clockwise ? 1.0f : -1.0f;
            // Direction 0 goes down and then back up, 1 up and then down, 2 right and then left,
            // any other left and then right. The centre offset and start angle put the arc's start
            // on the fish: for direction 0, clockwise, the centre is r to the left and angle 0°
            // gives centre + (r, 0), the fish's own position. The arc always spans 180°.
            switch (initialDirection) {
            case 0:
                firstDirection = CCPoint(0.0f, -1.0f);
                exitDirection = CCPoint(0.0f, 1.0f);
                centreOffset = CCPoint(-r * turn, 0.0f);
                startAngle = 0.0f;
                endAngle = -180.0f;
                break;
            case 1:
                firstDirection = CCPoint(0.0f, 1.0f);
                exitDirection = CCPoint(0.0f, -1.0f);
                centreOffset = CCPoint(r * turn, 0.0f);
                startAngle = 180.0f;
                endAngle = 0.0f;
                break;
            case 2:
                firstDirection = CCPoint(1.0f, 0.0f);
                exitDirection = CCPoint(-1.0f, 0.0f);
                centreOffset = CCPoint(0.0f, -r * turn);
                startAngle = 90.0f * turn;
                endAngle = startAngle - 180.0f;
                break;
            default:
                firstDirection = CCPoint(-1.0f, 0.0f);
                exitDirection = CCPoint(1.0f, 0.0f);
                centreOffset = CCPoint(0.0f, r * turn);
                startAngle = -90.0f * turn;
                endAngle = startAngle - 180.0f;
                break;
            }
        }
        break;
    case MoveDataBase::kCuttle:
        if (auto* data = dynamic_cast<MoveDataCuttleStyle*>(move)) {
            strokeSpeed = data->originalSpeed;
            acceleration = data->acceleration;
            // The decelerating rate is stored with its sign flipped, so it slows the stroke speed.
            deceleration = -data->minusAcceleration;
            strokeFrameStart = data->speedUpFrameStart;
            strokeFrameEnd = data->speedUpFrameEnd;
            m_host->movementPlace(initPos);
            glideDirection = ccpNormalize(sub(data->endPosition, initPos));
            pathEnd = data->endPosition;
            pathStart = data->startPosition;
            pathLength = ccpDistance(data->endPosition, initPos);
        }
        break;
    case MoveDataBase::kBezier:
        if (auto* data = dynamic_cast<MoveDataBezier*>(move)) {
            // A composite part starts at its own start position; a lone curve starts at the
            // track's initPos.
            const CCPoint start = composite ? data->startPosition : initPos;
            m_host->movementPlace(start);
            curve.startPosition = start;
            curve.endPosition = data->endPosition;
            curve.controlPoint = data->controlPoint;
            curve.controlPoint2 = data->controlPoint2;
            curve.controlPoint3 = data->controlPoint3;
            curve.controlPoint4 = data->controlPoint4;
            curve.time = data->time;
            curveTime = data->time;
            curveElapsed = 0.0f;
        }
        break;
    case MoveDataBase::kCompages:
        m_host->movementPlace(initPos);
        // Only the flag is set here; the next trackStep calls nextCompositePart, which loads the
        // first part.
        composite = true;
        break;
    default:
        break;
    }
    // targetPoint takes the position the fish was just placed at.
    targetPoint = m_host->movementPosition();
}

void FishMovement::trackStep(float dt)
{
    // A flee curve and then a return curve take priority over the track, and checkPathEnd runs
    // after whichever of them moved the fish.
    if (fleeing) {
        moveFlee(dt);
    } else if (returning) {
        moveReturn(dt);
    } else {
        switch (moveType) {
        case MoveDataBase::kStraight:
            stepStraight(dt);
            break;
        case MoveDataBase::kEllipse:
            moveEllipse(dt);
            break;
        case MoveDataBase::kUturn:
            moveUturn(dt);
            break;
        case MoveDataBase::kCuttle:
            moveCuttle(dt);
            break;
        case MoveDataBase::kBezier:
            moveBezier(dt);
            break;
        case MoveDataBase::kCompages:
            nextCompositePart();
            break;
        default:
            // Nothing would ever end such a track: the fish would stay
            // until the phase ends.
            report("fish track has the unknown type %d; the fish leaves play", moveType);
            remove();
            return;
        }
    }
    checkPathEnd();
}

void FishMovement::stepStraight(float dt) { moveStraight(dt, straightDirection); }

void FishMovement::moveStraight(float dt, const CCPoint& direction)
{
    const CCPoint next = add(m_host->movementPosition(), scale(direction, dt * speedFactor * speed));
    // Only a straight track is clamped to its end, once the next point is at least the track's
    // length from its start; U-turn legs pass through unclamped.
    if (moveType == MoveDataBase::kStraight && ccpDistance(next, straightStart) >= straightLength) {
        moveTo(straightEnd);
    } else {
        moveTo(next);
    }
}

void FishMovement::moveEllipse(float dt) { stepWaves(dt, 0.5f, true); }

// straightDistance is a coordinate, not a length: a fish going down (direction 0) finishes its leg
// once its y is at or below it.
bool FishMovement::isStraightLegDone(int direction)
{
    const CCPoint position = m_host->movementPosition();
    switch (direction) {
    case 0:
        return position.y <= straightDistance;
    case 1:
        return position.y >= straightDistance;
    case 2:
        return position.x >= straightDistance;
    default:
        return position.x <= straightDistance;
    }
}

void FishMovement::moveUturn(float dt)
{
    if (uturnPhase == 0) {
        moveStraight(dt, firstDirection);
        if (isStraightLegDone(initialDirection)) {
            uturnPhase = 1;
            arcAngle = startAngle;
            orbitCentre = add(m_host->movementPosition(), centreOffset);
            m_host->movementSetAnimation(0);
        }
        return;
    }
    if (uturnPhase == 2) {
        moveStraight(dt, exitDirection);
        return;
    }
    // The full circle of the truncated radius, so each unit travelled turns 180/p degrees and the
    // arc ends when the angle falls below endAngle, 180° after startAngle.
    const int p = static_cast<int>(std::trunc(std::trunc(turnRadius) * 2.0f * std::numbers::pi_v<float>));
    if (!followable(p)) {
        return;
    }
    arcAngle -= dt * speed * 180.0f / static_cast<float>(p);
    const float reach = turnRadius + entryOffset.x;
    const float side = clockwise ? 1.0f : -1.0f;
    moveTo(CCPoint(orbitCentre.x + side * std::cos(radians(arcAngle)) * reach,
        orbitCentre.y + std::sin(radians(arcAngle)) * reach));
    if (arcAngle < endAngle) {
        m_host->movementSetAnimation(0);
        uturnPhase = 2;
    }
}

// A stroke lasts while the animation frame is within its stroke frames, and the acceleration
// decays by its own fraction each frame. Outside the stroke the animation is held on the stroke's
// end frame and the fish slows; once its speed is back to the move data's original speed the
// animation replays and the acceleration is restored, which starts the next stroke.
void FishMovement::moveCuttle(float dt)
{
    const int frame = m_host->movementFrame();
    float a;
    const bool stroke = frame >= strokeFrameStart && frame < strokeFrameEnd;
    if (stroke) {
        acceleration -= acceleration * dt;
        a = acceleration;
    } else {
        m_host->movementHoldFrame(strokeFrameEnd);
        a = deceleration;
    }
    const float s = strokeSpeed;
    const CCPoint position = m_host->movementPosition();
    const CCPoint next(position.x + glideDirection.x * (s + a * dt) * dt,
        position.y + glideDirection.y * (s + 2.0f * a * dt) * dt);
    strokeSpeed = s + 2.0f * a * dt;
    if (!stroke) {
        auto* data = m_track ? dynamic_cast<MoveDataCuttleStyle*>(m_track->moveData) : nullptr;
        const float original = data ? data->originalSpeed : 0.0f;
        if (strokeSpeed <= original) {
            m_host->movementReplay();
            acceleration = data ? data->acceleration : 0.0f;
        }
    }
    // Once the next point is the path's length from its start, the fish is put on the path's end.
    moveTo(ccpDistance(next, pathStart) >= pathLength ? pathEnd : next);
}

// Always animation 0 here, whatever the two actions are.
int FishMovement::animationForPartChange(int /*previousAction*/, int /*action*/) { return 0; }

void FishMovement::nextCompositePart()
{
    auto* path = m_track ? dynamic_cast<MoveDataCompages*>(m_track->moveData) : nullptr;
    // A part of another kind than straight or Bezier carries nothing to
    // follow: it is passed over.
    while (path && partIndex < static_cast<int>(path->parts->count())) {
        auto* unit = static_cast<CompagesDataUnit*>(path->parts->objectAtIndex(partIndex));
        if (!unit->moveData) {
            ++partIndex;
            continue;
        }
        // The part's type becomes moveType, so currentMoveData hands applyTrackData this part, not
        // the whole path.
        moveType = unit->moveData->type;
        // Only from the second part on is the animation switched and partChanged set.
        if (partIndex > 0) {
            m_host->movementSetAnimation(animationForPartChange(lastAction, unit->moveData->action));
            partChanged = true;
        }
        lastAction = unit->moveData->action;
        applyTrackData();
        ++partIndex;
        return;
    }
    // Nothing left to follow would park the fish until the phase ends.
    report("fish track is a composite path with no part left to follow; the fish leaves play");
    remove();
}

CCPoint FishMovement::curvePoint(const MoveDataBezier& path, float t)
{
    return CCPoint(quinticBezier(path.startPosition.x, path.controlPoint.x, path.controlPoint2.x,
                       path.controlPoint3.x, path.controlPoint4.x, path.endPosition.x, t),
        quinticBezier(path.startPosition.y, path.controlPoint.y, path.controlPoint2.y, path.controlPoint3.y,
            path.controlPoint4.y, path.endPosition.y, t));
}

bool FishMovement::stepCurve(const MoveDataBezier& path, float& elapsed, float dt)
{
    elapsed += dt;
    // A curve without time is over at once, at its end.
    const float t = path.time > 0.0f ? std::min(1.0f, elapsed / path.time) : 1.0f;
    // The heading aims at the point one frame ahead, so the fish faces where it is going; on the
    // last frame it keeps its heading. With time 2, elapsed 1.5 and dt 0.1, t is 0.75 and ahead is
    // 0.8.
    const float ahead = path.time > 0.0f ? t + dt / path.time : 1.0f;
    if (ahead < 1.0f) {
        const CCPoint here = curvePoint(path, t);
        const CCPoint step = sub(curvePoint(path, ahead), here);
        if (step.x != 0.0f || step.y != 0.0f) {
            setHeading(ccpNormalize(step));
        }
    }
    m_host->movementPlace(curvePoint(path, t));
    // True once the curve is done; elapsed is left as it stands for the caller.
    return t >= 1.0f;
}

void FishMovement::moveBezier(float dt) { stepCurve(curve, curveElapsed, dt); }

float FishMovement::cubicBezier(float p0, float p1, float p2, float p3, float t)
{
    const float u = 1.0f - t;
    // The cubic Bernstein form on four points; t 0 gives p0 and t 1 gives p3.
    return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

float FishMovement::quinticBezier(float p0, float p1, float p2, float p3, float p4, float p5, float t)
{
    const float u = 1.0f - t;
    const float points[] = { p0, p1, p2, p3, p4, p5 };
    // The binomial coefficients of degree 5: t 0 gives p0, t 1 gives p5, and the other points only
    // pull the curve.
    const float binomial[] = { 1.0f, 5.0f, 10.0f, 10.0f, 5.0f, 1.0f };
    float sum = 0.0f;
    for (int i = 0; i < 6; ++i) {
        sum += binomial[i] * std::pow(u, static_cast<float>(5 - i)) * std::pow(t, static_cast<float>(i))
            * points[i];
    }
    return sum;
}

void FishMovement::checkPathEnd()
{
    bool ended = false;
    switch (moveType) {
    case MoveDataBase::kStraight:
        ended = ccpDistance(m_host->movementPosition(), straightStart) >= straightLength;
        break;
    case MoveDataBase::kCuttle:
        // A cuttle track removes the fish as soon as it is its path's length from the start, with
        // no composite step after it.
        if (ccpDistance(m_host->movementPosition(), pathStart) >= pathLength) {
            remove();
        }
        return;
    case MoveDataBase::kBezier:
        ended = curveTime <= 0.0f || curveElapsed / curveTime >= 1.0f;
        if (ended) {
            // The clock is reset so the next composite part's curve starts from 0.
            curveElapsed = 0.0f;
        }
        break;
    default:
        return;
    }
    if (!ended) {
        return;
    }
    auto* path = m_track ? dynamic_cast<MoveDataCompages*>(m_track->moveData) : nullptr;
    // With parts left, moveType goes back to composite so the next trackStep loads the next part;
    // otherwise the fish is removed.
    if (composite && path && partIndex < static_cast<int>(path->parts->count())) {
        moveType = MoveDataBase::kCompages;
        return;
    }
    remove();
}

// Flee and return curves.

int FishMovement::maybeFlee()
{
    const int kind = m_host->movementKindIndex();
    // Only kinds 4 to 12 may flee, one time in ten. The answer is 0 when a flee was asked for,
    // even if the fish was already fleeing and nothing new started, and 1 otherwise.
    if (kind >= 4 && kind <= 12 && draw(10) == 0) {
        startRandomFlee();
        return 0;
    }
    return 1;
}

void FishMovement::startRandomFlee()
{
    // A flee already under way is kept rather than rebuilt.
    if (fleeing) {
        return;
    }
    fleeing = true;
    buildRandomFleeCurve();
}

void FishMovement::startFleeAlong(const MoveDataBezier& path)
{
    if (fleeing) {
        return;
    }
    fleeing = true;
    buildFleeCurveFrom(path);
}

void FishMovement::buildFleeCurveFrom(const MoveDataBezier& path)
{
    fleeElapsed = 0.0f;
    fleeCurve.startPosition = m_host->movementPosition();
    fleeCurve.endPosition = path.endPosition;
    // All four control points are pushed 0 to 99 units the same diagonal way, with one sign for x
    // and one for y.
    const float signX = draw(2) ? 1.0f : -1.0f;
    const float signY = draw(2) ? 1.0f : -1.0f;
    CCPoint* targets[] = { &fleeCurve.controlPoint, &fleeCurve.controlPoint2, &fleeCurve.controlPoint3,
        &fleeCurve.controlPoint4 };
    const CCPoint sources[]
        = { path.controlPoint, path.controlPoint2, path.controlPoint3, path.controlPoint4 };
    for (int i = 0; i < 4; ++i) {
        const float dx = static_cast<float>(draw(100));
        const float dy = static_cast<float>(draw(100));
        *targets[i] = CCPoint(sources[i].x + signX * dx, sources[i].y + signY * dy);
    }
    const float spread = static_cast<float>(draw(10)) / 10.0f;
    const float time = path.time + (draw(2) ? spread : -spread);
    // The time moves by up to 0.9 either way; at or below zero it falls back to 3: time 0.5 less a
    // spread of 0.7 gives −0.2, so 3 is used.
    fleeCurve.time = time > 0.0f ? time : 3.0f;
}

void FishMovement::buildRandomFleeCurve()
{
    fleeElapsed = 0.0f;
    fleeCurve.time = 3.0f;
    fleeCurve.startPosition = m_host->movementPosition();
    // The curve bends away through the half of the field the fish is in and
    // ends above the field, on the side the fish is heading to.
    const int quadrant = screenQuadrant(m_host->movementPosition());
    // Quadrants 2 and 3 are the lower half, so their controls take y 0 to 383; the upper half
    // takes 384 to 767.
    const float lowY = quadrant >= 2 ? 0.0f : kFieldHeight / 2.0f;
    const int way = headingQuadrant(heading);
    // A fish heading left (quadrants 0 and 2) ends on the field's left half, x 0 to 511, any other
    // on the right half; y 848 to 947 lies above the 768 field.
    const float endLeft = (way == 0 || way == 2) ? 0.0f : kFieldWidth / 2.0f;
    CCPoint* controls[] = { &fleeCurve.controlPoint, &fleeCurve.controlPoint2, &fleeCurve.controlPoint3,
        &fleeCurve.controlPoint4 };
    for (CCPoint* control : controls) {
        *control = CCPoint(static_cast<float>(draw(static_cast<int>(kFieldWidth))),
            lowY + static_cast<float>(draw(static_cast<int>(kFieldHeight / 2.0f))));
    }
    fleeCurve.endPosition = CCPoint(endLeft + static_cast<float>(draw(static_cast<int>(kFieldWidth / 2.0f))),
        848.0f + static_cast<float>(draw(100)));
}

// 0 is top left, 1 top right, 2 bottom left and 3 bottom right; y 384 counts as top and x 512 as
// left.
int FishMovement::screenQuadrant(const CCPoint& position)
{
    const bool left = position.x <= 512.0f;
    if (position.y >= 384.0f) {
        return left ? 0 : 1;
    }
    return left ? 2 : 3;
}

// 0 is left and up, 2 left and down, 1 right and up, 3 right and down; x 0 counts as right and y 0
// as up.
int FishMovement::headingQuadrant(const CCPoint& direction)
{
    if (direction.x < 0.0f) {
        return direction.y >= 0.0f ? 0 : 2;
    }
    return direction.y >= 0.0f ? 1 : 3;
}

bool FishMovement::isOffScreen()
{
    const CCRect visible = m_host->movementVisibleRect();
    const CCSize size = m_host->movementSpriteSize();
    const CCPoint position = m_host->movementPosition();
    // Off screen means more than half a sprite beyond some edge of the visible area.
    return position.x < visible.getMinX() - size.width / 2.0f
        || position.x > visible.getMaxX() + size.width / 2.0f
        || position.y < visible.getMinY() - size.height / 2.0f
        || position.y > visible.getMaxY() + size.height / 2.0f;
}

void FishMovement::moveFlee(float dt)
{
    if (!stepCurve(fleeCurve, fleeElapsed, dt)) {
        return;
    }
    // A fish that ended its flee off screen leaves play; any other swims back on a return curve.
    fleeing = false;
    if (isOffScreen()) {
        remove();
        return;
    }
    buildReturnCurve();
    returning = true;
}

void FishMovement::buildReturnCurve()
{
    returnElapsed = 0.0f;
    returnCurve.time = 9.0f;
    returnCurve.startPosition = m_host->movementPosition();
    const int way = headingQuadrant(heading);
    // A fish heading left ends at x −512 to −257, any other at 1024 to 1279, past the field on
    // that side.
    const float endX = (way == 0 || way == 2) ? -512.0f + static_cast<float>(draw(256))
                                              : kFieldWidth + static_cast<float>(draw(256));
    CCPoint* controls[] = { &returnCurve.controlPoint, &returnCurve.controlPoint2, &returnCurve.controlPoint3,
        &returnCurve.controlPoint4 };
    for (CCPoint* control : controls) {
        *control = CCPoint(static_cast<float>(draw(static_cast<int>(kFieldWidth))),
            static_cast<float>(draw(static_cast<int>(kFieldHeight))));
    }
    returnCurve.endPosition = CCPoint(endX, static_cast<float>(draw(static_cast<int>(kFieldHeight))));
}

void FishMovement::buildReturnCurveFrom(const MoveDataBezier& path)
{
    returnElapsed = 0.0f;
    returnCurve.startPosition = path.startPosition;
    returnCurve.endPosition = path.endPosition;
    returnCurve.controlPoint = path.controlPoint;
    returnCurve.controlPoint2 = path.controlPoint2;
    returnCurve.controlPoint3 = path.controlPoint3;
    returnCurve.controlPoint4 = path.controlPoint4;
    // The return takes two thirds of the path's time: 6 seconds become 4. returning is not set
    // here.
    returnCurve.time = path.time * 2.0f / 3.0f;
}

void FishMovement::moveReturn(float dt)
{
    // The return curve ends beyond a side of the field.
    if (stepCurve(returnCurve, returnElapsed, dt)) {
        returning = false;
        remove();
    }
}
