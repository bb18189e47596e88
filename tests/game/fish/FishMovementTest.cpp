// Free-swim patterns and track movers, stepped at 60 frames a second on a
// stand-in fish: positions at fixed times, turns, and where each path ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "game/GameRandom.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/FishMovement.h"
#include "game/fish/MoveData.h"
#include "tests/game/fish/FakeFishHost.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::FakeFishHost;

namespace {

constexpr float kMovementFrame = 1.0f / 60.0f;

// Steps until the fish leaves play or the frames run out; the frames run.
int run(const std::function<void(float)>& step, FakeFishHost& fish, int frames)
{
    int n = 0;
    while (n < frames && fish.removals == 0) {
        step(kMovementFrame);
        ++n;
    }
    return n;
}

// The pattern of a path dictionary's "MoveDict".
void swim(FishMovement& movement, float dt)
{
    switch (movement.swimPattern) {
    case 0:
        movement.swimStraight(dt);
        break;
    case 1:
        movement.swimWaves(dt);
        break;
    case 2:
        movement.swimLoop(dt);
        break;
    case 3:
        movement.swimCentreOrbit(dt);
        break;
    default:
        movement.swimTargetOrbit(dt);
        break;
    }
}

CCArray* radii(const std::vector<std::string>& pairs)
{
    auto* list = new CCArray();
    for (const std::string& pair : pairs) {
        auto* text = new CCString(pair.c_str());
        list->addObject(text);
        text->release();
    }
    return list;
}

struct PatternCase {
    const char* name;
    int pattern;
    bool headingRight;
    float straightAngle;
    CCPoint start;
    std::vector<std::string> radius;
    int frames;
    CCPoint expected;
    bool removed;
};

} // namespace

TEST(FishMovementTest, FreeSwimPatternsFollowTheirFormulas)
{
    const std::vector<PatternCase> cases = {
        // Straight: 0.4 x speed factor 0.6 x speed 100 = 24 points a second.
        { "straight right without angle", 0, true, FishMovement::kNoAngle, { 100, 100 }, {}, 60, { 124, 100 },
            false },
        { "straight left without angle", 0, false, FishMovement::kNoAngle, { 100, 100 }, {}, 60, { 76, 100 },
            false },
        { "straight up at 90 degrees", 0, true, 90, { 100, 100 }, {}, 60, { 100, 124 }, false },
        // Angle 360 leaves on the right (beyond 1024 + the bounds' width 40);
        // angle 0 swims the same way but is judged by the top edge.
        { "angle 360 leaves on the right", 0, true, 360, { 1060, 100 }, {}, 60, { 1084, 100 }, true },
        { "angle 0 is never removed on the right", 0, true, 0, { 1060, 100 }, {}, 60, { 1084, 100 }, false },
        // Half-ellipses: radius pair (50, 30) gives perimeter 268.
        { "waves, first upper arc", 1, true, 0, {}, { "{50,30}", "{70,40}" }, 60, { 61.866f, 119.403f },
            false },
        // After the first half the centre moves by 50 + 70 and the lower arc
        // of the second pair (70, 40) starts where the upper one ended.
        { "waves, into the lower arc", 1, true, 0, {}, { "{50,30}", "{70,40}" }, 300, { 152.554f, 89.293f },
            false },
        // One loop of pair (100, 60), perimeter 536.
        { "loop, first second", 2, true, 0, {}, { "{100,60}" }, 60, { 106.120f, 220.668f }, false },
        { "loop, removed after one turn", 2, true, 0, {}, { "{100,60}" }, 1080, {}, true },
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFishHost fish;
        FishMovement movement(&fish);
        CCArray* list = radii(c.radius);
        movement.setRadiusList(list);
        list->release();
        movement.swimPattern = c.pattern;
        movement.headingRight = c.headingRight;
        movement.straightAngle = c.straightAngle;
        fish.position = c.start;
        // As the entry from the side: the centre one radius towards the heading.
        movement.orbitCentre = CCPoint(100, 100);
        movement.upperHalf = true;
        if (c.pattern == 2) {
            movement.orbitCentre = CCPoint(200, 200);
        }
        run([&](float dt) { swim(movement, dt); }, fish, c.frames);
        EXPECT_EQ(fish.removals > 0, c.removed);
        if (!c.removed) {
            EXPECT_NEAR(fish.position.x, c.expected.x, 0.01f);
            EXPECT_NEAR(fish.position.y, c.expected.y, 0.01f);
        }
    }
}

TEST(FishMovementTest, TheSpriteFacesTheWayTheFishSwims)
{
    // (atan2(x, y) + pi / 2) in degrees, x first.
    const std::vector<std::pair<CCPoint, float>> cases
        = { { { 1, 0 }, 180.0f }, { { -1, 0 }, 0.0f }, { { 0, 1 }, 90.0f }, { { 0, -1 }, 270.0f } };
    for (const auto& [unit, degrees] : cases) {
        FakeFishHost fish;
        FishMovement movement(&fish);
        movement.setHeading(unit);
        EXPECT_NEAR(fish.rotation, degrees, 0.001f) << unit.x << "," << unit.y;
    }
}

TEST(FishMovementTest, TargetOrbitUsesTheTargetForItsPerimeter)
{
    // Target (512, 384): P = trunc(384 x 2 pi + 4 x 128) = 2924, whatever the
    // radius pair.
    EXPECT_EQ(FishMovement::perimeter(512, 384), 2924);
    FakeFishHost fish;
    FishMovement movement(&fish);
    CCArray* list = radii({ "{100,50}" });
    movement.setRadiusList(list);
    list->release();
    movement.swimPattern = 4;
    movement.targetPoint = CCPoint(512, 384);
    movement.headingAngle = 90.0f;
    run([&](float dt) { swim(movement, dt); }, fish, 60);
    EXPECT_NEAR(movement.headingAngle, 90.0f - 180.0f * 100.0f / 2924.0f, 0.001f);
    EXPECT_NEAR(fish.position.x, 522.724f, 0.01f);
    EXPECT_NEAR(fish.position.y, 433.712f, 0.01f);
    // Removed before moving once it has passed more than one lap.
    movement.laps = 2;
    swim(movement, kMovementFrame);
    EXPECT_EQ(fish.removals, 1);
}

TEST(FishMovementTest, CentreOrbitLeavesAfterThreeLapsButNotInTheTutorial)
{
    for (bool tutorial : { false, true }) {
        SCOPED_TRACE(tutorial ? "tutorial" : "play");
        FakeFishHost fish;
        fish.tutorial = tutorial;
        FishMovement movement(&fish);
        CCArray* list = radii({ "{100,50}" });
        movement.setRadiusList(list);
        list->release();
        movement.swimPattern = 3;
        movement.headingAngle = 0.0f;
        // 180 x 100 / 514 degrees a second: a lap in about 10.3 s.
        const int frames = run([&](float dt) { swim(movement, dt); }, fish, 60 * 120);
        if (tutorial) {
            EXPECT_EQ(fish.removals, 0);
            EXPECT_GE(movement.laps, 11);
        } else {
            EXPECT_EQ(fish.removals, 1);
            EXPECT_TRUE(movement.leaving);
            EXPECT_GT(fish.position.y, 768.0f + 100.0f);
            EXPECT_LT(frames, 60 * 60);
        }
    }
}

TEST(FishMovementTest, RadiiReadAsZeroInAFormationAndWithoutAList)
{
    FakeFishHost fish;
    FishMovement movement(&fish);
    EXPECT_EQ(movement.radiusAt(0).x, 0.0f);
    CCArray* list = radii({ "{10,20}", "{30,40}" });
    movement.setRadiusList(list);
    list->release();
    EXPECT_EQ(movement.radiusAt(5).x, 30.0f);
    EXPECT_EQ(movement.radiusAt(-1).x, 10.0f);
    fish.formation = true;
    EXPECT_EQ(movement.radiusAt(1).y, 0.0f);
}

TEST(FishMovementTest, AnEllipseWithoutSizeLeavesPlayInsteadOfDividingByZero)
{
    for (int pattern : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(pattern);
        velorin_test::ReportLog log;
        FakeFishHost fish;
        fish.position = CCPoint(300, 300);
        FishMovement movement(&fish);
        CCArray* list = radii({ "{0,0}" });
        movement.setRadiusList(list);
        list->release();
        movement.swimPattern = pattern;
        swim(movement, kMovementFrame);
        EXPECT_EQ(fish.removals, 1);
        EXPECT_TRUE(std::isfinite(fish.position.x) && std::isfinite(fish.position.y));
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

namespace {

// A track of one move-data record, as a library would hold it.
ActorTrackData* trackWith(MoveDataBase* move, const CCPoint& initPos)
{
    auto* track = new ActorTrackData();
    track->type = move->type;
    track->initPos = initPos;
    track->moveData = move;
    return track;
}

MoveDataBezier* bezier(const CCPoint& start, const CCPoint& end, float time)
{
    auto* curve = new MoveDataBezier();
    curve->type = MoveDataBase::kBezier;
    curve->startPosition = start;
    curve->endPosition = end;
    // Evenly spaced control points make the curve a straight, even run.
    const CCPoint step((end.x - start.x) / 5, (end.y - start.y) / 5);
    curve->controlPoint = CCPoint(start.x + step.x, start.y + step.y);
    curve->controlPoint2 = CCPoint(start.x + 2 * step.x, start.y + 2 * step.y);
    curve->controlPoint3 = CCPoint(start.x + 3 * step.x, start.y + 3 * step.y);
    curve->controlPoint4 = CCPoint(start.x + 4 * step.x, start.y + 4 * step.y);
    curve->time = time;
    return curve;
}

// The order the formation factories use.
void follow(FishMovement& movement, ActorTrackData* track)
{
    movement.setTrackData(track);
    track->release();
    movement.applyTrackData();
}

} // namespace

TEST(FishMovementTest, StraightTrackRunsToItsEndAndLeaves)
{
    FakeFishHost fish;
    FishMovement movement(&fish);
    auto* move = new MoveDataStraight();
    move->speed = 100;
    move->startPosition = CCPoint(0, 0);
    move->endPosition = CCPoint(300, 400);
    follow(movement, trackWith(move, CCPoint(5, 5)));
    EXPECT_EQ(movement.targetPoint.x, 0.0f);
    // 0.6 x 100 = 60 points a second along (0.6, 0.8).
    run([&](float dt) { movement.trackStep(dt); }, fish, 60);
    EXPECT_NEAR(fish.position.x, 36.0f, 0.01f);
    EXPECT_NEAR(fish.position.y, 48.0f, 0.01f);
    // 500 points: placed on the end and removed at about 8.33 s.
    const int frames = 60 + run([&](float dt) { movement.trackStep(dt); }, fish, 600);
    EXPECT_EQ(fish.removals, 1);
    EXPECT_EQ(fish.position.x, 300.0f);
    EXPECT_EQ(fish.position.y, 400.0f);
    EXPECT_NEAR(frames, 500, 1);
}

TEST(FishMovementTest, UturnGoesDownTurnsAndComesBackUp)
{
    FakeFishHost fish;
    FishMovement movement(&fish);
    auto* move = new MoveDataUtype();
    move->type = MoveDataBase::kUturn;
    move->speed = 100;
    move->radius = 50;
    move->straightDistance = 100;
    move->clockwise = true;
    move->initDir = 0;
    move->action = 2;
    follow(movement, trackWith(move, CCPoint(200, 300)));
    EXPECT_EQ(fish.animation, 2);
    // Down at 60 points a second to y 100: 200 frames.
    run([&](float dt) { movement.trackStep(dt); }, fish, 201);
    EXPECT_EQ(movement.uturnPhase, 1);
    EXPECT_EQ(fish.animation, 0);
    EXPECT_NEAR(movement.orbitCentre.x, 150.0f, 0.01f);
    // Half a turn at 100 x 180 / 314 degrees a second: about 3.14 s.
    run([&](float dt) { movement.trackStep(dt); }, fish, 200);
    EXPECT_EQ(movement.uturnPhase, 2);
    const float yAtExit = fish.position.y;
    run([&](float dt) { movement.trackStep(dt); }, fish, 60);
    EXPECT_NEAR(fish.position.x, 100.0f, 0.5f);
    EXPECT_NEAR(fish.position.y - yAtExit, 60.0f, 0.01f);
    EXPECT_EQ(fish.removals, 0);
}

TEST(FishMovementTest, BurstAndGlideStrokesGlidesAndStopsAtItsEnd)
{
    FakeFishHost fish;
    FishMovement movement(&fish);
    auto* move = new MoveDataCuttleStyle();
    move->type = MoveDataBase::kCuttle;
    move->originalSpeed = 100;
    move->acceleration = 60;
    move->minusAcceleration = 30;
    move->speedUpFrameStart = 0;
    move->speedUpFrameEnd = 3;
    move->startPosition = CCPoint(0, 0);
    move->endPosition = CCPoint(10, 0);
    follow(movement, trackWith(move, CCPoint(0, 0)));
    // A stroke frame: a = 60 - 60 dt = 59; x moves by (100 + a dt) dt.
    movement.trackStep(kMovementFrame);
    EXPECT_NEAR(movement.acceleration, 59.0f, 0.001f);
    EXPECT_NEAR(fish.position.x, (100.0f + 59.0f / 60.0f) / 60.0f, 0.0001f);
    EXPECT_NEAR(movement.strokeSpeed, 100.0f + 2.0f * 59.0f / 60.0f, 0.001f);
    // A glide frame holds the stroke's last frame and slows by 2 x 30 dt.
    fish.frame = 5;
    const float before = movement.strokeSpeed;
    movement.trackStep(kMovementFrame);
    EXPECT_EQ(fish.frame, 3);
    EXPECT_NEAR(movement.strokeSpeed, before - 1.0f, 0.001f);
    EXPECT_EQ(fish.replays, 0);
    // Slowed to the original speed: the stroke animation starts again.
    fish.frame = 5;
    movement.trackStep(kMovementFrame);
    EXPECT_EQ(fish.replays, 1);
    EXPECT_EQ(movement.acceleration, 60.0f);
    // Past the end: set onto the end point and removed.
    run([&](float dt) { movement.trackStep(dt); }, fish, 60);
    EXPECT_EQ(fish.removals, 1);
    EXPECT_EQ(fish.position.x, 10.0f);
}

TEST(FishMovementTest, BezierTrackEndsWhenItsTimeIsUp)
{
    FakeFishHost fish;
    FishMovement movement(&fish);
    follow(movement, trackWith(bezier(CCPoint(0, 100), CCPoint(500, 100), 5.0f), CCPoint(0, 100)));
    run([&](float dt) { movement.trackStep(dt); }, fish, 150);
    EXPECT_NEAR(fish.position.x, 250.0f, 0.05f);
    EXPECT_NEAR(fish.rotation, 180.0f, 0.01f);
    const int frames = 150 + run([&](float dt) { movement.trackStep(dt); }, fish, 300);
    EXPECT_EQ(fish.removals, 1);
    EXPECT_NEAR(frames, 300, 1);
    EXPECT_EQ(fish.position.x, 500.0f);
}

TEST(FishMovementTest, CompositePathRunsItsPartsAndPassesOverOnesWithoutMoveData)
{
    FakeFishHost fish;
    FishMovement movement(&fish);
    auto* path = new MoveDataCompages();
    path->type = MoveDataBase::kCompages;
    auto addPart = [&](MoveDataBase* move) {
        auto* unit = new CompagesDataUnit();
        unit->type = move ? move->type : 1;
        unit->moveData = move;
        path->parts->addObject(unit);
        unit->release();
    };
    auto* straight = new MoveDataStraight();
    straight->speed = 100;
    straight->startPosition = CCPoint(0, 0);
    straight->endPosition = CCPoint(60, 0);
    straight->action = 1;
    addPart(straight);
    addPart(nullptr); // an ellipse part: read, but nothing to follow
    MoveDataBezier* curve = bezier(CCPoint(60, 0), CCPoint(60, 500), 5.0f);
    curve->action = 3;
    addPart(curve);
    follow(movement, trackWith(path, CCPoint(0, 0)));
    EXPECT_TRUE(movement.composite);
    // 60 points at 60 a second, then the curve up.
    run([&](float dt) { movement.trackStep(dt); }, fish, 62);
    EXPECT_EQ(movement.moveType, MoveDataBase::kBezier);
    EXPECT_EQ(fish.animation, 0);
    EXPECT_EQ(movement.lastAction, 3);
    run([&](float dt) { movement.trackStep(dt); }, fish, 150);
    EXPECT_NEAR(fish.position.x, 60.0f, 0.01f);
    EXPECT_GT(fish.position.y, 200.0f);
    // The last part's time is up: the fish leaves.
    run([&](float dt) { movement.trackStep(dt); }, fish, 200);
    EXPECT_EQ(fish.removals, 1);
    EXPECT_EQ(fish.position.y, 500.0f);
}

TEST(FishMovementTest, TracksThatNothingWouldEndLeavePlayAtOnceWithOneLine)
{
    auto composite = [](int parts) {
        auto* path = new MoveDataCompages();
        path->type = MoveDataBase::kCompages;
        for (int i = 0; i < parts; ++i) {
            // An ellipse part: read, but nothing to follow.
            auto* unit = new CompagesDataUnit();
            unit->type = MoveDataBase::kEllipse;
            path->parts->addObject(unit);
            unit->release();
        }
        return trackWith(path, CCPoint(10, 10));
    };
    auto bare = [](int type) {
        auto* track = new ActorTrackData();
        track->type = type;
        return track;
    };
    const struct {
        const char* what;
        std::function<ActorTrackData*()> make;
    } cases[] = {
        { "a composite path of parts without move data", [&] { return composite(2); } },
        { "a composite path without parts", [&] { return composite(0); } },
        { "a composite type without its path", [&] { return bare(MoveDataBase::kCompages); } },
        { "an unknown track type", [&] { return bare(9); } },
        { "a negative track type", [&] { return bare(-1); } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        velorin_test::ReportLog log;
        FakeFishHost fish;
        FishMovement movement(&fish);
        follow(movement, test.make());
        EXPECT_EQ(run([&](float dt) { movement.trackStep(dt); }, fish, 600), 1);
        EXPECT_EQ(fish.removals, 1);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

TEST(FishMovementTest, TrackEllipseFollowsItsOwnRadiusDuringAFormation)
{
    FakeFishHost fish;
    fish.formation = true;
    FishMovement movement(&fish);
    auto* move = new MoveDataEllipse();
    move->type = MoveDataBase::kEllipse;
    move->speed = 100;
    move->radius = CCPoint(50, 30);
    move->onTheRrc = true;
    move->beRightDir = true;
    follow(movement, trackWith(move, CCPoint(100, 100)));
    EXPECT_EQ(movement.orbitCentre.x, 150.0f);
    // Twice the wave pattern's pace: perimeter 268 x 0.5.
    run([&](float dt) { movement.trackStep(dt); }, fish, 30);
    EXPECT_NEAR(movement.upperArcAngle, 30.0f / 60.0f * 60.0f * 180.0f / 134.0f, 0.01f);
    EXPECT_EQ(fish.removals, 0);
    EXPECT_GT(fish.position.y, 100.0f);

    // Move data without a radius cannot be followed: the fish leaves at once.
    velorin_test::ReportLog log;
    auto* flat = new MoveDataEllipse();
    flat->type = MoveDataBase::kEllipse;
    flat->speed = 100;
    follow(movement, trackWith(flat, CCPoint(100, 100)));
    movement.trackStep(kMovementFrame);
    EXPECT_EQ(fish.removals, 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(FishMovementTest, AFleeingFishLeavesAboveTheField)
{
    GameRandom::seed(7);
    FakeFishHost fish;
    fish.position = CCPoint(300, 300);
    fish.kindIndex = 5;
    FishMovement movement(&fish);
    movement.heading = CCPoint(1, 0);
    // It was on a long curve: only the flee can take it off the field.
    movement.moveType = MoveDataBase::kBezier;
    movement.curveTime = 100.0f;
    movement.startRandomFlee();
    EXPECT_TRUE(movement.fleeing);
    EXPECT_EQ(movement.fleeCurve.time, 3.0f);
    EXPECT_GE(movement.fleeCurve.endPosition.y, 848.0f);
    EXPECT_GE(movement.fleeCurve.endPosition.x, 512.0f);
    run([&](float dt) { movement.trackStep(dt); }, fish, 60);
    EXPECT_EQ(fish.removals, 0);
    EXPECT_TRUE(movement.fleeing);
    run([&](float dt) { movement.trackStep(dt); }, fish, 200);
    EXPECT_EQ(fish.removals, 1);
    EXPECT_FALSE(movement.returning);
}
