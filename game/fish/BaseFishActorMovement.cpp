// The movement of a fish: the free-swim patterns of a path dictionary and
// the track movers of a formation wave, run by the fish's FishMovement. The
// fish keeps the state its entry set-up writes; each movement operation
// copies that state into the movement, runs it and copies the result back.
#include "game/fish/BaseFishActorBase.h"

#include "engine2d/support/VisibleRect.h"
#include "framework/sprites/QNSprite.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/FishServices.h"
#include "game/fish/MoveData.h"

using namespace engine2d;

class BaseFishActorBase::MovementHost : public FishMovementHost {
public:
    explicit MovementHost(BaseFishActorBase* fish)
        : m_fish(fish)
    {
    }

    CCPoint movementPosition() override { return m_fish->getPosition(); }
    void movementPlace(const CCPoint& position) override { m_fish->setPosition(position); }
    void movementTurn(float degrees) override { m_fish->setSpriteRotation(degrees); }
    void movementRemove() override
    {
        if (m_fish->isAlive()) {
            m_fish->deactivate();
        }
    }
    CCSize movementSpriteSize() override { return sprite() ? sprite()->getBoundsSize() : CCSizeZero; }
    int movementFrame() override { return sprite() ? sprite()->getFrame() : 0; }
    void movementHoldFrame(int frame) override
    {
        if (sprite()) {
            sprite()->setFrame(frame);
            sprite()->setPlaying(false);
        }
    }
    void movementReplay() override
    {
        if (sprite()) {
            sprite()->setFrame(0);
            sprite()->setPlaying(true);
        }
    }
    void movementSetAnimation(int index) override { m_fish->setAnimationIndex(index); }
    int movementKindIndex() override { return m_fish->getKindIndex(); }
    bool movementInFormation() override { return inTrackMode(); }
    bool movementInTutorial() override { return FishServices::shared().isSceneTutorial(); }
    CCRect movementVisibleRect() override { return VisibleRect::getVisibleRect(); }

private:
    QNSprite* sprite() { return m_fish->getSprite(); }

    BaseFishActorBase* m_fish;
};

// Copies the fish's state into its movement for one operation and back.
class BaseFishActorBase::MovementStep {
public:
    explicit MovementStep(BaseFishActorBase* fish)
        : m_fish(fish)
        , m_movement(fish->movement())
    {
        fish->loadMovement();
    }
    ~MovementStep() { m_fish->storeMovement(); }
    MovementStep(const MovementStep&) = delete;
    MovementStep& operator=(const MovementStep&) = delete;

    FishMovement* operator->() { return &m_movement; }

private:
    BaseFishActorBase* m_fish;
    FishMovement& m_movement;
};

FishMovement& BaseFishActorBase::movement()
{
    if (!m_movement) {
        m_movementHost = std::make_unique<MovementHost>(this);
        m_movement = std::make_unique<FishMovement>(m_movementHost.get());
    }
    return *m_movement;
}

void BaseFishActorBase::loadMovement()
{
    FishMovement& m = *m_movement;
    m.speed = m_speed;
    m.speedFactor = m_speedFactor;
    m.swimPattern = m_swimPattern;
    m.setRadiusList(m_radiusList);
    m.radiusIndex = m_radiusIndex;
    m.orbitCentre = m_orbitCentre;
    m.laps = m_laps;
    m.arcAngle = m_arcAngle;
    m.upperArcAngle = m_upperArcAngle;
    m.lowerArcAngle = m_lowerArcAngle;
    m.headingAngle = m_headingAngle;
    m.upperHalf = m_onUpperArc;
    m.leaving = m_leaving;
    m.straightAngle = m_straightAngle;
    m.targetPoint = m_targetPoint;
    m.entryOffset = m_entryOffset;
    m.radiusOffset = m_radiusOffset;
    m.headingRight = m_headingRight;
    m.moveType = m_moveType;
    m.composite = m_composite;
    m.partIndex = m_partIndex;
    m.curveTime = m_curveTime;
    m.curveElapsed = m_curveElapsed;
    m.heading = m_heading;
    m.fleeing = m_fleeing;
    m.returning = m_returning;
}

void BaseFishActorBase::storeMovement()
{
    const FishMovement& m = *m_movement;
    m_speed = m.speed;
    m_speedFactor = m.speedFactor;
    m_swimPattern = m.swimPattern;
    m_radiusIndex = m.radiusIndex;
    m_orbitCentre = m.orbitCentre;
    m_laps = m.laps;
    m_arcAngle = m.arcAngle;
    m_upperArcAngle = m.upperArcAngle;
    m_lowerArcAngle = m.lowerArcAngle;
    m_headingAngle = m.headingAngle;
    m_onUpperArc = m.upperHalf;
    m_leaving = m.leaving;
    m_straightAngle = m.straightAngle;
    m_targetPoint = m.targetPoint;
    m_entryOffset = m.entryOffset;
    m_radiusOffset = m.radiusOffset;
    m_headingRight = m.headingRight;
    m_moveType = m.moveType;
    m_composite = m.composite;
    m_partIndex = m.partIndex;
    m_curveTime = m.curveTime;
    m_curveElapsed = m.curveElapsed;
    m_heading = m.heading;
    m_fleeing = m.fleeing;
    m_returning = m.returning;
}

void BaseFishActorBase::setTrackData(CCObject* trackData)
{
    setRetained(m_trackData, trackData);
    MovementStep(this)->setTrackData(dynamic_cast<ActorTrackData*>(trackData));
}

void BaseFishActorBase::applyTrackData() { MovementStep(this)->applyTrackData(); }

void BaseFishActorBase::stepStraight(float dt) { MovementStep(this)->stepStraight(dt); }

void BaseFishActorBase::moveStraight(float dt, const CCPoint& direction)
{
    MovementStep(this)->moveStraight(dt, direction);
}

void BaseFishActorBase::setSpriteRotation(float degrees)
{
    if (m_sprite) {
        m_sprite->setRotation(degrees);
    }
}

void BaseFishActorBase::setHeading(const CCPoint& unit) { MovementStep(this)->setHeading(unit); }

void BaseFishActorBase::moveEllipse(float dt) { MovementStep(this)->moveEllipse(dt); }

void BaseFishActorBase::moveUturn(float dt) { MovementStep(this)->moveUturn(dt); }

bool BaseFishActorBase::isStraightLegDone(int initialDirection)
{
    return MovementStep(this)->isStraightLegDone(initialDirection);
}

void BaseFishActorBase::moveCuttle(float dt) { MovementStep(this)->moveCuttle(dt); }

void BaseFishActorBase::nextCompositePart() { MovementStep(this)->nextCompositePart(); }

int BaseFishActorBase::animationForPartChange(int previousAction, int newAction)
{
    return movement().animationForPartChange(previousAction, newAction);
}

void BaseFishActorBase::moveBezier(float dt) { MovementStep(this)->moveBezier(dt); }

float BaseFishActorBase::cubicBezier(float p0, float p1, float p2, float p3, float t)
{
    return FishMovement::cubicBezier(p0, p1, p2, p3, t);
}

float BaseFishActorBase::quinticBezier(float p0, float p1, float p2, float p3, float p4, float p5, float t)
{
    return FishMovement::quinticBezier(p0, p1, p2, p3, p4, p5, t);
}

void BaseFishActorBase::checkPathEnd() { MovementStep(this)->checkPathEnd(); }

int BaseFishActorBase::maybeFlee() { return MovementStep(this)->maybeFlee(); }

void BaseFishActorBase::startRandomFlee() { MovementStep(this)->startRandomFlee(); }

void BaseFishActorBase::startFleeAlong(CCObject* curve)
{
    if (auto* path = dynamic_cast<MoveDataBezier*>(curve)) {
        MovementStep(this)->startFleeAlong(*path);
    }
}

void BaseFishActorBase::moveFlee(float dt) { MovementStep(this)->moveFlee(dt); }

void BaseFishActorBase::buildRandomFleeCurve() { MovementStep(this)->buildRandomFleeCurve(); }

void BaseFishActorBase::buildFleeCurveFrom(CCObject* curve)
{
    if (auto* path = dynamic_cast<MoveDataBezier*>(curve)) {
        MovementStep(this)->buildFleeCurveFrom(*path);
    }
}

int BaseFishActorBase::screenQuadrant(const CCPoint& point) { return FishMovement::screenQuadrant(point); }

int BaseFishActorBase::headingQuadrant(const CCPoint& heading)
{
    return FishMovement::headingQuadrant(heading);
}

bool BaseFishActorBase::isOffScreen() { return MovementStep(this)->isOffScreen(); }

void BaseFishActorBase::buildReturnCurve() { MovementStep(this)->buildReturnCurve(); }

void BaseFishActorBase::buildReturnCurveFrom(CCObject* curve)
{
    if (auto* path = dynamic_cast<MoveDataBezier*>(curve)) {
        MovementStep(this)->buildReturnCurveFrom(*path);
    }
}

void BaseFishActorBase::moveReturn(float dt) { MovementStep(this)->moveReturn(dt); }

void BaseFishActorBase::swimStraight(float dt) { MovementStep(this)->swimStraight(dt); }

void BaseFishActorBase::swimWaves(float dt) { MovementStep(this)->swimWaves(dt); }

void BaseFishActorBase::swimLoop(float dt) { MovementStep(this)->swimLoop(dt); }

void BaseFishActorBase::swimCentreOrbit(float dt) { MovementStep(this)->swimCentreOrbit(dt); }

void BaseFishActorBase::swimTargetOrbit(float dt) { MovementStep(this)->swimTargetOrbit(dt); }
