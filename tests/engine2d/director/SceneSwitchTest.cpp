/*
 * Checks when and how the director switches scenes: runWithScene, replaceScene, pushScene and end
 * take effect at a frame, not at the call, and each scene gets its life-cycle calls in a set
 * order. LoggingScene writes each call as "name.call" to one shared list, which SetUp clears, so
 * the order across two scenes can be compared as a whole. TearDown ends the director first and
 * then checks that both scenes are held only by the test's own reference from new.
 */
#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "tests/engine2d/director/FrameLoopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine2d;
using velorin_test::FrameLoopTest;

// Shared by every LoggingScene, so calls to both scenes land in one order.
std::vector<std::string> g_sceneEvents;

// A scene that logs its life-cycle calls as "name.call".
class LoggingScene : public CCScene {
public:
    explicit LoggingScene(const char* name)
        : m_name(name)
    {
    }

    // Each override logs and then forwards to CCScene, so the scene behaves as usual apart from
    // the log.
    void onEnter() override
    {
        log("onEnter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        log("onEnterTransitionDidFinish");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        log("onExit");
        CCScene::onExit();
    }
    void cleanup() override
    {
        log("cleanup");
        CCScene::cleanup();
    }

private:
    void log(const char* call) { g_sceneEvents.push_back(m_name + "." + call); }

    std::string m_name;
};

using Events = std::vector<std::string>;

class SceneSwitchTest : public FrameLoopTest {
protected:
    void SetUp() override
    {
        FrameLoopTest::SetUp();
        g_sceneEvents.clear();
    }
    void TearDown() override
    {
        FrameLoopTest::TearDown();
        EXPECT_EQ(first->retainCount(), 1u);
        EXPECT_EQ(second->retainCount(), 1u);
        first->release();
        second->release();
    }

    LoggingScene* first = new LoggingScene("first");
    LoggingScene* second = new LoggingScene("second");
};

TEST_F(SceneSwitchTest, RunWithSceneEntersTheSceneAtTheNextFrame)
{
    director->runWithScene(first);
    // Nothing is running until the next refresh.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    refresh();
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(g_sceneEvents, (Events { "first.onEnter", "first.onEnterTransitionDidFinish" }));

    director->runWithScene(second);
    // A second runWithScene while one is running is reported, by function name, and ignored: the
    // first scene stays.
    EXPECT_EQ(asserts.functions(), std::vector<std::string> { "runWithScene" });
    refresh();
    EXPECT_EQ(director->getRunningScene(), first);
}

TEST_F(SceneSwitchTest, ReplaceDuringTheSchedulerPassSwitchesInTheSameFrame)
{
    director->runWithScene(first);
    refresh();
    g_sceneEvents.clear();
    // Runs inside the scheduler's pass of the next refresh and clears itself, so the replace
    // happens only once.
    probe->onUpdate = [&] {
        director->replaceScene(second);
        probe->onUpdate = nullptr;
    };
    refresh();
    EXPECT_EQ(director->getRunningScene(), second);
    // In that same refresh the old scene exits and is cleaned up before the new one enters.
    EXPECT_EQ(g_sceneEvents,
        (Events { "first.onExit", "first.cleanup", "second.onEnter", "second.onEnterTransitionDidFinish" }));
    // The replaced scene left the stack: only the test holds it now.
    EXPECT_EQ(first->retainCount(), 1u);
}

TEST_F(SceneSwitchTest, PushedOverSceneExitsWithoutCleanupAndStaysOnTheStack)
{
    director->runWithScene(first);
    refresh();
    g_sceneEvents.clear();
    director->pushScene(second);
    refresh();
    EXPECT_EQ(
        g_sceneEvents, (Events { "first.onExit", "second.onEnter", "second.onEnterTransitionDidFinish" }));
    // The pushed-over scene left the stage without cleanup but stays on the stack: held by the
    // test and the stack.
    EXPECT_EQ(first->retainCount(), 2u);
    EXPECT_EQ(second->retainCount(), 3u); // test, stack, running scene

    g_sceneEvents.clear();
    director->end();
    refresh();
    // Only the scene on stage exits, with cleanup; the one under it was already off the stage and
    // gets no call.
    EXPECT_EQ(g_sceneEvents, (Events { "second.onExit", "second.cleanup" }));
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(SceneSwitchTest, NullScenesAreReportedAndIgnored)
{
    director->runWithScene(nullptr);
    director->pushScene(nullptr);
    director->replaceScene(nullptr);
    EXPECT_EQ(
        asserts.functions(), (std::vector<std::string> { "runWithScene", "pushScene", "replaceScene" }));
    refresh();
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(SceneSwitchTest, ReplaceOnAnEmptyStackRunsTheScene)
{
    // With an empty stack, replace acts as runWithScene and enters the scene at the next frame.
    director->replaceScene(first);
    refresh();
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(g_sceneEvents, (Events { "first.onEnter", "first.onEnterTransitionDidFinish" }));
}

} // namespace
