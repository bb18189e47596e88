// CPU time of one interplay pass of the game scene's normal round: 60 fish,
// 20 bullets in flight and 10 open nets on stage 1 of the built bundle, on a
// 480x320 headless surface. A pass is what the round does every frame
// before its clocks: bullets fly and are tested against every fish, coin
// prizes fly, every catching net is tested against every fish (each touch a
// catch roll), the fire cooldown runs and every fish swims. The rolls are
// made to fail and the nets are re-armed before every pass, so each pass
// meets the same crowd; nothing is drawn. The figures are the median,
// fastest and slowest of several runs of the mean CPU time per pass,
// against the 16.7 ms of a frame at 60 Hz.
//
//     velorin_session_bench [--runs R] [--frames F] [--cores C]
#include "bench/BenchSupport.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/GLSurface.h"
#include "framework/QNGameController.h"
#include "framework/pools/ActorPools.h"
#include "game/GameRandom.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishClasses.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameScene.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine2d;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kFish = 60;
constexpr int kBullets = 20;
constexpr int kNets = 10;
constexpr float kFrameTime = 1.0f / 60;

struct Options {
    int runs = 7;
    int frames = 30;
    int cores = 2;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--runs") {
            options.runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (arg == "--frames") {
            options.frames = std::max(1, std::atoi(argv[i + 1]));
        } else if (arg == "--cores") {
            options.cores = std::max(0, std::atoi(argv[i + 1]));
        } else if (arg != "--sizes") { // the sprite benchmark's option
            return false;
        }
    }
    return true;
}

// Draws whose last four digits are 9996 to 9999: above every catch chance.
int failingDraw()
{
    static int n = 0;
    ++n;
    return 10000 * (n % 1000) + 9999 - n % 4;
}

double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

const char* const kFishClasses[] = { "SmallFishActor", "CroakerActor", "AngleFishActor", "BreamActor",
    "PorgyActor", "AmphiprionActor", "LanternActor", "GrouperFishActor" };

// The crowd of one run, in the scene; it goes back to the pools with the
// scene's actors.
void fillField(GameSceneBase* scene, std::vector<FishNetActorBase*>& nets)
{
    for (int i = 0; i < kFish; ++i) {
        auto* fish = dynamic_cast<BaseFishActor*>(takeActorFromPool(kFishClasses[i % 8]));
        if (!fish) {
            continue;
        }
        fish->activate();
        fish->setPosition(CCPoint(40.0f + 40 * (i % 10), 50.0f + 40 * (i / 10)));
        scene->addObject(fish);
    }
    for (int i = 0; i < kBullets; ++i) {
        auto* bullet = dynamic_cast<BulletActor*>(takeActorFromPool("BulletActor"));
        if (!bullet) {
            continue;
        }
        bullet->activate();
        bullet->setLevel(1 + i % 7);
        bullet->loadLevelSettings();
        bullet->setPosition(CCPoint(20.0f + 22 * i, 10));
        bullet->setDirection(CCPoint(0, 1));
        bullet->setSpeed(1);
        scene->addObject(bullet);
    }
    nets.clear();
    for (int i = 0; i < kNets; ++i) {
        FishNetActorBase* net = CreateGameObject::sharedCreateGameObject()->createFishNet(
            CCPoint(60.0f + 40 * i, 60.0f + 20 * (i % 5)), 1 + i % 7, 0, 4, true, true);
        if (net) {
            scene->addObject(net);
            nets.push_back(net);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: velorin_session_bench [--runs R] [--frames F] [--cores C (0: all)]\n");
        return 2;
    }
    bench::reexecWithMallocTunables(argv);
    const std::string cpus = bench::pinToCores(options.cores);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    setenv("VELORIN_BUNDLE", (exe.parent_path().parent_path() / "app" / "bundle").c_str(), 0);
    const std::filesystem::path home
        = std::filesystem::temp_directory_path() / ("velorin_session_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("VELORIN_HOME", home.c_str(), 1);

    GLSurface::Config config;
    config.width = kWidth;
    config.height = kHeight;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    std::unique_ptr<GLSurface> surface = GLSurface::open(config);
    if (!surface) {
        return 1;
    }
    setDeviceProfile({ false, 2.0f });
    CCEGLView::sharedOpenGLView()->setFrameSize(kWidth, kHeight);
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
    setBoolSetting("TutorialPlayed", true);
    PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(true);
    registerFishClasses();

    auto* scene = new GameScene();
    if (!scene->initWithStage("Scene_Main", 1)) {
        std::fprintf(
            stderr, "velorin_session_bench: stage 1 cannot be set up from %s\n", getenv("VELORIN_BUNDLE"));
        return 1;
    }
    auto* game = new QNGameController();
    QNGameController::setSharedGame(game);
    game->setScene(scene);
    scene->release();
    game->run();
    scene->bindDefaultControl();
    auto* session = new GameMainSessionController();
    session->initWithDelegate(nullptr, scene);
    session->start();
    GameRandom::setSource(failingDraw);

    std::vector<double> times;
    std::vector<FishNetActorBase*> nets;
    unsigned int fishLeft = 0;
    for (int run = 0; run < options.runs; ++run) {
        scene->removeAllActors();
        fillField(scene, nets);
        double total = 0;
        for (int f = 0; f < options.frames; ++f) {
            for (FishNetActorBase* net : nets) {
                net->setCatching(net->isAlive());
            }
            const double start = cpuMilliseconds();
            session->updateGroups(kFrameTime);
            total += cpuMilliseconds() - start;
            CCPoolManager::sharedPoolManager()->pop();
        }
        fishLeft = scene->objectsInGroup("GroupFishActor")->count();
        times.push_back(total / options.frames);
    }
    const bench::Spread t = bench::spread(times);
    std::printf(
        "Session pass: %d fish, %d bullets and %d open nets on stage 1 (%d fish still in play after a run);\n"
        "CPU time per pass in ms: median, fastest and slowest of %d runs of %d passes; CPUs %s.\n"
        "  pass  %8.3f  %8.3f  %8.3f   (frame budget 16.7 ms: %.1f%% of it)\n",
        kFish, kBullets, kNets, fishLeft, options.runs, options.frames, cpus.c_str(), t.median, t.min, t.max,
        100.0 * t.median / 16.7);

    session->stop();
    session->release();
    scene->cleanupScene();
    game->setScene(nullptr);
    QNGameController::setSharedGame(nullptr);
    std::filesystem::remove_all(home);
    return 0;
}
