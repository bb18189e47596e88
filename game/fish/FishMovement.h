// How a fish moves: the five free-swim patterns of fish groups (a path
// dictionary's "MoveDict") and the six track movers of formation waves (a
// track library's move data), with the end-of-path test and the flee and
// return curves. It holds the movement state of one fish and moves that fish
// through its FishMovementHost; the fish calls one step per frame.
//
// Angles of the arcs and orbits are degrees; an arc's perimeter is the
// integer approximation trunc(trunc(a) 2 pi + 4 (trunc(b) - trunc(a))) of
// its radius pair (a the smaller). A pair that gives no perimeter cannot be
// followed: the fish leaves play instead of dividing by zero.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "game/fish/MoveData.h"

namespace engine2d {
class CCArray;
class CCDictionary;
} // namespace engine2d

class ActorTrackData;
class FishMovementHost;

class FishMovement {
public:
    // The straight angle that means "none": the fish swims horizontally.
    static constexpr float kNoAngle = 361.0f;
    // The speed factor of a calm fish.
    static constexpr float kCalmSpeedFactor = 0.6f;

    explicit FishMovement(FishMovementHost* host);
    virtual ~FishMovement();
    FishMovement(const FishMovement&) = delete;
    FishMovement& operator=(const FishMovement&) = delete;

    // The path dictionary's radius list ("Radius": "{x,y}" texts), kept.
    void setRadiusList(engine2d::CCArray* radii);
    // The i-th radius pair (the index clamped to the list); the zero pair
    // without a list and in the formation phase of new-path mode.
    engine2d::CCPoint radiusAt(int index);
    // Perimeter of the ellipse of a radius pair; see the header comment.
    static int perimeter(float first, float second);

    // One frame of a free-swim pattern.
    void swimStraight(float dt);
    void swimWaves(float dt);
    void swimLoop(float dt);
    void swimCentreOrbit(float dt);
    void swimTargetOrbit(float dt);

    // Keeps the track (retained) and starts at its first move.
    virtual void setTrackData(ActorTrackData* track);
    // Set-up of the current move type from the track's move data; the
    // target point becomes the fish's position.
    virtual void applyTrackData();
    // One frame of track movement: the flee or return curve, else the mover
    // of the move type; then the end-of-path test.
    void trackStep(float dt);

    virtual void stepStraight(float dt);
    virtual void moveStraight(float dt, const engine2d::CCPoint& direction);
    virtual void setSpriteRotation(float degrees);
    virtual void setHeading(const engine2d::CCPoint& unit);
    virtual void moveEllipse(float dt);
    virtual void moveUturn(float dt);
    virtual bool isStraightLegDone(int initialDirection);
    virtual void moveCuttle(float dt);
    virtual void nextCompositePart();
    // The animation shown when a composite path changes part; 0 here.
    virtual int animationForPartChange(int previousAction, int action);
    virtual void moveBezier(float dt);
    static float cubicBezier(float p0, float p1, float p2, float p3, float t);
    static float quinticBezier(float p0, float p1, float p2, float p3, float p4, float p5, float t);
    virtual void checkPathEnd();

    // Starts a random flee for kind indexes 4 to 12 one time in ten: 0 when
    // it started, else non-zero.
    virtual int maybeFlee();
    virtual void startRandomFlee();
    virtual void startFleeAlong(const MoveDataBezier& curve);
    virtual void moveFlee(float dt);
    virtual void buildRandomFleeCurve();
    virtual void buildFleeCurveFrom(const MoveDataBezier& curve);
    // 0 upper left, 1 upper right, 2 lower left, 3 lower right of a
    // 1024 x 768 field.
    static int screenQuadrant(const engine2d::CCPoint& point);
    // 0 heading (-,+), 1 (+,+), 2 (-,-), 3 (+,-).
    static int headingQuadrant(const engine2d::CCPoint& direction);
    virtual bool isOffScreen();
    virtual void buildReturnCurve();
    virtual void buildReturnCurveFrom(const MoveDataBezier& curve);
    virtual void moveReturn(float dt);

    // Free-swim state, set up by the fish's entry.
    float speed = 100.0f;
    float speedFactor = kCalmSpeedFactor;
    int swimPattern = 0;
    int radiusIndex = 0;
    engine2d::CCPoint orbitCentre;
    int laps = 0;
    float arcAngle = 180.0f;
    float upperArcAngle = 0.0f;
    float lowerArcAngle = 360.0f;
    float headingAngle = 0.0f;
    bool upperHalf = false;
    bool leaving = false;
    float straightAngle = kNoAngle;
    engine2d::CCPoint targetPoint;
    engine2d::CCPoint entryOffset;
    float radiusOffset = 0.0f;
    bool headingRight = false;

    // Track state.
    int moveType = 0;
    bool composite = false;
    int partIndex = 0;
    engine2d::CCPoint straightDirection;
    engine2d::CCPoint straightStart;
    float straightLength = 0.0f;
    engine2d::CCPoint straightEnd;
    engine2d::CCPoint trackRadius;
    int uturnPhase = 0;
    int initialDirection = 0;
    bool clockwise = false;
    float turnRadius = 0.0f;
    float straightDistance = 0.0f;
    engine2d::CCPoint centreOffset;
    engine2d::CCPoint firstDirection;
    engine2d::CCPoint exitDirection;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float strokeSpeed = 0.0f;
    float acceleration = 0.0f;
    float deceleration = 0.0f;
    int strokeFrameStart = 0;
    int strokeFrameEnd = 0;
    engine2d::CCPoint glideDirection;
    engine2d::CCPoint pathEnd;
    float pathLength = 0.0f;
    engine2d::CCPoint pathStart;
    MoveDataBezier curve;
    float curveTime = 0.0f;
    float curveElapsed = 0.0f;
    bool partChanged = false;
    int lastAction = 0;
    bool fleeing = false;
    MoveDataBezier fleeCurve;
    float fleeElapsed = 0.0f;
    engine2d::CCPoint heading;
    bool returning = false;
    MoveDataBezier returnCurve;
    float returnElapsed = 0.0f;

    ActorTrackData* getTrackData() const { return m_track; }
    engine2d::CCArray* getRadiusList() const { return m_radii; }

private:
    // The move data that set-up reads: the current part's for straight and
    // Bezier parts of a composite path, else the track's own.
    MoveDataBase* currentMoveData();
    // Moves the fish and turns it along the step.
    void moveTo(const engine2d::CCPoint& position);
    // The half-ellipse step shared by the wave pattern and the ellipse mover;
    // false when the fish left play.
    bool stepWaves(float dt, float perimeterScale, bool trackMode);
    // The orbit step of the centre and target orbits; false when the fish
    // left play.
    bool stepOrbit(float dt, const engine2d::CCPoint& centre, int perimeterValue);
    // Reports a radius pair that gives no perimeter and removes the fish.
    bool followable(int perimeterValue);
    // A point on a curve at t.
    static engine2d::CCPoint curvePoint(const MoveDataBezier& path, float t);
    // Steps along a curve; true when its time is up.
    bool stepCurve(const MoveDataBezier& path, float& elapsed, float dt);
    void remove();

    FishMovementHost* m_host;
    engine2d::CCArray* m_radii = nullptr; // retained
    ActorTrackData* m_track = nullptr; // retained
};
