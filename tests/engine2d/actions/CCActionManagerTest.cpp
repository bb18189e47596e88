/*
 * Drives a CCActionManager by hand to check how it steps actions, how it keeps a paused flag per
 * target, and how it copes with actions added or removed while a target's actions are being
 * stepped. RecordingAction appends its updates, stops and destruction to a log shared through a
 * pointer, so tests can assert the exact order of these events. Its onUpdate hook lets a test call
 * back into the manager from inside a step. Each test creates its own manager, which TearDown
 * releases.
 */
#include "engine2d/actions/CCActionManager.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCNode.h"
#include "tests/support/EngineObjectTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// A timed action that records its progress values and its stop, and may run
// a hook from its update.
class RecordingAction : public CCActionInterval {
public:
    static RecordingAction* create(float duration, std::vector<std::string>* log, std::string name)
    {
        auto* action = new RecordingAction();
        action->initWithDuration(duration);
        // The log must outlive the action, because the destructor writes to it.
        action->m_log = log;
        action->m_name = std::move(name);
        action->autorelease();
        return action;
    }
    // Marks the moment the last reference goes, so tests can see when the manager let an action
    // go.
    ~RecordingAction() override { m_log->push_back(m_name + ":gone"); }

    void update(float t) override
    {
        updates.push_back(t);
        m_log->push_back(m_name + ":update");
        // The hook runs after logging, so anything it logs comes after this update.
        if (onUpdate) {
            onUpdate();
        }
    }
    void stop() override
    {
        m_log->push_back(m_name + ":stop");
        CCActionInterval::stop();
    }

    std::vector<float> updates;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

class ActionManagerTest : public velorin_test::EngineObjectTest {
protected:
    void TearDown() override
    {
        manager->release();
        EngineObjectTest::TearDown();
    }

    CCActionManager* manager = new CCActionManager();
    std::vector<std::string> log;
};

TEST_F(ActionManagerTest, ADurationOfOneSecondReachesOneInTheFrameThatCompletesIt)
{
    // Frames of 1/64 s sum to exactly one second in float.
    constexpr float kFrame = 1.0f / 64;
    CCNode* node = CCNode::create();
    RecordingAction* action = RecordingAction::create(1.0f, &log, "a");
    manager->addAction(action, node, false);
    // Of the 66 frames, the first starts the clock, the next 64 add up to exactly 1 s, and the
    // last finds the action gone.
    for (int frame = 0; frame < 66; ++frame) {
        manager->update(kFrame);
    }

    // That makes 65 updates: 0, then k/64 for k = 1 to 64, with 0.5 at index 32 and 1 at index 64.
    ASSERT_EQ(action->updates.size(), 65u);
    EXPECT_EQ(action->updates[0], 0.0f); // the first step after the start ignores its time
    EXPECT_EQ(action->updates[1], kFrame);
    EXPECT_EQ(action->updates[32], 0.5f);
    EXPECT_EQ(action->updates[64], 1.0f);
    // The action is stopped in the frame where it reaches 1.
    EXPECT_EQ(log.back(), "a:stop");
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, PausedFlagsBelongToTheTargetsEntry)
{
    CCNode* node = CCNode::create();
    RecordingAction* first = RecordingAction::create(1.0f, &log, "first");
    // Paused on add: the action is started at once but not stepped.
    manager->addAction(first, node, true);
    EXPECT_EQ(first->getTarget(), node); // started at once
    manager->update(0.1f);
    EXPECT_TRUE(first->updates.empty());

    // An existing entry keeps its paused flag whatever the new action says.
    RecordingAction* second = RecordingAction::create(1.0f, &log, "second");
    // The entry already exists and is paused, so the false here is ignored.
    manager->addAction(second, node, false);
    manager->update(0.1f);
    EXPECT_TRUE(second->updates.empty());

    // Resuming the target's entry lets both actions take their first step.
    manager->resumeTarget(node);
    manager->update(0.1f);
    EXPECT_EQ(first->updates.size(), 1u);
    EXPECT_EQ(second->updates.size(), 1u);

    // Pausing a target without actions makes no entry.
    CCNode* other = CCNode::create();
    // No entry is made for a target without actions, so the later unpaused add runs at once.
    manager->pauseTarget(other);
    RecordingAction* third = RecordingAction::create(1.0f, &log, "third");
    manager->addAction(third, other, false);
    manager->update(0.1f);
    EXPECT_EQ(third->updates.size(), 1u);
}

TEST_F(ActionManagerTest, AnActionThatRemovesAllActionsOfItsNodeEndsTheNodesTurn)
{
    CCNode* node = CCNode::create();
    // The test's own reference keeps the node alive after the entry lets it go.
    node->retain();
    RecordingAction* remover = RecordingAction::create(1.0f, &log, "remover");
    RecordingAction* after = RecordingAction::create(1.0f, &log, "after");
    // Removes every action of the node from inside the remover's own update.
    remover->onUpdate = [&] {
        manager->removeAllActionsFromTarget(node);
        log.push_back("removed");
    };
    manager->addAction(remover, node, false);
    manager->addAction(after, node, false);
    drain(); // only the manager holds the actions now
    manager->update(0.1f);

    // The remover lives until its step returns; the other action is never
    // stepped; neither is stopped.
    EXPECT_EQ(log, (std::vector<std::string> { "remover:update", "after:gone", "removed", "remover:gone" }));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(node->retainCount(), 1u); // the entry let the node go
    node->release();
}

TEST_F(ActionManagerTest, ActionsAddedDuringTheTargetsTurn)
{
    // Appended to the running actions, it runs in the same pass.
    CCNode* node = CCNode::create();
    RecordingAction* first = RecordingAction::create(1.0f, &log, "first");
    RecordingAction* added = RecordingAction::create(1.0f, &log, "added");
    // The guard adds the action only once, from the first update.
    first->onUpdate = [&] {
        if (!added->getTarget()) {
            manager->addAction(added, node, false);
        }
    };
    manager->addAction(first, node, false);
    manager->update(0.1f);
    // The added action was appended to the running list and stepped in the same pass.
    EXPECT_EQ(added->updates.size(), 1u);

    // Added after all were removed, it keeps the target's entry.
    CCNode* other = CCNode::create();
    RecordingAction* replaced = RecordingAction::create(1.0f, &log, "replaced");
    RecordingAction* replacement = RecordingAction::create(1.0f, &log, "replacement");
    replaced->onUpdate = [&] {
        manager->removeAllActionsFromTarget(other);
        manager->addAction(replacement, other, false);
    };
    manager->addAction(replaced, other, false);
    manager->update(0.1f);
    // The replacement kept the entry, so the target still has one action.
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(other), 1u);
    // The replacement was not stepped in the pass that added it; this update gives its first step.
    manager->update(0.1f);
    EXPECT_EQ(replacement->updates.size(), 1u);
}

TEST_F(ActionManagerTest, TwoActionsFinishingInOneFrameAreBothStopped)
{
    CCNode* node = CCNode::create();
    RecordingAction* a = RecordingAction::create(0.5f, &log, "a");
    RecordingAction* b = RecordingAction::create(0.5f, &log, "b");
    RecordingAction* c = RecordingAction::create(2.0f, &log, "c");
    manager->addAction(a, node, false);
    manager->addAction(b, node, false);
    manager->addAction(c, node, false);
    // Frame 0 starts all three clocks.
    manager->update(0.0f);
    // 0.5 s ends both half-second actions in one frame, and c, added after both, still gets its
    // step at 0.25.
    manager->update(0.5f);
    EXPECT_EQ(a->updates.back(), 1.0f);
    EXPECT_EQ(b->updates.back(), 1.0f);
    EXPECT_EQ(c->updates.size(), 2u); // not skipped after the removals
    EXPECT_NE(std::find(log.begin(), log.end(), "a:stop"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "b:stop"), log.end());
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
}

TEST_F(ActionManagerTest, RemovalsOfWhatIsNotRunningAndMisuseAreHarmless)
{
    CCNode* node = CCNode::create();
    RecordingAction* idle = RecordingAction::create(1.0f, &log, "idle");
    // None of these removals touches anything running, so no assert is reported.
    manager->removeAction(idle); // never started
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(node);
    manager->removeAllActionsFromTarget(nullptr);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_TRUE(asserts.empty());

    // A null action reports from addAction and a null target makes the second report. Adding the
    // same action twice makes the third, while the action is still counted once.
    manager->addAction(nullptr, node, false);
    EXPECT_TRUE(lastReportFrom("addAction"));
    manager->addAction(idle, nullptr, false);
    EXPECT_EQ(asserts.count(), 2);
    manager->addAction(idle, node, false);
    manager->addAction(idle, node, false);
    EXPECT_EQ(asserts.count(), 3);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);

    // A timed action without a reverse of its own reports and gives none.
    EXPECT_EQ(CCMoveTo::create(1, CCPoint(1, 1))->reverse(), nullptr);
    EXPECT_TRUE(lastReportFrom("reverse"));
}

TEST_F(ActionManagerTest, NodesRunTheirActionsOnlyWhileRunning)
{
    CCNode* node = CCNode::create();
    node->setActionManager(manager);
    RecordingAction* action = RecordingAction::create(1.0f, &log, "a");
    // The node has not entered, so the action it runs does not step yet.
    node->runAction(action);
    manager->update(0.1f);
    EXPECT_TRUE(action->updates.empty());
    // Entering the node lets the manager step its actions.
    node->onEnter();
    manager->update(0.1f);
    EXPECT_EQ(action->updates.size(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    // Cleanup drops the actions without stopping them.
    node->cleanup();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:stop"), 0);
    // The node leaves and is detached from the test's manager before TearDown releases it.
    node->onExit();
    node->setActionManager(nullptr);
}

} // namespace
