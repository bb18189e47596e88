// Frame time added by the ad carousel over stage 1 at its busiest: the
// field of the busiest-scene benchmark (the game scene of the built bundle
// with a full normal wave and a running formation wave, 480x320 points at
// scale 2: 960x640 pixels, timed once the field is full), with the
// carousel slid in over its top, three ads of the download cache on its
// strip and a finger dragging the strip back and forth (6 points a frame,
// the direction turning every 50 frames), taking turns run by run with the
// same field without it. A frame is what the frame loop does: the game's
// step on the fixed 1/60 s clock and the drawing of the whole scene,
// waited for with glFinish. The goal is at most 1 ms added to a frame.
// Like the other benchmarks it raises glibc's malloc thresholds and pins
// itself to a few cores.
//
//     velorin_carousel_bench [--runs R] [--frames F] [--cores C]
#include "bench/BenchStage.h"
#include "bench/BenchSupport.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DownloadCache.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/ImageCodec.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/fish/FishFactoryManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StageTracks.h"
#include "sdk/carousel/UIInfiniteAdCircleViewController.h"

#include <GLES2/gl2.h>
#include <json/value.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

constexpr int kStage = 1;
constexpr float kContentScale = 2.0f;
constexpr int kWidth = bench::BenchStage::kWidth; // points
constexpr int kPixelWidth = static_cast<int>(kWidth * kContentScale);
constexpr int kPixelHeight = static_cast<int>(bench::BenchStage::kHeight * kContentScale);
constexpr double kCarouselGoalMilliseconds = 1.0;
// The finger's path along the strip, and the frames the carousel slides in
// over before each timed run.
constexpr float kDragStep = 6.0f;
constexpr int kDragTurnFrames = 50;
constexpr int kCarouselSlideFrames = 20;

// A thumbnail's PNG bytes: one colour, the size of a cell.
std::string thumbnailBytes(unsigned char red, unsigned char green, unsigned char blue)
{
    const int width = static_cast<int>(UIInfiniteAdCircleViewController::kCellWidth);
    const int height = static_cast<int>(UIInfiniteAdCircleViewController::kCellHeight);
    std::vector<unsigned char> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), { red, green, blue, 255 });
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "velorin-bench-thumbnail.png";
    std::string bytes;
    if (ImageCodec::encodePng(path.string(), width, height, rgba.data())) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return bytes;
}

// The carousel over the running scene with three ads whose files are in the
// download cache already, so that no server is asked for them (its own list
// request finds no server and changes nothing). Null when it does not show.
UIInfiniteAdCircleViewController* carouselOverTheScene()
{
    const unsigned char colours[3][3] = { { 230, 90, 40 }, { 40, 180, 90 }, { 60, 90, 220 } };
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < 3; ++i) {
        const std::string base = "http://bench.velorin.invalid/ad" + std::to_string(i);
        DownloadCache::shared().store(
            base + ".png", 200, thumbnailBytes(colours[i][0], colours[i][1], colours[i][2]), {}, false);
        DownloadCache::shared().store(base + ".mp4", 200, "video", {}, false);
        Json::Value ad(Json::objectValue);
        ad["imageURL"] = base + ".png";
        ad["videoURL"] = base + ".mp4";
        ad["touchAction"] = UIInfiniteAdCircleViewController::kOpenURLAction;
        ad["actionParameter"] = "https://bench.velorin.invalid/landing";
        ad["sortIndex"] = i;
        ad["title"] = "Ad " + std::to_string(i + 1);
        ad["adID"] = "bench" + std::to_string(i);
        list.append(ad);
    }
    UIInfiniteAdCircleViewController* carousel = UIInfiniteAdCircleViewController::create(
        CCRect(0, 0, kWidth, 180), "http://bench.velorin.invalid/list.json");
    carousel->retain();
    carousel->model()->loadCellModelsFromArray(list);
    if (!carousel->isShown()) {
        std::fprintf(stderr, "velorin_carousel_bench: the ad carousel did not show\n");
        carousel->release();
        return nullptr;
    }
    return carousel;
}

// A finger on the strip, a move of the drag each frame.
class StripFinger {
public:
    void press()
    {
        m_x = kWidth / 2.0f;
        m_frame = 0;
        touch(&CCEGLViewProtocol::handleTouchesBegin);
    }
    void move()
    {
        m_x += (m_frame++ / kDragTurnFrames) % 2 ? kDragStep : -kDragStep;
        touch(&CCEGLViewProtocol::handleTouchesMove);
    }
    void lift() { touch(&CCEGLViewProtocol::handleTouchesEnd); }

private:
    using Phase = void (CCEGLViewProtocol::*)(int, const int[], const float[], const float[]);
    void touch(Phase phase)
    {
        int id = 0;
        float x = m_x;
        float y = 95; // the middle of the cells, from the top
        (CCEGLView::sharedOpenGLView()->*phase)(1, &id, &x, &y);
    }

    float m_x = 0;
    int m_frame = 0;
};

// The carousel's case over the quiet field; 0 when it ran.
int measureCarousel(GameScene* scene, const bench::Options& options, int fillFrames, const std::string& cpus)
{
    UIInfiniteAdCircleViewController* carousel = carouselOverTheScene();
    if (!carousel) {
        return 1;
    }
    std::vector<double> withTimes, withoutTimes, added;
    StripFinger finger;
    unsigned tiled = 0;
    const float offsetBefore = carousel->view()->contentOffset().x;
    for (int run = 0; run < options.runs; ++run) {
        carousel->presentViewWhenPrepared();
        for (int f = 0; f < kCarouselSlideFrames; ++f) {
            bench::sceneFrame();
        }
        double total = 0;
        finger.press();
        for (int f = 0; f < options.frames; ++f) {
            total += bench::millisecondsOf([&] {
                finger.move();
                FrameClock::advance();
                CCDirector::sharedDirector()->mainLoop();
                glFinish();
            });
            tiled = std::max(tiled, static_cast<unsigned>(carousel->view()->visibleTiledCells().size()));
        }
        finger.lift();
        withTimes.push_back(total / options.frames);
        carousel->dismissView();
        total = 0;
        for (int f = 0; f < options.frames; ++f) {
            total += bench::sceneFrame();
        }
        withoutTimes.push_back(total / options.frames);
        added.push_back(withTimes.back() - withoutTimes.back());
    }
    const bool moved = carousel->view()->contentOffset().x != offsetBefore;
    carousel->release();
    const bench::Spread w = bench::spread(withTimes);
    const bench::Spread o = bench::spread(withoutTimes);
    const bench::Spread a = bench::spread(added);
    std::printf("The ad carousel over the busiest scene: stage %d with a full normal wave and a running formation\n"
                "wave (timed after %d frames), the carousel slid in over its top (three ads, up to %u cells on\n"
                "the strip) and a finger dragging the strip %.0f points a frame, against the same field without\n"
                "it, run by run; frame time in ms (the game's step and the drawing of the whole scene, with\n"
                "glFinish), median, fastest and slowest of %d runs of %d frames on a %dx%d surface (%s).\n"
                "%s\nFish in play when it ended: %u.\n\n",
        kStage, fillFrames, tiled, kDragStep, options.runs, options.frames, kPixelWidth, kPixelHeight,
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), bench::machineLine(cpus).c_str(),
        scene->objectsInGroup(ActorGroups::kFish)->count());
    std::printf("%-14s %9s %9s %9s\n", "", "median", "min", "max");
    std::printf("%-14s %9.3f %9.3f %9.3f\n", "with carousel", w.median, w.min, w.max);
    std::printf("%-14s %9.3f %9.3f %9.3f\n", "without", o.median, o.min, o.max);
    std::printf("%-14s %9.3f %9.3f %9.3f\n", "added", a.median, a.min, a.max);
    std::printf("Goal: at most %.0f ms added to a frame: %s (median %.3f ms).\n\n", kCarouselGoalMilliseconds,
        a.median <= kCarouselGoalMilliseconds ? "met" : "NOT met", a.median);
    if (!moved || tiled < 2) {
        std::fprintf(stderr, "velorin_carousel_bench: the carousel's strip did not scroll\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    options.runs = 7;
    options.frames = 30;
    std::string cpus;
    if (!bench::startRun(argc, argv, "velorin_carousel_bench", options, cpus)) {
        return 2;
    }
    FrameClock::setMode(FrameClock::FixedStep);
    GameRandom::seed(2024);

    int status = 0;
    {
        bench::BenchStage stage("velorin_carousel_bench", kStage, kContentScale);
        if (!stage.ok()) {
            return 1;
        }
        GameScene* scene = stage.scene();
        loadStageTracks(kStage);
        const int timedFrames = options.runs * (2 * options.frames + kCarouselSlideFrames);
        int fillFrames = 0;
        if (!bench::fillStage("velorin_carousel_bench", scene, timedFrames, fillFrames)) {
            return 1;
        }
        status = measureCarousel(scene, options, fillFrames, cpus);
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(
            FishFactoryManager::sharedFishFactoryManager());
    }
    return status;
}
