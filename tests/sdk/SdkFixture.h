// A world for the ad library's tests: a 480 x 320 point headless surface as
// the director's view with a running scene, the fixed-step clock, a fresh
// home and bundle, a loopback server named by the ad and switching settings,
// no desktop (so the URL opener only logs), and afterwards every shared
// object of the library let go of.
#pragma once

#include "sdk/ads/TMBasicData.h"
#include "sdk/common/TMUuidManager.h"
#include "sdk/common/TessimoOffLine.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCDirectorCaller.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/RunLoopTimer.h"
#include "engine2d/platform/UserDefaults.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace velorin_test {

// Sets an environment variable for the fixture's life and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_previous = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_previous) {
            setenv(m_name, m_previous->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

class SdkTest : public EngineGLTest {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    SdkTest()
        : EngineGLTest(kWidth, kHeight)
    {
    }

    void SetUp() override
    {
        EngineGLTest::SetUp();
        engine2d::FrameClock::setMode(engine2d::FrameClock::FixedStep);
        engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(kWidth, kHeight);
        director->setOpenGLView(engine2d::CCEGLView::sharedOpenGLView());
        scene = engine2d::CCScene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }

    void TearDown() override
    {
        TMBasicData::purgeShared();
        TessimoOffLine::purgeShared();
        TMUuidManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        director->end();
        director->mainLoop();
        engine2d::CCDirectorCaller::destroy();
        engine2d::FrameClock::setMode(engine2d::FrameClock::RealTime);
        engine2d::CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    // One frame on the fixed clock: the network's completions, then the
    // scheduler, then the autorelease pool, as the director runs them; then
    // the run loop's timers, as the frame driver runs them.
    void frame()
    {
        engine2d::FrameClock::advance();
        engine2d::MainThreadQueue::drain();
        director->getScheduler()->update(static_cast<float>(engine2d::FrameClock::kRefreshPeriod));
        engine2d::CCPoolManager::sharedPoolManager()->pop();
        engine2d::RunLoopTimer::fireDue();
    }
    // The run loop alone for the given time on the fixed clock: its timers
    // fire, no frame runs (as while the window lacks the focus).
    static void runLoopFor(double seconds)
    {
        const long refreshes = std::lround(seconds / engine2d::FrameClock::kRefreshPeriod);
        for (long i = 0; i < refreshes; ++i) {
            engine2d::FrameClock::advance();
            engine2d::RunLoopTimer::fireDue();
        }
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // Frames until done holds; the loopback network gets a moment between
    // frames, and a generous bound in real time ends a hung wait.
    bool framesUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Lets the network finish what is under way without running the
    // scheduler: only the completions are delivered.
    bool deliverUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine2d::MainThreadQueue::drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The node alone on a cleared black surface.
    static void draw(engine2d::CCNode* node)
    {
        glViewport(0, 0, kWidth, kHeight);
        setOrthoProjection(kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        node->visit();
    }
    // A pixel of the surface by screen point (points, origin top left).
    Rgba screenPixel(int x, int y) { return gl.pixel(x, kHeight - 1 - y); }

    TempHome home;
    TempBundle bundle;
    TestServer server;
    ScopedEnv adServer { "VELORIN_SETTING_AdServer", server.url("/").c_str() };
    ScopedEnv noX11 { "DISPLAY", nullptr };
    ScopedEnv noWayland { "WAYLAND_DISPLAY", nullptr };
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    engine2d::CCScene* scene = nullptr;
};

} // namespace velorin_test
