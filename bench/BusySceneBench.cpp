// Frame time of stage 1 at its busiest: the game scene of the built bundle,
// with its stage backdrop as the harness lays it, a full normal wave (six
// fish-group entries from both edges within 0.5 s) and a formation wave
// running at the same time, played through the director on a phone's
// offscreen surface (480x320 points at scale 2: 960x640 pixels). A frame is
// what the frame loop does: the scheduler's step of the game on the fixed
// 1/60 s clock (the round, the fish swimming, the formation factories, the
// actions) and the drawing of the whole scene, waited for with glFinish.
// The crowd is set up once and warmed up for a second, so the delayed
// entries of the wave are in; the runs then follow one another as the fish
// swim on and the formation brings more. The round's next wave comes 6 s
// after the first: the default runs end before it, and the output counts
// the waves that came while timing. In the same run, taking turns with the
// scene run by run, the plain-GL sprite baseline draws as many 64x64
// sprites as the scene had visible, by hand: one buffer and one draw. The
// figures are the median, fastest and slowest of the runs' mean times per
// frame. The goal is a frame within 8 ms of engine and game time. Like the
// other benchmarks it raises glibc's malloc thresholds and pins itself to a
// few cores.
//
//     velorin_scene_bench [--runs R] [--frames F] [--cores C]
#include "bench/BenchStage.h"
#include "bench/BenchSupport.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "game/GameRandom.h"
#include "game/fish/FishFactoryManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StageTracks.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

constexpr int kStage = 1;
constexpr float kContentScale = 2.0f;
constexpr int kPixelWidth = static_cast<int>(bench::BenchStage::kWidth * kContentScale);
constexpr int kPixelHeight = static_cast<int>(bench::BenchStage::kHeight * kContentScale);
constexpr int kWarmUpFrames = 60;
constexpr double kGoalMilliseconds = 8.0;
constexpr int kBaselineTextureSize = 64;
// Where the harness puts the backdrop until the scene's UI manager does.
constexpr int kBackgroundZ = -1;
constexpr int kBackgroundTag = 127;

// One frame of the frame loop on the fixed clock, drawn to the end.
double sceneFrame()
{
    const auto start = std::chrono::steady_clock::now();
    FrameClock::advance();
    CCDirector::sharedDirector()->mainLoop();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sprites that reach the screen: visible, under visible parents.
unsigned visibleSprites(CCNode* node)
{
    if (!node || !node->isVisible()) {
        return 0;
    }
    unsigned count = dynamic_cast<CCSprite*>(node) ? 1 : 0;
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        count += visibleSprites(static_cast<CCNode*>(children->objectAtIndex(i)));
    }
    return count;
}

unsigned fishInPlay(GameScene* scene) { return scene->objectsInGroup("GroupFishActor")->count(); }

// The round's session, once the scene has put it in.
GameMainSessionController* mainSession(GameScene* scene)
{
    CCArray* running = scene->getRunningControllers();
    for (unsigned i = 0; running && i < running->count(); ++i) {
        if (auto* session = dynamic_cast<GameMainSessionController*>(running->objectAtIndex(i))) {
            return session;
        }
    }
    return nullptr;
}

// The crowd. The formation manager starts its phase on the empty field and
// from then on runs in the frame loop beside the round, whose first frame
// brings a full normal wave. The round runs as in a normal phase (the
// player's formation flag stays clear): with the flag set every fish swims
// in the track mode, and the wave's fish, which have no formation track,
// would leave the field at once. So the formation's fish come in as the
// round's fish do. Returns the round's session, or null.
GameMainSessionController* fillStage(GameScene* scene)
{
    FishFactoryManager* formations = FishFactoryManager::sharedFishFactoryManager();
    formations->update(0);
    if (!formations->isPhaseRunning()) {
        std::fprintf(stderr, "velorin_scene_bench: the formation wave did not start\n");
        return nullptr;
    }
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(formations, 0, false);
    for (int f = 0; f < kWarmUpFrames; ++f) {
        sceneFrame();
    }
    GameMainSessionController* session = mainSession(scene);
    if (!session) {
        std::fprintf(stderr, "velorin_scene_bench: the stage's round did not start\n");
    }
    return session;
}

// The director's GL state and projection again after the baseline's own.
void restoreDirectorState()
{
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setGLDefaultValues();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    options.runs = 7;
    options.frames = 30;
    std::string cpus;
    if (!bench::startRun(argc, argv, "velorin_scene_bench", options, cpus)) {
        return 2;
    }
    FrameClock::setMode(FrameClock::FixedStep);
    GameRandom::seed(2024);

    int status = 0;
    {
        bench::BenchStage stage("velorin_scene_bench", kStage, kContentScale);
        if (!stage.ok()) {
            return 1;
        }
        GameScene* scene = stage.scene();
        loadStageTracks(kStage);
        if (GameBackgroundLayer* background = GameBackgroundLayer::create(kStage)) {
            scene->getCCScene()->addChild(background, kBackgroundZ, kBackgroundTag);
        }
        const GLuint program = bench::linkPlainProgram();
        if (!program) {
            return 1;
        }
        GameMainSessionController* session = fillStage(scene);
        if (!session) {
            glDeleteProgram(program);
            return 1;
        }
        CCTexture2D* texture = bench::makeDiscTexture(kBaselineTextureSize);

        const unsigned fishAtStart = fishInPlay(scene);
        const unsigned sprites = std::min(visibleSprites(scene->getCCScene()), CCTextureAtlas::kMaxQuads);
        const unsigned drawsBefore = g_drawCount;
        sceneFrame();
        const unsigned drawsPerFrame = g_drawCount - drawsBefore;

        bench::PlainGLVariant baseline(program, texture, std::max(sprites, 1u),
            CCRect(0, 0, kBaselineTextureSize, kBaselineTextureSize), kPixelWidth, kPixelHeight);
        std::vector<double> sceneTimes;
        std::vector<double> baselineTimes;
        unsigned fishLeast = fishAtStart;
        unsigned fishMost = fishAtStart;
        int waves = 0;
        for (int run = 0; run < options.runs; ++run) {
            double total = 0;
            for (int f = 0; f < options.frames; ++f) {
                const float waveClock = session->getWaveClock();
                total += sceneFrame();
                waves += session->getWaveClock() < waveClock;
                fishLeast = std::min(fishLeast, fishInPlay(scene));
                fishMost = std::max(fishMost, fishInPlay(scene));
            }
            sceneTimes.push_back(total / options.frames);
            total = 0;
            for (int f = 0; f < options.frames; ++f) {
                total += bench::timeFrame(baseline, kPixelWidth, kPixelHeight);
            }
            baselineTimes.push_back(total / options.frames);
            restoreDirectorState();
        }
        const bench::Spread s = bench::spread(sceneTimes);
        const bench::Spread b = bench::spread(baselineTimes);
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        std::printf(
            "Busiest scene: stage %d with its backdrop, a full normal wave and a running formation wave,\n"
            "through the director on a %dx%d surface (%s); frame time in ms (the game's step and the\n"
            "drawing of the whole scene, with glFinish): median, fastest and slowest of %d runs of %d "
            "frames.\n"
            "s = the scene, p = plain GL: %u sprites of 64x64 by hand, one buffer and one draw.\n"
            "CPUs: running on %s (--cores C, 0 for all); llvmpipe threads: %d; GLIBC_TUNABLES=%s;\n"
            "load average: %s.\n"
            "Fish in play: %u when timing began, %u to %u while it ran (further normal waves meanwhile: "
            "%d);\n"
            "%u sprites visible when it began, %u draws per frame.\n\n",
            kStage, kPixelWidth, kPixelHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            options.runs, options.frames, sprites, cpus.c_str(), bench::llvmpipeThreads(),
            tunables ? tunables : "(unset)", bench::loadAverage().c_str(), fishAtStart, fishLeast, fishMost,
            waves, sprites, drawsPerFrame);
        std::printf("%-10s %9s %9s %9s\n", "", "median", "min", "max");
        std::printf("%-10s %9.3f %9.3f %9.3f\n", "s scene", s.median, s.min, s.max);
        std::printf("%-10s %9.3f %9.3f %9.3f\n", "p plain GL", b.median, b.min, b.max);
        std::printf("s/p %.2f. Goal: a frame within %.0f ms of engine and game time: %s (median %.3f ms).\n",
            s.median / b.median, kGoalMilliseconds, s.median <= kGoalMilliseconds ? "met" : "NOT met",
            s.median);
        // The backdrop alone is one sprite.
        if (fishAtStart == 0 || sprites <= 1) {
            std::fprintf(stderr, "velorin_scene_bench: no fish were on the field\n");
            status = 1;
        }
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(
            FishFactoryManager::sharedFishFactoryManager());
        texture->release();
        glDeleteProgram(program);
    }
    return status;
}
