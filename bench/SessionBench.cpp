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
#include "bench/BenchStage.h"
#include "bench/BenchSupport.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActor.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameScene.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

constexpr int kFish = 60;
constexpr int kBullets = 20;
constexpr int kNets = 10;
constexpr float kFrameTime = 1.0f / 60;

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
    bench::Options options;
    options.runs = 7;
    options.frames = 30;
    std::string cpus;
    if (!bench::startRun(argc, argv, "velorin_session_bench", options, cpus)) {
        return 2;
    }
    bench::BenchStage stage("velorin_session_bench", 1, 1.0f);
    if (!stage.ok()) {
        return 1;
    }
    GameScene* scene = stage.scene();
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
        fishLeft = scene->objectsInGroup(ActorGroups::kFish)->count();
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
    return 0;
}
