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

class GameScene;
class QNGameController;

namespace bench {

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
