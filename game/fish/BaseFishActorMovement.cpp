// The movement of a fish: the free-swim patterns of a path dictionary and
// the track movers of a formation wave, run by the fish's FishMovement, which
// holds the state they work on.
#include "game/fish/BaseFishActorBase.h"

#include "engine2d/support/VisibleRect.h"
#include "framework/sprites/QNSprite.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/FishServices.h"
#include "game/fish/MoveData.h"

using namespace engine2d;

// Adapter through which FishMovement reads and changes the fish: position, sprite rotation, sprite
// frame and animation, kind, and facts about the scene. It keeps an unowned back pointer to the
// fish that owns it.
class BaseFishActorBase::MovementHost : public FishMovementHost {
public:
    explicit MovementHost(BaseFishActorBase* fish)
        : m_fish(fish)
    {
    }

    CCPoint movementPosition() override { return m_fish->getPosition(); }
    void movementPlace(const CCPoint& position) override { m_fish->setPosition(position); }
    void movementTurn(float degrees) override { m_fish->setSpriteRotation(degrees); }
    // Deactivates only a living fish, so a removal asked for again once the fish is no longer
    // alive does nothing.
    void movementRemove() override
    {
        if (m_fish->isAlive()) {
            m_fish->deactivate();
        }
    }
    // Without a sprite the size is zero and the frame is 0, and holding or replaying a frame does
    // nothing.
    CCSize movementSpriteSize() override { return sprite() ? sprite()->getBoundsSize() : CCSizeZero; }
    int movementFrame() override { return sprite() ? sprite()->getFrame() : 0; }
    // Freezes the animation on the given frame; movementReplay undoes this by playing again from
    // frame 0.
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

// m_movement is built from m_movementHost.get(), so m_movementHost must be declared before
// m_movement. Members are initialised in declaration order, and otherwise the pointer would be
// read from a unique_ptr not yet constructed.
BaseFishActorBase::BaseFishActorBase()
    : m_movementHost(std::make_unique<MovementHost>(this))
    , m_movement(m_movementHost.get())
{
}

void BaseFishActorBase::setTrackData(CCObject* trackData)
{
    // Anything that is not an ActorTrackData, and null, reaches FishMovement as a null pointer.
    m_movement.setTrackData(dynamic_cast<ActorTrackData*>(trackData));
}

// From here on the methods forward to m_movement, which holds the movement state. They call back
// into the fish through MovementHost.
void BaseFishActorBase::applyTrackData() { m_movement.applyTrackData(); }

void BaseFishActorBase::stepStraight(float dt) { m_movement.stepStraight(dt); }

void BaseFishActorBase::moveStraight(float dt, const CCPoint& direction)
{
    m_movement.moveStraight(dt, direction);
}

void BaseFishActorBase::setSpriteRotation(float degrees)
{
    if (m_sprite) {
        m_sprite->setRotation(degrees);
    }
}

void BaseFishActorBase::setHeading(const CCPoint& unit) { m_movement.setHeading(unit); }

void BaseFishActorBase::moveEllipse(float dt) { m_movement.moveEllipse(dt); }

void BaseFishActorBase::moveUturn(float dt) { m_movement.moveUturn(dt); }

bool BaseFishActorBase::isStraightLegDone(int initialDirection)
{
    return m_movement.isStraightLegDone(initialDirection);
}

void BaseFishActorBase::moveCuttle(float dt) { m_movement.moveCuttle(dt); }

void BaseFishActorBase::nextCompositePart() { m_movement.nextCompositePart(); }

int BaseFishActorBase::animationForPartChange(int previousAction, int newAction)
{
    return m_movement.animationForPartChange(previousAction, newAction);
}

void BaseFishActorBase::moveBezier(float dt) { m_movement.moveBezier(dt); }

// The Bezier helpers are static, so they need no fish and are passed straight through.
float BaseFishActorBase::cubicBezier(float p0, float p1, float p2, float p3, float t)
{
    return FishMovement::cubicBezier(p0, p1, p2, p3, t);
}

float BaseFishActorBase::quinticBezier(float p0, float p1, float p2, float p3, float p4, float p5, float t)
{
    return FishMovement::quinticBezier(p0, p1, p2, p3, p4, p5, t);
}

void BaseFishActorBase::checkPathEnd() { m_movement.checkPathEnd(); }

int BaseFishActorBase::maybeFlee() { return m_movement.maybeFlee(); }

void BaseFishActorBase::startRandomFlee() { m_movement.startRandomFlee(); }

void BaseFishActorBase::startFleeAlong(CCObject* curve)
{
    // A curve that is not a MoveDataBezier, null included, is ignored without a report;
    // buildFleeCurveFrom and buildReturnCurveFrom behave the same way.
    if (auto* path = dynamic_cast<MoveDataBezier*>(curve)) {
        m_movement.startFleeAlong(*path);
    }
}

void BaseFishActorBase::moveFlee(float dt) { m_movement.moveFlee(dt); }

void BaseFishActorBase::buildRandomFleeCurve() { m_movement.buildRandomFleeCurve(); }

void BaseFishActorBase::buildFleeCurveFrom(CCObject* curve)
{
    if (auto* path = dynamic_cast<MoveDataBezier*>(curve)) {
        m_movement.buildFleeCurveFrom(*path);
    }
}

// The quadrant helpers are static and depend only on their argument.
int BaseFishActorBase::screenQuadrant(const CCPoint& point) { return FishMovement::screenQuadrant(point); }

int BaseFishActorBase::headingQuadrant(const CCPoint& heading)
{
    return FishMovement::headingQuadrant(heading);
}

bool BaseFishActorBase::isOffScreen() { return m_movement.isOffScreen(); }

void BaseFishActorBase::buildReturnCurve() { m_movement.buildReturnCurve(); }

void BaseFishActorBase::buildReturnCurveFrom(CCObject* curve)
{
    if (auto* path = dynamic_cast<MoveDataBezier*>(curve)) {
        m_movement.buildReturnCurveFrom(*path);
    }
}

void BaseFishActorBase::moveReturn(float dt) { m_movement.moveReturn(dt); }

void BaseFishActorBase::swimStraight(float dt) { m_movement.swimStraight(dt); }

void BaseFishActorBase::swimWaves(float dt) { m_movement.swimWaves(dt); }

void BaseFishActorBase::swimLoop(float dt) { m_movement.swimLoop(dt); }

void BaseFishActorBase::swimCentreOrbit(float dt) { m_movement.swimCentreOrbit(dt); }

void BaseFishActorBase::swimTargetOrbit(float dt) { m_movement.swimTargetOrbit(dt); }
