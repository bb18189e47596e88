// Session controllers in the scene that runs them: notifications, and the
// running list that changes only after each frame's tick, whatever the
// controllers start or stop during it.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "framework/QNControl.h"
#include "framework/QNOption.h"
#include "framework/QNSceneWithSessionController.h"

using namespace engine2d;

namespace {

// Shared by the probes and by RecordingScene's overrides, so updates, touches and start/stop
// notices from every source land in one order; SetUp clears it.
std::vector<std::string> g_log;

class ProbeController : public CCSessionController {
public:
    explicit ProbeController(std::string name)
        : m_name(std::move(name))
    {
        // s_alive counts live probes; TearDown expects zero, so a controller the scene still holds
        // after its release shows up there.
        ++s_alive;
    }
    ~ProbeController() override { --s_alive; }

    void update(float) override
    {
        g_log.push_back(m_name + ".update");
        // The hook runs code in the middle of the scene's tick, so a test can start or stop
        // controllers while the scene is iterating them.
        if (onUpdate) {
            onUpdate();
        }
    }
    void onTouchEvent(QNControl*, CCPoint point) override
    {
        g_log.push_back(m_name + ".touch " + std::to_string(static_cast<int>(point.x)));
    }

    std::function<void()> onUpdate;
    static inline int s_alive = 0;

private:
    std::string m_name;
};

class RecordingScene : public QNSceneWithSessionController {
public:
    void sessionControllerWillStart(CCSessionController*) override { g_log.push_back("willStart"); }
    void sessionControllerDidStart(CCSessionController*) override { g_log.push_back("didStart"); }
    void sessionControllerWillStop(CCSessionController*) override { g_log.push_back("willStop"); }
    void sessionControllerDidStop(CCSessionController* controller) override
    {
        g_log.push_back("didStop");
        // Calling the base after logging keeps whatever the scene does on a stop; the other three
        // notices only log.
        QNSceneWithSessionController::sessionControllerDidStop(controller);
    }
};

class SessionControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        scene = new RecordingScene();
        ASSERT_TRUE(scene->init("session"));
    }

    void TearDown() override
    {
        // Unbinding also stops the scene's scheduled update (see the last test), so the scheduler
        // no longer ticks the scene once it is released.
        scene->unbindControl();
        scene->release();
        QNControl::purgeSharedSwipe();
        QNOption::purgeSharedOption();
        CCPoolManager::purgePoolManager();
        EXPECT_EQ(ProbeController::s_alive, 0);
    }

    // Built as the game scene builds its controllers.
    ProbeController* run(const std::string& name)
    {
        auto* controller = new ProbeController(name);
        controller->initWithDelegate(scene, scene);
        scene->runSessionController(controller);
        // The creation reference is dropped right away, leaving the scene's reference as the one
        // that keeps the controller; the returned pointer is borrowed.
        controller->release();
        return controller;
    }

    void frame()
    {
        // "|" marks each frame boundary in the log, so expectations show which frame every entry
        // came from.
        g_log.push_back("|");
        scene->update(1.0f / 60);
    }

    RecordingScene* scene = nullptr;
};

TEST_F(SessionControllerTest, StartAndStopAnnounceOnlyChanges)
{
    auto* controller = new ProbeController("c");
    controller->initWithDelegate(scene, scene);
    // Stop before any start, a second start and a second stop each log nothing: only real changes
    // of state are announced.
    controller->stop();
    controller->start();
    controller->start();
    controller->stop();
    controller->stop();
    EXPECT_EQ(g_log, (std::vector<std::string> { "willStart", "didStart", "willStop", "didStop" }));
    EXPECT_FALSE(controller->isStarted());
    controller->release();
}

TEST_F(SessionControllerTest, AControllerStartedDuringATickIsFirstTickedInTheNextFrame)
{
    ProbeController* a = run("a");
    // The notices for a come at once in run, but a is not ticked in this frame: the expected log
    // has two "|" before "a.update".
    frame(); // a joins
    a->onUpdate = [&] {
        // Clearing the hook first starts b once; otherwise each later tick of a would start
        // another controller.
        a->onUpdate = nullptr;
        run("b");
    };
    frame();
    frame();
    EXPECT_EQ(g_log,
        (std::vector<std::string> { "willStart", "didStart", "|", "|", "a.update", "willStart", "didStart",
            "|", "a.update", "b.update" }));
}

TEST_F(SessionControllerTest, AControllerThatStopsItselfIsTickedToTheEndOfTheFrameThenReleased)
{
    ProbeController* a = run("a");
    run("b");
    frame();
    // a stops inside its own tick: its notices come at once, b is still ticked in that frame, and
    // after the tick only b is alive, so a must not be touched again.
    a->onUpdate = [&] { a->stop(); };
    g_log.clear();
    frame();
    EXPECT_EQ(ProbeController::s_alive, 1);
    frame();
    EXPECT_EQ(g_log,
        (std::vector<std::string> { "|", "a.update", "willStop", "didStop", "b.update", "|", "b.update" }));
    EXPECT_EQ(scene->getRunningControllers()->count(), 1u);
}

TEST_F(SessionControllerTest, RemovingTwiceInOneFrameRemovesOnce)
{
    ProbeController* a = run("a");
    run("b");
    frame();
    // The extra reference keeps a alive past its removal; a count of 1 after the frame means the
    // scene dropped exactly one reference, not two.
    a->retain();
    scene->removeSessionController(a);
    scene->removeSessionController(a);
    EXPECT_EQ(scene->getRemovedControllers()->count(), 1u);
    frame();
    EXPECT_EQ(scene->getRunningControllers()->count(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();
}

TEST_F(SessionControllerTest, APendingControllerCannotBeRemovedAndHearsNoTouches)
{
    ProbeController* a = run("a");
    run("b");
    frame();
    // p has started but is not yet running, so the removal is ignored, the touch goes only to a
    // and b, and after the frame all three run.
    ProbeController* pending = run("p");
    scene->removeSessionController(pending);
    EXPECT_TRUE(pending->isStarted());
    g_log.clear();
    scene->dispatchTouchEvent(nullptr, CCPoint(7, 0));
    EXPECT_EQ(g_log, (std::vector<std::string> { "a.touch 7", "b.touch 7" }));
    frame();
    EXPECT_EQ(scene->getRunningControllers()->count(), 3u);
    (void)a;
}

TEST_F(SessionControllerTest, TheScenesScheduledUpdateTicksTheControllers)
{
    run("a");
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    // The first pass starts the scene's timer; the next ones call it.
    for (int i = 0; i < 3; ++i) {
        scheduler->update(1.0f / 60);
    }
    // Of the three passes, the second starts a ticking in the scene and the third is a's first
    // update: one "a.update".
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.update"), 1);
    scene->unbindControl();
    scheduler->update(1.0f / 60);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.update"), 1);
}

} // namespace
