// A stage's game scene for the benchmarks that measure play, set up the way
// the harness plays it: the bundle the release tree built (unless
// VELORIN_BUNDLE names another), a fresh home in the temporary folder, a
// phone's 480x320 point surface offscreen at the given content scale, sound
// on OpenAL's null device (unless ALSOFT_DRIVERS names one), the tutorial
// taken as played, the scene shown by a game controller and in play. It
// goes as the game leaves a stage, and the audio engine with it.
#pragma once

#include "engine2d/platform/GLSurface.h"

#include <filesystem>
#include <memory>

class GameMainSessionController;
class GameScene;
class QNGameController;

namespace bench {

// One frame of the frame loop on the fixed clock, drawn to the end (with
// glFinish); its time in milliseconds.
double sceneFrame();

// The round's session, once the scene has put it in; else null.
GameMainSessionController* mainSession(GameScene* scene);

// Stage 1's field at its fullest. The formation manager starts its phase
// on the empty field and from then on runs in the frame loop beside the
// round, whose first frame brings a full normal wave. The round runs as in
// a normal phase (the player's formation flag stays clear): with the flag
// set every fish swims in the track mode, and the wave's fish, which have
// no formation track, would leave the field at once. So the formation's
// fish come in as the round's fish do. Fish stay until the formation's
// phase ends and takes them all off, and a wave comes every 6 s: the field
// is fullest just before that end. Frames run until timedFrames fit just
// before it (kEndMarginFrames before; at least kLeastFillFrames are run);
// fillFrames gets their count. Returns the round's session, or null with a
// line naming the program.
constexpr int kEndMarginFrames = 30;
constexpr int kLeastFillFrames = 60;
GameMainSessionController* fillStage(const char* program, GameScene* scene, int timedFrames, int& fillFrames);

class BenchStage {
public:
    static constexpr int kWidth = 480; // points
    static constexpr int kHeight = 320;

    // `program` names the benchmark in the lines on standard error when the
    // surface or the stage cannot be set up; ok() then says false.
    BenchStage(const char* program, int stage, float contentScale);
    ~BenchStage();
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    bool ok() const { return m_scene != nullptr; }
    GameScene* scene() const { return m_scene; }

private:
    std::filesystem::path m_home;
    std::unique_ptr<engine2d::GLSurface> m_surface;
    QNGameController* m_game = nullptr;
    GameScene* m_scene = nullptr; // held by the game controller
};

} // namespace bench
