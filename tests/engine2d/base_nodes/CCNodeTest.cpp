/*
 * Tests CCNode's transforms, drawing order, life cycle, scheduling and child management.
 * RecordingNode appends "name:event" entries for draw and each life-cycle hook to a log owned by
 * the CCNodeTest fixture, and captures the model-view matrix at draw time. This lets tests compare
 * call orders and transforms after a visit. Nodes made through node() are kept by the fixture and
 * released in TearDown, so tests can build trees without tracking ownership. Scheduling tests use
 * a separate fixture with its own CCScheduler, advanced frame by frame through frames().
 */
#include "engine2d/base_nodes/CCNode.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/base_nodes/CCCamera.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

// Writes "name:event" for draws and life-cycle calls into a shared log.
class RecordingNode : public CCNode {
public:
    RecordingNode(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    void draw() override
    {
        m_log->push_back(m_name + ":draw");
        // Captures the model-view matrix as draw sees it, after visit has applied this node's
        // transform and those of its ancestors.
        matrixStackGet(GL_MODELVIEW, &modelViewAtDraw);
    }
    void onEnter() override
    {
        m_log->push_back(m_name + ":enter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        m_log->push_back(m_name + ":enterDone");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        m_log->push_back(m_name + ":exit");
        CCNode::onExit();
    }
    void onExitTransitionDidStart() override
    {
        m_log->push_back(m_name + ":exitStart");
        CCNode::onExitTransitionDidStart();
    }
    void cleanup() override
    {
        m_log->push_back(m_name + ":cleanup");
        CCNode::cleanup();
    }

    // Exposes the protected dirty flag so tests can see which setters invalidate the cached
    // transform.
    bool transformDirty() const { return m_transformDirty; }

    Matrix4 modelViewAtDraw {};

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class CCNodeTest : public velorin_test::EngineObjectTest {
protected:
    void TearDown() override
    {
        // Each node from node() still holds the reference from new until here, so parents that
        // release their children never free a node a test is using.
        for (CCNode* node : m_owned) {
            node->release();
        }
        EngineObjectTest::TearDown();
    }

    RecordingNode* node(const std::string& name)
    {
        auto* n = new RecordingNode(name, &log);
        m_owned.push_back(n);
        return n;
    }

    // Returns the names whose draw ran, in order, by stripping the five-character ":draw" suffix
    // from each log entry.
    std::vector<std::string> draws()
    {
        std::vector<std::string> result;
        for (const std::string& entry : log) {
            if (entry.ends_with(":draw")) {
                result.push_back(entry.substr(0, entry.size() - 5));
            }
        }
        return result;
    }

    std::vector<std::string> log;

private:
    std::vector<CCNode*> m_owned;
};

void expectPoint(const CCPoint& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// ---- Transforms ----

struct TransformCase {
    const char* name;
    CCPoint anchor;
    CCSize size;
    CCPoint position;
    float rotation;
    float scaleX, scaleY;
    float skewX, skewY;
    bool relativeAnchor;
    CCPoint local; // a point in the node's space
    CCPoint expected; // where it lands in the parent's space
};

// Example: an anchor of 0.5 on a 100 by 50 node is (50, 25) in points. With a relative anchor, the
// content shifts back by it, so local (0, 0) lands at (10 - 50, 10 - 25) = (-40, -15). For
// scaling, local (100, 50) is (50, 25) from the anchor, scaled by 2 and 3 to (100, 75), plus
// position (10, 10) gives (110, 85). Rotation 90 sends (1, 0) to (0, -1). With relativeAnchor
// false, the anchor is not subtracted, so local (0, 0) stays on position, but rotation still
// pivots about the anchor point.
const TransformCase kTransformCases[] = {
    { "anchor offsets the content", { 0.5f, 0.5f }, { 100, 50 }, { 10, 10 }, 0, 1, 1, 0, 0, true, { 0, 0 },
        { -40, -15 } },
    { "anchor lands on position", { 0.5f, 0.5f }, { 100, 50 }, { 10, 10 }, 0, 1, 1, 0, 0, true, { 50, 25 },
        { 10, 10 } },
    { "scale about the anchor", { 0.5f, 0.5f }, { 100, 50 }, { 10, 10 }, 0, 2, 3, 0, 0, true, { 100, 50 },
        { 110, 85 } },
    { "rotation is clockwise", { 0, 0 }, { 0, 0 }, { 0, 0 }, 90, 1, 1, 0, 0, true, { 1, 0 }, { 0, -1 } },
    { "rotation about the anchor", { 1, 0 }, { 10, 10 }, { 5, 5 }, 90, 1, 1, 0, 0, true, { 0, 0 },
        { 5, 15 } },
    { "skew x", { 0, 0 }, { 0, 0 }, { 0, 0 }, 0, 1, 1, 45, 0, true, { 0, 1 }, { 1, 1 } },
    { "skew y", { 0, 0 }, { 0, 0 }, { 0, 0 }, 0, 1, 1, 0, 45, true, { 1, 0 }, { 1, 1 } },
    { "skew keeps the anchor on position", { 0.5f, 0.5f }, { 20, 20 }, { 3, 4 }, 30, 2, 1, 20, 10, true,
        { 10, 10 }, { 3, 4 } },
    { "scene corner stays at position", { 0.5f, 0.5f }, { 480, 320 }, { 0, 0 }, 0, 1, 1, 0, 0, false,
        { 0, 0 }, { 0, 0 } },
    { "scene rotates about its centre", { 0.5f, 0.5f }, { 480, 320 }, { 0, 0 }, 90, 1, 1, 0, 0, false,
        { 240, 160 }, { 240, 160 } },
    { "fixed anchor with rotation, scale and skew", { 0.25f, 0.75f }, { 40, 80 }, { 7, -3 }, 33, 1.5f, 0.5f,
        12, -8, false, { 10, 60 }, { 17, 57 } },
};

TEST_F(CCNodeTest, NodeToParentTransformMapsTableOfCases)
{
    // Each case is checked in both directions, so the forward and inverse transforms must stay
    // inverse under rotation, scale and skew together.
    for (const TransformCase& c : kTransformCases) {
        SCOPED_TRACE(c.name);
        CCNode* n = node(c.name);
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setRotation(c.rotation);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setSkewX(c.skewX);
        n->setSkewY(c.skewY);
        n->setIsRelativeAnchorPoint(c.relativeAnchor);
        expectPoint(
            CCPointApplyAffineTransform(c.local, n->nodeToParentTransform()), c.expected.x, c.expected.y);
        // The inverse brings the point back.
        expectPoint(
            CCPointApplyAffineTransform(c.expected, n->parentToNodeTransform()), c.local.x, c.local.y);
    }
}

TEST_F(CCNodeTest, NestedParentsComposeFromTheNodeOutwards)
{
    CCNode* root = node("root");
    CCNode* middle = node("middle");
    CCNode* leaf = node("leaf");
    root->addChild(middle);
    middle->addChild(leaf);
    root->setPosition(100, 50);
    middle->setRotation(90);
    middle->setScale(2);
    leaf->setPosition(10, 0);

    // leaf (1, 0) -> middle (11, 0) -> rotated and scaled (0, -22) -> root (100, 28).
    expectPoint(leaf->convertToWorldSpace(CCPoint(1, 0)), 100, 28);
    expectPoint(leaf->convertToNodeSpace(CCPoint(100, 28)), 1, 0);

    leaf->setContentSize(CCSize(4, 2));
    // The bounding box is in the parent's (middle's) space, so only leaf's own position shows:
    // origin (10, 0), with the content size unchanged.
    const CCRect box = leaf->boundingBox();
    expectPoint(box.origin, 10, 0);
    EXPECT_FLOAT_EQ(box.size.width, 4);
    EXPECT_FLOAT_EQ(box.size.height, 2);
}

TEST_F(CCNodeTest, SettersDirtyTheTransformExceptUnchangedAnchorAndSize)
{
    RecordingNode* n = node("n");
    n->setContentSize(CCSize(10, 10));
    n->setAnchorPoint(CCPoint(0.5f, 0.5f));
    expectPoint(n->getAnchorPointInPoints(), 5, 5);

    // Computing the transform clears the dirty flag. Setting the same anchor and size again leaves
    // it clear, while setPosition dirties it even with an unchanged value.
    n->nodeToParentTransform();
    n->setAnchorPoint(CCPoint(0.5f, 0.5f));
    n->setContentSize(CCSize(10, 10));
    EXPECT_FALSE(n->transformDirty());

    n->setPosition(n->getPosition());
    EXPECT_TRUE(n->transformDirty());

    n->nodeToParentTransform();
    n->setContentSize(CCSize(20, 30));
    EXPECT_TRUE(n->transformDirty());
    // The anchor in points follows the new size: 0.5 of (20, 30) is (10, 15).
    expectPoint(n->getAnchorPointInPoints(), 10, 15);
}

// ---- Drawing order ----

TEST_F(CCNodeTest, VisitDrawsNegativeZBeforeParentAndEqualZInArrivalOrder)
{
    CCNode* parent = node("parent");
    parent->addChild(node("front"), 1);
    parent->addChild(node("a"), 0);
    parent->addChild(node("back"), -1);
    parent->addChild(node("b"), 0);
    // Children with negative z draw before the parent and the rest after it, sorted by z. The two
    // z-0 children keep the order in which they were added.
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string> { "back", "parent", "a", "b", "front" }));
}

TEST_F(CCNodeTest, ReorderedSiblingOfEqualZDrawsLast)
{
    CCNode* parent = node("parent");
    CCNode* first = node("first");
    parent->addChild(first, 0);
    parent->addChild(node("second"), 0);
    parent->addChild(node("third"), 0);
    parent->visit();

    // Reordering to the same z still sends first behind its z-0 siblings. Moving it to a negative
    // z later puts it before the parent.
    parent->reorderChild(first, 0);
    log.clear();
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string> { "parent", "second", "third", "first" }));

    parent->reorderChild(first, -5);
    log.clear();
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string> { "first", "parent", "second", "third" }));
}

TEST_F(CCNodeTest, InvisibleNodeDrawsNothingAndKeepsItsOrderOfArrival)
{
    CCNode* parent = node("parent");
    CCNode* hidden = node("hidden");
    parent->addChild(hidden, 0);
    hidden->addChild(node("grandchild"));
    // addChild gives the child a positive order of arrival.
    const int arrival = hidden->getOrderOfArrival();
    EXPECT_GT(arrival, 0);

    hidden->setVisible(false);
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string> { "parent" }));
    EXPECT_EQ(hidden->getOrderOfArrival(), arrival);

    hidden->setVisible(true);
    log.clear();
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string> { "parent", "hidden", "grandchild" }));
    // The skipped visit left the order of arrival untouched, but after a visit that draws the node
    // it reads 0.
    EXPECT_EQ(hidden->getOrderOfArrival(), 0);
}

TEST_F(CCNodeTest, VisitAppliesEachTransformToTheModelViewMatrix)
{
    RecordingNode* parent = node("parent");
    RecordingNode* child = node("child");
    parent->addChild(child);
    parent->setPosition(100, 50);
    child->setPosition(10, 20);
    child->setVertexZ(3);

    Matrix4 before;
    matrixStackGet(GL_MODELVIEW, &before);
    parent->visit();
    Matrix4 after;
    matrixStackGet(GL_MODELVIEW, &after);

    // Entries 12, 13 and 14 hold the translation. The child's is its parent's (100, 50) plus its
    // own (10, 20), with vertexZ 3 as the z offset.
    EXPECT_FLOAT_EQ(parent->modelViewAtDraw.mat[12] - before.mat[12], 100);
    EXPECT_FLOAT_EQ(parent->modelViewAtDraw.mat[13] - before.mat[13], 50);
    EXPECT_FLOAT_EQ(child->modelViewAtDraw.mat[12] - before.mat[12], 110);
    EXPECT_FLOAT_EQ(child->modelViewAtDraw.mat[13] - before.mat[13], 70);
    EXPECT_FLOAT_EQ(child->modelViewAtDraw.mat[14] - before.mat[14], 3);
    // Every push is popped again.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.mat[i], before.mat[i]);
    }
}

TEST_F(CCNodeTest, CameraLooksFromItsEyeAfterTheNodeTransform)
{
    RecordingNode* n = node("n");
    n->setPosition(100, 50);
    n->setContentSize(CCSize(20, 20));
    n->setAnchorPoint(CCPoint(0.5f, 0.5f));
    n->getCamera()->setEyeXYZ(3, 4, 1);
    n->getCamera()->setCenterXYZ(3, 4, 0);

    Matrix4 before;
    matrixStackGet(GL_MODELVIEW, &before);
    n->visit();
    // Position less the anchor, then the eye's offset.
    EXPECT_FLOAT_EQ(n->modelViewAtDraw.mat[12] - before.mat[12], 100 - 10 - 3);
    EXPECT_FLOAT_EQ(n->modelViewAtDraw.mat[13] - before.mat[13], 50 - 10 - 4);
    // The eye sits 1 unit out along z from its centre, so the view shifts z by -1.
    EXPECT_FLOAT_EQ(n->modelViewAtDraw.mat[14] - before.mat[14], -1);
}

// ---- Life cycle ----

TEST_F(CCNodeTest, EnterReachesChildrenFirstAndExitTheNodeFirst)
{
    CCNode* parent = node("parent");
    parent->addChild(node("child"));
    // Each override logs before calling the base, so the parent's entry comes before the child's
    // for both enter and exit.
    parent->onEnter();
    EXPECT_TRUE(parent->isRunning());
    parent->onExit();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(log, (std::vector<std::string> { "parent:enter", "child:enter", "parent:exit", "child:exit" }));
}

TEST_F(CCNodeTest, AddingToARunningParentEntersTheSubtree)
{
    CCNode* running = node("running");
    running->onEnter();
    CCNode* idle = node("idle");
    CCNode* child = node("child");
    child->addChild(node("grandchild"));

    log.clear();
    // Adding to a node that is not running triggers no life-cycle hooks at all.
    idle->addChild(node("quiet"));
    EXPECT_TRUE(log.empty());

    // Adding to a running parent runs onEnter across the whole subtree before any
    // onEnterTransitionDidFinish.
    running->addChild(child);
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "child:enter", "grandchild:enter", "child:enterDone", "grandchild:enterDone" }));
    EXPECT_TRUE(child->isRunning());
    running->onExit();
}

TEST_F(CCNodeTest, RemovalExitsAndCleansUpOnlyWhenAsked)
{
    CCNode* parent = node("parent");
    CCNode* kept = node("kept");
    CCNode* dropped = node("dropped");
    parent->addChild(kept);
    parent->addChild(dropped);
    parent->onEnter();

    log.clear();
    // Removing a running child calls onExitTransitionDidStart and then onExit. cleanup follows
    // only when the cleanup argument is true.
    parent->removeChild(kept, false);
    parent->removeChild(dropped, true);
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "kept:exitStart", "kept:exit", "dropped:exitStart", "dropped:exit", "dropped:cleanup" }));
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(parent->getChildren()->count(), 0u);

    // A removed child can come back and runs again.
    log.clear();
    parent->addChild(kept);
    EXPECT_EQ(log, (std::vector<std::string> { "kept:enter", "kept:enterDone" }));

    log.clear();
    // The children array is emptied, not dropped, as the checks below show.
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(log, (std::vector<std::string> { "kept:exitStart", "kept:exit", "kept:cleanup" }));
    EXPECT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildren()->count(), 0u);
    parent->onExit();
}

// ---- Scheduling ----

class TickingNode : public CCNode {
public:
    // tick is the timer target and update the per-frame callback; each only counts its calls.
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    int ticks = 0;
    int updates = 0;
};

class CCNodeSchedulingTest : public velorin_test::EngineObjectTest {
protected:
    void SetUp() override
    {
        scheduler = new CCScheduler();
        parent = new CCNode();
        ticker = new TickingNode();
        // Both nodes use this fixture's scheduler instead of the director's, so only frames()
        // advances them.
        parent->setScheduler(scheduler);
        ticker->setScheduler(scheduler);
    }

    void TearDown() override
    {
        // cleanup comes before release so that anything a test left scheduled on ticker is
        // removed.
        ticker->cleanup();
        ticker->release();
        parent->release();
        scheduler->release();
        EngineObjectTest::TearDown();
    }

    // Runs a few frames and tells how many ticks and updates they brought.
    std::pair<int, int> frames()
    {
        const int ticks = ticker->ticks;
        const int updates = ticker->updates;
        // Three updates of 0.1 each, so a per-frame update fires exactly 3 times. The timer count
        // depends on its interval, so tests only check that it is above zero.
        for (int i = 0; i < 3; ++i) {
            scheduler->update(0.1f);
        }
        return { ticker->ticks - ticks, ticker->updates - updates };
    }

    CCScheduler* scheduler = nullptr;
    CCNode* parent = nullptr;
    TickingNode* ticker = nullptr;
};

TEST_F(CCNodeSchedulingTest, NodesTakeTheDirectorsScheduler)
{
    CCNode plain;
    EXPECT_EQ(plain.getScheduler(), CCDirector::sharedDirector()->getScheduler());
}

TEST_F(CCNodeSchedulingTest, TimersAndUpdatesFollowTheNodeInAndOutOfTheRunningScene)
{
    ticker->schedule(schedule_selector(TickingNode::tick));
    ticker->scheduleUpdateWithPriority(0);
    // Scheduling before the node runs brings no calls until it joins a running parent.
    EXPECT_EQ(frames(), std::make_pair(0, 0));

    parent->onEnter();
    parent->addChild(ticker);
    const auto running = frames();
    EXPECT_GT(running.first, 0);
    EXPECT_EQ(running.second, 3);

    // Removed without cleanup: paused, and back when added again.
    parent->removeChild(ticker, false);
    EXPECT_EQ(frames(), std::make_pair(0, 0));
    parent->addChild(ticker);
    EXPECT_EQ(frames().second, 3);

    // With cleanup they are gone for good.
    parent->removeChild(ticker, true);
    parent->addChild(ticker);
    EXPECT_EQ(frames(), std::make_pair(0, 0));
    parent->onExit();
}

TEST_F(CCNodeSchedulingTest, UnscheduleStopsEachKind)
{
    ticker->onEnter();
    ticker->schedule(schedule_selector(TickingNode::tick), 0.0f);
    ticker->scheduleUpdateWithPriority(-1);
    frames();
    ticker->unschedule(schedule_selector(TickingNode::tick));
    ticker->unscheduleUpdate();
    ticker->unschedule(nullptr);
    EXPECT_EQ(frames(), std::make_pair(0, 0));
    ticker->onExit();
}

TEST_F(CCNodeSchedulingTest, BadSchedulesAreReported)
{
    ticker->onEnter();
    // A null selector is reported once by schedule.
    ticker->schedule(nullptr, 1.0f);
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "schedule" }));

    // A negative interval is reported, and the timer still runs.
    ticker->schedule(schedule_selector(TickingNode::tick), -1.0f);
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "schedule", "schedule" }));
    EXPECT_GT(frames().first, 0);
    ticker->onExit();
}

TEST_F(CCNodeSchedulingTest, MovingToAnotherSchedulerDropsTheOldTimers)
{
    ticker->onEnter();
    ticker->schedule(schedule_selector(TickingNode::tick));
    auto* other = new CCScheduler();
    // Switching schedulers drops the timers from the old one, so the fixture's scheduler no longer
    // ticks. The node retains the new scheduler, raising its count from 1 to 2, and releases it
    // when swapped back.
    ticker->setScheduler(other);
    EXPECT_EQ(frames(), std::make_pair(0, 0));
    EXPECT_EQ(other->retainCount(), 2u);
    ticker->setScheduler(scheduler);
    EXPECT_EQ(other->retainCount(), 1u);
    other->release();
    ticker->onExit();
}

// ---- Children and tags ----

TEST_F(CCNodeTest, ChildrenAreRetainedAndOrphanedWhenTheParentGoes)
{
    auto* parent = new CCNode();
    CCNode* child = node("child");
    // addChild with a z and a tag retains the child, raising its count from 1 to 2.
    parent->addChild(child, 2, 7);
    EXPECT_EQ(child->retainCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getZOrder(), 2);
    EXPECT_EQ(child->getTag(), 7);

    // Releasing the parent's only reference releases its children and clears their parent pointer.
    parent->release();
    EXPECT_EQ(child->retainCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(CCNodeTest, ChildByTagFindsTheFirstMatch)
{
    CCNode* parent = node("parent");
    CCNode* untagged = node("untagged");
    CCNode* first = node("first");
    CCNode* second = node("second");
    parent->addChild(untagged);
    parent->addChild(first, 0, 5);
    parent->addChild(second, 0, 5);
    EXPECT_EQ(parent->getChildByTag(5), first);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);

    // Only the first match is removed, which leaves second to be found next.
    parent->removeChildByTag(5, true);
    EXPECT_EQ(parent->getChildByTag(5), second);
    EXPECT_TRUE(asserts.empty());
}

TEST_F(CCNodeTest, NoTagIsReportedAndMatchesNothing)
{
    CCNode* parent = node("parent");
    CCNode* untagged = node("untagged");
    parent->addChild(untagged);

    // Tag -1 finds nothing and removes nothing, even with an untagged child present, and each call
    // raises an assertion.
    EXPECT_EQ(parent->getChildByTag(-1), nullptr);
    parent->removeChildByTag(-1, true);
    EXPECT_EQ(untagged->getParent(), parent);
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "getChildByTag", "removeChildByTag" }));
}

TEST_F(CCNodeTest, BadAdditionsAreReportedAndIgnored)
{
    CCNode* parent = node("parent");
    CCNode* other = node("other");
    CCNode* child = node("child");
    parent->addChild(child);

    // Each call is refused with an assertion: adding a child that already has a parent, each
    // overload with a null child, and a null reorder. child keeps its parent and z, and other
    // never gets a children array.
    other->addChild(child, 3);
    other->addChild(nullptr);
    other->addChild(nullptr, 1);
    other->addChild(nullptr, 1, 1);
    other->reorderChild(nullptr, 1);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getZOrder(), 0);
    EXPECT_EQ(other->getChildren(), nullptr);
    EXPECT_EQ(asserts.functions(),
        (std::vector<std::string> { "addChild", "addChild", "addChild", "addChild", "reorderChild" }));
}

TEST_F(CCNodeTest, RemovingAStrangerOrAnOrphanDoesNothing)
{
    CCNode* parent = node("parent");
    CCNode* stranger = node("stranger");
    // Removing a node that is not a child does nothing, whether or not the parent has children. An
    // orphan removing itself from its parent does nothing either.
    parent->removeChild(stranger, true);
    parent->addChild(node("child"));
    parent->removeChild(stranger, true);
    stranger->removeFromParentAndCleanup(true);
    EXPECT_EQ(parent->getChildren()->count(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(CCNodeTest, TouchPointsComeFromViewSpace)
{
    CCNode* n = node("n");
    n->setPosition(10, 20);
    CCTouch touch;
    // The expected result fits a view point of (15, 0). Flipped to (15, height), less the node's
    // position (10, 20), it gives (5, height - 20).
    touch.setTouchPoint(0, 15, 0);
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    // View y grows downwards from the top of the window.
    expectPoint(n->convertTouchToNodeSpace(&touch), 5, height - 20);
}

// ---- Scenes ----

TEST_F(CCNodeTest, SceneAnchorsAtItsCentreButSitsAtItsCorner)
{
    CCScene* scene = CCScene::create();
    ASSERT_NE(scene, nullptr);
    // A new scene takes the window size as its content size. Because its anchor is not relative,
    // its transform has no translation even though it is anchored at its centre.
    EXPECT_TRUE(scene->getContentSize().equals(CCDirector::sharedDirector()->getWinSize()));
    EXPECT_FALSE(scene->getIsRelativeAnchorPoint());
    expectPoint(scene->getAnchorPoint(), 0.5f, 0.5f);
    scene->setContentSize(CCSize(480, 320));
    const CCAffineTransform t = scene->nodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 0);
    EXPECT_FLOAT_EQ(t.ty, 0);
    drain();
}

} // namespace
