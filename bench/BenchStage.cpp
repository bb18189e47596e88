/*
 * Builds a stage's game scene for the play benchmarks and drives its frames. The BenchStage
 * constructor sets environment variables (offscreen video, null OpenAL driver, bundle and home
 * folders) before any engine object is made. It then opens the GL surface, configures the
 * director, marks the tutorial played and gives a freshly set up GameScene to a game controller; a
 * failure at any step leaves m_scene null. fillStage starts the formation manager, schedules it in
 * the frame loop and runs sceneFrame until the field is near its fullest, and mainSession finds
 * the round's controller among the scene's running controllers.
 */
#include "bench/BenchStage.h"

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "framework/QNGameController.h"
#include "game/fish/FishClasses.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameScene.h"
#include "game/settings/SettingsAPI.h"
#include "bench/BenchSupport.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/FrameClock.h"
#include "game/fish/FishFactoryManager.h"
#include "game/scenes/GameMainSessionController.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

using namespace engine2d;

namespace bench {

double sceneFrame()
{
    // The clock is advanced before mainLoop so each frame sees one fixed step, and glFinish makes
    // the measured time include the GL work.
    return millisecondsOf([] {
        FrameClock::advance();
        CCDirector::sharedDirector()->mainLoop();
        glFinish();
    });
}

GameMainSessionController* mainSession(GameScene* scene)
{
    CCArray* running = scene->getRunningControllers();
    for (unsigned i = 0; running && i < running->count(); ++i) {
        // The first running controller of the session type wins.
        if (auto* session = dynamic_cast<GameMainSessionController*>(running->objectAtIndex(i))) {
            return session;
        }
    }
    return nullptr;
}

GameMainSessionController* fillStage(const char* program, GameScene* scene, int timedFrames, int& fillFrames)
{
    FishFactoryManager* formations = FishFactoryManager::sharedFishFactoryManager();
    // update(0) starts the phase by hand before the manager is scheduled, so a wave that does not
    // start is caught here.
    formations->update(0);
    if (!formations->isPhaseRunning()) {
        std::fprintf(stderr, "%s: the formation wave did not start\n", program);
        return nullptr;
    }
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(formations, 0, false);
    // The phase length in seconds is turned into frames at 60 per second. For example, a 90 s
    // phase gives 5400 frames, and with 600 timed frames fill runs 5400 - 600 - 30 = 4770 frames;
    // a short phase still runs 60.
    const int phaseFrames = static_cast<int>(formations->getPhaseLength() * 60);
    fillFrames = std::max(kLeastFillFrames, phaseFrames - timedFrames - kEndMarginFrames);
    for (int f = 0; f < fillFrames; ++f) {
        sceneFrame();
    }
    GameMainSessionController* session = mainSession(scene);
    if (!session) {
        std::fprintf(stderr, "%s: the stage's round did not start\n", program);
    }
    return session;
}

BenchStage::BenchStage(const char* program, int stage, float contentScale)
{
    // The last argument 0 keeps a value the caller already set; VELORIN_HOME below uses 1, so the
    // home is always the fresh one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Sounds and music play as in the game, on no sound device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    setenv("VELORIN_BUNDLE", (exe.parent_path().parent_path() / "app" / "bundle").c_str(), 0);
    // Named after the program and process id, so two runs at once never share a home.
    m_home = std::filesystem::temp_directory_path() / (std::string(program) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_home, error);
    setenv("VELORIN_HOME", m_home.c_str(), 1);

    GLSurface::Config config;
    config.width = kWidth;
    config.height = kHeight;
    config.contentScale = contentScale;
    config.pixelFormat = GLSurface::kColorFormatRGBA8;
    config.depthFormat = GL_DEPTH_COMPONENT16;
    m_surface = GLSurface::open(config);
    if (!m_surface) {
        return;
    }
    setDeviceProfile({ false, 2.0f });
    CCEGLView::sharedOpenGLView()->setFrameSize(kWidth, kHeight);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    // Retina display only for a content scale of exactly 2.
    director->enableRetinaDisplay(contentScale == 2.0f);
    setBoolSetting("TutorialPlayed", true);
    PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(true);
    registerFishClasses();

    auto* scene = new GameScene();
    // On failure the scene is released and no controller is made, so ok() is false.
    if (!scene->initWithStage("Scene_Main", stage)) {
        std::fprintf(
            stderr, "%s: stage %d cannot be set up from %s\n", program, stage, getenv("VELORIN_BUNDLE"));
        scene->release();
        return;
    }
    m_game = new QNGameController();
    QNGameController::setSharedGame(m_game);
    m_game->setScene(scene);
    // The constructor's own reference is dropped once the controller holds the scene.
    scene->release();
    m_game->run();
    // The game draws its 2D scenes without the depth test, which the
    // director's defaults turn on.
    director->setDepthTest(false);
    scene->bindDefaultControl();
    m_scene = scene;
}

BenchStage::~BenchStage()
{
    // Teardown goes in reverse: scene cleanup, then the controller loses its scene and the shared
    // pointer. Then the audio engine ends, even after a failed setup, and finally the home is
    // removed.
    if (m_scene) {
        m_scene->cleanupScene();
    }
    if (m_game) {
        m_game->setScene(nullptr);
        QNGameController::setSharedGame(nullptr);
    }
    SimpleAudioEngine::end();
    std::error_code error;
    std::filesystem::remove_all(m_home, error);
}

} // namespace bench
