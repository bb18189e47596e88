/*
 * Runs interval and instant actions against nodes through a CCActionManager the fixture owns,
 * stepping it frame by frame and checking durations, progress values, calls and node properties.
 * In each run the first update after addAction only starts the clock, so the later steps carry the
 * time. ProbeAction records the progress fractions, starts and stops it receives without touching
 * a target, ActionListener counts the calls made by call-function actions, and Tinted gives fade
 * actions an opacity to change. Some checks call startWithTarget and update directly to pin a
 * curve at one point without a manager.
 */
#include "engine2d/actions/CCActionInterval.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionManager.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "tests/support/EngineObjectTest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// Counts the calls made into it by call-function actions.
class ActionListener : public CCObject {
public:
    void call() { ++calls; }
    void callWithNode(CCNode* node) { nodes.push_back(node); }
    void callWithData(CCNode* node, void* data)
    {
        nodes.push_back(node);
        this->data = data;
    }
    // nodes keeps every node passed, in call order; data keeps the last data pointer passed.
    int calls = 0;
    std::vector<CCNode*> nodes;
    void* data = nullptr;
};

// A node with colour and opacity, as sprites and labels have.
class Tinted : public CCNode, public CCRGBAProtocol {
public:
    // Returns an autoreleased node, so the caller holds no reference of its own.
    static Tinted* create()
    {
        auto* node = new Tinted();
        node->autorelease();
        return node;
    }
    void setColor(const ccColor3B& color) override { m_color = color; }
    const ccColor3B& getColor() override { return m_color; }
    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override { m_opacity = opacity; }
    // Modify-RGB is fixed off, and the setter ignores its argument.
    void setIsOpacityModifyRGB(bool) override { }
    bool getIsOpacityModifyRGB() override { return false; }

private:
    ccColor3B m_color = ccWHITE;
    GLubyte m_opacity = 255;
};

// An action that records its updates, starts and stops, without a target's help.
class ProbeAction : public CCActionInterval {
public:
    static ProbeAction* create(float duration)
    {
        auto* probe = new ProbeAction();
        probe->initWithDuration(duration);
        probe->autorelease();
        return probe;
    }
    // Records each progress value as given, with no target needed, so tests can read the fractions
    // an enclosing action passes down.
    void update(float t) override { updates.push_back(t); }
    void startWithTarget(CCNode* target) override
    {
        ++starts;
        // Counts the start, then lets the base class do its own start.
        CCActionInterval::startWithTarget(target);
    }
    void stop() override
    {
        ++stops;
        CCActionInterval::stop();
    }
    std::vector<float> updates;
    int starts = 0;
    int stops = 0;
};

// Drives actions on a node through a manager of the test's own.
class ActionIntervalTest : public velorin_test::EngineObjectTest {
protected:
    void TearDown() override
    {
        // The manager was made with new in the member initialiser, so the fixture releases its
        // reference before the base teardown runs.
        manager->release();
        EngineObjectTest::TearDown();
    }

    CCNode* node()
    {
        // Each test gets one node, created on first use; later calls return the same node.
        if (!m_node) {
            m_node = CCNode::create();
        }
        return m_node;
    }
    // Added unpaused, so the next update starts stepping the action.
    void run(CCAction* action) { manager->addAction(action, node(), false); }
    // The first step only starts the clock.
    void steps(std::initializer_list<float> dts)
    {
        for (float dt : dts) {
            // Each value is one manager frame, applied in the order given.
            manager->update(dt);
        }
    }

    CCActionManager* manager = new CCActionManager();
    CCNode* m_node = nullptr;
};

TEST_F(ActionIntervalTest, SequencesFoldFromTheLeftAndSumTheirDurations)
{
    CCFiniteTimeAction* a = CCDelayTime::create(1);
    // A one-action sequence is that action itself, and a sequence whose first action is null is
    // null.
    EXPECT_EQ(CCSequence::create(a, nullptr), a);
    EXPECT_EQ(CCSequence::create(nullptr, nullptr), nullptr);
    // Three actions fold as ((1, 2), 3), so their durations add to 6.
    CCFiniteTimeAction* three
        = CCSequence::create(a, CCDelayTime::create(2), CCDelayTime::create(3), nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_FLOAT_EQ(three->getDuration(), 6);
    // Pairing with a null action yields no sequence, and the last report must come from
    // initOneTwo.
    EXPECT_EQ(CCSequence::createWithTwoActions(a, nullptr), nullptr);
    EXPECT_TRUE(lastReportFrom("initOneTwo"));
}

TEST_F(ActionIntervalTest, ADelayThenACallCallsOnceInTheStepThatCrossesTheDelay)
{
    auto* listener = new ActionListener();
    run(CCSequence::create(CCDelayTime::create(1),
        CCCallFunc::create(listener, callfunc_selector(ActionListener::call)), nullptr));
    // Frame 0 starts the clock; 0.5 + 0.4 = 0.9 s falls short of the 1 s delay, so no call happens
    // yet.
    steps({ 0, 0.5f, 0.4f });
    EXPECT_EQ(listener->calls, 0);
    // 0.9 + 0.2 = 1.1 s crosses the delay, so the call runs in this step.
    steps({ 0.2f });
    EXPECT_EQ(listener->calls, 1);
    // Later steps neither call again nor keep the finished sequence.
    steps({ 0.2f, 0.2f });
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node()), 0u);
    listener->release();
}

TEST_F(ActionIntervalTest, AnInstantFirstActionRunsInTheSequencesFirstStep)
{
    ProbeAction* second = ProbeAction::create(1);
    auto* listener = new ActionListener();
    run(CCSequence::create(
        CCCallFunc::create(listener, callfunc_selector(ActionListener::call)), second, nullptr));
    // The zero-length call runs within the start step, and the second part already gets its first
    // update of 0.
    steps({ 0 });
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(second->updates, std::vector<float> { 0 });

    // A long step across the split finishes the first part before the second.
    ProbeAction* first = ProbeAction::create(1);
    ProbeAction* next = ProbeAction::create(1);
    CCNode* other = CCNode::create();
    manager->addAction(CCSequence::create(first, next, nullptr), other, false);
    manager->update(0);
    // Two 1 s parts make 2 s. At 1.5 s the first part gets 1.0 and its stop, then the second part
    // gets (1.5 - 1) / 1 = 0.5.
    manager->update(1.5f);
    EXPECT_EQ(first->updates.back(), 1.0f);
    EXPECT_EQ(first->stops, 1);
    EXPECT_FLOAT_EQ(next->updates.back(), 0.5f);
    listener->release();
}

CCFiniteTimeAction* callOf(ActionListener* listener)
{
    return CCCallFunc::create(listener, callfunc_selector(ActionListener::call));
}

TEST_F(ActionIntervalTest, EveryInstantActionOfASequenceRunsOnce)
{
    // Sequences with zero-length parts, whose own split leaves time to run:
    // each call must happen once however the steps fall.
    struct Case {
        const char* what;
        int calls;
        CCFiniteTimeAction* (*make)(ActionListener*);
    };
    // Each case names its sequence, gives the number of calls it must make, and supplies a
    // function that builds it afresh for each step size.
    const Case cases[] = {
        { "show, call, delay", 1,
            [](ActionListener* l) {
                return CCSequence::create(CCShow::create(), callOf(l), CCDelayTime::create(0.5f), nullptr);
            } },
        { "call, call", 2,
            [](ActionListener* l) { return CCSequence::create(callOf(l), callOf(l), nullptr); } },
        { "call, call, delay", 2,
            [](ActionListener* l) {
                return CCSequence::create(callOf(l), callOf(l), CCDelayTime::create(0.5f), nullptr);
            } },
        { "delay, call, call", 2,
            [](ActionListener* l) {
                return CCSequence::create(CCDelayTime::create(0.5f), callOf(l), callOf(l), nullptr);
            } },
        { "call, delay, call", 2,
            [](ActionListener* l) {
                return CCSequence::create(callOf(l), CCDelayTime::create(0.5f), callOf(l), nullptr);
            } },
        { "spawn of call and call", 2,
            [](ActionListener* l) { return CCSpawn::create(callOf(l), callOf(l), nullptr); } },
        { "spawn of call and call, then call", 3,
            [](ActionListener* l) {
                return CCSequence::create(CCSpawn::create(callOf(l), callOf(l), nullptr), callOf(l), nullptr);
            } },
        { "delay, spawn of call and call", 2,
            [](ActionListener* l) {
                return CCSequence::create(
                    CCDelayTime::create(0.5f), CCSpawn::create(callOf(l), callOf(l), nullptr), nullptr);
            } },
        { "spawn of call and delay", 1,
            [](ActionListener* l) { return CCSpawn::create(callOf(l), CCDelayTime::create(0.5f), nullptr); } },
    };
    for (const Case& c : cases) {
        // Steps of 0.1 s cross each 0.5 s delay over several frames, while steps of 1 s cross
        // everything in one frame.
        for (float dt : { 0.1f, 1.0f }) {
            SCOPED_TRACE(std::string(c.what) + ", steps of " + std::to_string(dt));
            auto* listener = new ActionListener();
            CCNode* target = CCNode::create();
            manager->addAction(c.make(listener), target, false);
            // Frame 0 passes 0 to start the clock; the eleven frames after it give 1.1 s or 11 s,
            // past the end of every case.
            for (int frame = 0; frame < 12; ++frame) {
                manager->update(frame == 0 ? 0 : dt);
            }
            EXPECT_EQ(listener->calls, c.calls);
            // The finished action must also be gone from the manager.
            EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 0u);
            listener->release();
        }
    }
}

TEST_F(ActionIntervalTest, ASpawnLastsAsLongAsItsLongerPart)
{
    node()->setPosition(CCPoint(0, 0));
    CCFiniteTimeAction* spawn
        = CCSpawn::create(CCMoveBy::create(1, CCPoint(10, 0)), CCRotateBy::create(2, 90), nullptr);
    // A spawn lasts as long as its longer part: max(1, 2) = 2 s.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    run(spawn);
    steps({ 0, 0.5f });
    // After 0.5 s the move is at 0.5 / 1 of 10 = 5 and the rotation at 0.5 / 2 of 90 = 22.5.
    EXPECT_FLOAT_EQ(node()->getPositionX(), 5);
    EXPECT_FLOAT_EQ(node()->getRotation(), 22.5f);
    steps({ 0.75f });
    EXPECT_FLOAT_EQ(node()->getPositionX(), 10); // the move ended after 1 s
    // At 2 s the rotation reaches 90 and the spawn is removed.
    steps({ 0.75f });
    EXPECT_FLOAT_EQ(node()->getRotation(), 90);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node()), 0u);
}

TEST_F(ActionIntervalTest, RepeatRestartsItsActionBetweenRepetitions)
{
    ProbeAction* probe = ProbeAction::create(1);
    CCRepeat* repeat = CCRepeat::create(probe, 3);
    // Three repetitions of a 1 s action last 3 s.
    EXPECT_FLOAT_EQ(repeat->getDuration(), 3);
    run(repeat);
    // At 1.2 s the first cycle has ended and the second has started. At 2.2 s the third has
    // started, which gives three starts and two stops.
    steps({ 0, 1.2f, 1.0f });
    EXPECT_EQ(probe->starts, 3);
    EXPECT_EQ(probe->stops, 2);
    steps({ 1.0f });
    EXPECT_EQ(probe->stops, 4); // the third end, then the repeat's own stop
    EXPECT_EQ(probe->updates.back(), 1.0f);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node()), 0u);

    // After it is done the node is at the end of the third move.
    CCNode* mover = CCNode::create();
    manager->addAction(CCRepeat::create(CCMoveBy::create(1, CCPoint(10, 0)), 3), mover, false);
    for (int frame = 0; frame <= 30; ++frame) {
        // Frame 0 starts the clock, and the thirty frames of 0.1 s after it add up to about 3 s.
        manager->update(0.1f);
    }
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-3);

    // Ten repetitions whose shares do not add up to exactly 1 still end.
    CCNode* tenfold = CCNode::create();
    manager->addAction(CCRepeat::create(CCMoveBy::create(0.1f, CCPoint(1, 0)), 10), tenfold, false);
    for (int frame = 0; frame <= 12; ++frame) {
        // After the starting frame, eleven steps of 0.1 s pass the 1 s total, even though ten
        // float shares of 0.1 do not sum to exactly 1.
        manager->update(0.1f);
    }
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(tenfold), 0u);
    EXPECT_NEAR(tenfold->getPositionX(), 10, 1e-3);
}

TEST_F(ActionIntervalTest, RepeatOfAnInstantActionRunsItOneTimeFewer)
{
    struct Case {
        unsigned int times;
        int calls;
    };
    // Each case pairs a repeat count with the calls expected after one 0.1 s step: times - 1,
    // never below zero.
    for (const Case& c : { Case { 3, 2 }, Case { 1, 0 }, Case { 0, 0 } }) {
        SCOPED_TRACE(c.times);
        auto* listener = new ActionListener();
        CCNode* target = CCNode::create();
        manager->addAction(
            CCRepeat::create(CCCallFunc::create(listener, callfunc_selector(ActionListener::call)), c.times),
            target, false);
        manager->update(0);
        EXPECT_EQ(listener->calls, 0); // the first step only resets the clock
        manager->update(0.1f);
        EXPECT_EQ(listener->calls, c.calls);
        EXPECT_EQ(manager->numberOfRunningActionsInTarget(target), 0u);
        listener->release();
    }

    // A copy or a reverse of such a repeat runs as often as the original.
    for (unsigned int times : { 3u, 1u, 0u }) {
        SCOPED_TRACE(times);
        auto* listener = new ActionListener();
        CCRepeat* original = CCRepeat::create(callOf(listener), times);
        auto* copy = static_cast<CCRepeat*>(original->copy());
        copy->autorelease();
        // The original, its copy and its reverse each run on a fresh target and must make the same
        // number of calls.
        for (CCAction* action : { static_cast<CCAction*>(original), static_cast<CCAction*>(copy),
                 static_cast<CCAction*>(original->reverse()) }) {
            // The count is reset so each action is judged by its own calls.
            listener->calls = 0;
            CCNode* target = CCNode::create();
            manager->addAction(action, target, false);
            manager->update(0);
            manager->update(0.1f);
            EXPECT_EQ(listener->calls, times > 0 ? static_cast<int>(times) - 1 : 0);
        }
        listener->release();
    }
}

TEST_F(ActionIntervalTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle)
{
    ProbeAction* probe = ProbeAction::create(0.5f);
    run(CCRepeatForever::create(probe));
    // The 0.6 s step ends the first 0.5 s cycle and starts a second, which gets 0.1 / 0.5 = 0.2.
    steps({ 0, 0.6f });
    EXPECT_EQ(probe->starts, 2);
    EXPECT_NEAR(probe->updates.back(), 0.2f, 1e-5); // 0.1 s into a 0.5 s cycle
    // A repeat-forever never finishes, so even a 10 s step leaves it running.
    steps({ 10 });
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node()), 1u);
}

TEST_F(ActionIntervalTest, PropertyActionsAtFixedPoints)
{
    CCNode* scaled = CCNode::create();
    scaled->setScale(1.5f);
    // Scaling by 2 from 1.5 ends at 3.
    manager->addAction(CCScaleBy::create(1, 2), scaled, false);
    manager->update(0);
    manager->update(1);
    EXPECT_FLOAT_EQ(scaled->getScaleX(), 3);

    // The reverse scales by 1 / 2, so from 1 it ends at 0.5.
    auto* reversed = static_cast<CCScaleBy*>(CCScaleBy::create(1, 2)->reverse());
    CCNode* unit = CCNode::create();
    manager->addAction(reversed, unit, false);
    manager->update(0);
    manager->update(1);
    EXPECT_FLOAT_EQ(unit->getScaleX(), 0.5f);

    Tinted* faded = Tinted::create();
    CCFadeTo* fade = CCFadeTo::create(1, 0);
    fade->startWithTarget(faded);
    // Halfway from 255 to 0 is 127.5, which comes out as 127.
    fade->update(0.5f);
    EXPECT_EQ(faded->getOpacity(), 127);
    CCFadeIn* fadeIn = CCFadeIn::create(1);
    fadeIn->startWithTarget(faded);
    fadeIn->update(1);
    EXPECT_EQ(faded->getOpacity(), 255);
    // A node without colour and opacity is left alone.
    CCFadeIn::create(1)->startWithTarget(node());
    // This fade-out was never started, so it is updated with no target at all.
    CCFadeOut::create(1)->update(0.5f);

    // Jumps: each arc rises to the height above the straight line.
    CCNode* jumper = CCNode::create();
    // Two jumps of height 20 over 1 s. At 0.25 the first arc is at its top, 20 above the line, and
    // a quarter of the way along, so x = 25. At 0.5 it lands back on the line.
    CCJumpBy* jump = CCJumpBy::create(1, CCPoint(100, 0), 20, 2);
    jump->startWithTarget(jumper);
    jump->update(0.25f);
    EXPECT_FLOAT_EQ(jumper->getPositionY(), 20);
    EXPECT_FLOAT_EQ(jumper->getPositionX(), 25);
    jump->update(0.5f);
    EXPECT_FLOAT_EQ(jumper->getPositionY(), 0);
}

TEST_F(ActionIntervalTest, JumpToJumpsToItsDestinationFromWhereverItStarts)
{
    CCNode* jumper = CCNode::create();
    jumper->setPosition(CCPoint(10, 10));
    // The jump targets (50, 10) from (10, 10), which is 40 to the right.
    CCJumpTo* jump = CCJumpTo::create(1, CCPoint(50, 10), 5, 1);
    for (int round = 0; round < 2; ++round) {
        // The second round starts at (50, 10), where the first ended, and must still end at (50,
        // 10) rather than 40 further on.
        jump->startWithTarget(jumper);
        jump->update(1);
        EXPECT_FLOAT_EQ(jumper->getPositionX(), 50);
        EXPECT_FLOAT_EQ(jumper->getPositionY(), 10);
    }
}

TEST_F(ActionIntervalTest, BlinkHidesTheFirstHalfOfEachSlice)
{
    // Five blinks in 1 s make 0.2 s slices, and the node is hidden in the first half of each.
    run(CCBlink::create(1, 5));
    // At 0.05 s the first slice is in its hidden half.
    steps({ 0, 0.05f });
    EXPECT_FALSE(node()->isVisible());
    // At 0.15 s the first slice is in its visible half.
    steps({ 0.1f });
    EXPECT_TRUE(node()->isVisible());
    // At 0.25 s the second slice hides the node again.
    steps({ 0.1f });
    EXPECT_FALSE(node()->isVisible());
    // The node is hidden by hand before the step that brings the total to 1 s.
    node()->setVisible(false);
    steps({ 0.75f }); // the final step changes nothing
    EXPECT_FALSE(node()->isVisible());
}

TEST_F(ActionIntervalTest, EaseCurvesAtFixedPoints)
{
    struct Case {
        const char* name;
        CCActionInterval* ease;
        ProbeAction* inner;
        float t;
        float expected;
    };
    // Builds a fresh 1 s probe, hands it back through inner, and wraps it in the ease with the
    // given rate.
    auto rated = [](auto create, float rate, ProbeAction*& inner) {
        inner = ProbeAction::create(1);
        return create(inner, rate);
    };
    // Filled while the cases are built. Each case reads its slot after setting it, since the
    // clauses of a braced initialiser are evaluated in order.
    ProbeAction* inners[7];
    // Rate 2 gives 0.5^2 = 0.25 for in and 0.25^(1/2) = 0.5 for out. In-out gives 0.5 × (2 ×
    // 0.25)^2 = 0.125 low and 1 - 0.125 = 0.875 high. The exponential values match 1 - 2^(-10 ×
    // 0.5) = 0.96875 and 2^(10 × (t - 1)) - 0.001, which is 0.03025 at 0.5 and 0.999 at 1.
    const Case cases[] = {
        { "in", rated(CCEaseIn::create, 2, inners[0]), inners[0], 0.5f, 0.25f },
        { "out", rated(CCEaseOut::create, 2, inners[1]), inners[1], 0.25f, 0.5f },
        { "in-out low", rated(CCEaseInOut::create, 2, inners[2]), inners[2], 0.25f, 0.125f },
        { "in-out high", rated(CCEaseInOut::create, 2, inners[3]), inners[3], 0.75f, 0.875f },
        { "exponential out", CCEaseExponentialOut::create(inners[4] = ProbeAction::create(1)), inners[4],
            0.5f, 0.96875f },
        { "exponential in", CCEaseExponentialIn::create(inners[5] = ProbeAction::create(1)), inners[5], 0.5f,
            0.03025f },
        { "exponential in end", CCEaseExponentialIn::create(inners[6] = ProbeAction::create(1)), inners[6],
            1.0f, 0.999f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The eases are updated without a start or a target; the probe records whatever eased
        // fraction reaches it.
        c.ease->update(c.t);
        ASSERT_FALSE(c.inner->updates.empty());
        EXPECT_NEAR(c.inner->updates.back(), c.expected, 1e-6);
    }

    // The reverse of an ease-in by 3 is an ease-in by 1/3 of the reversed move.
    auto* reverse
        = dynamic_cast<CCEaseIn*>(CCEaseIn::create(CCMoveBy::create(1, CCPoint(10, 0)), 3)->reverse());
    // The reverse must again be an ease-in, with rate 1 / 3, wrapping a move-by.
    ASSERT_NE(reverse, nullptr);
    EXPECT_FLOAT_EQ(reverse->getRate(), 1.0f / 3);
    EXPECT_NE(dynamic_cast<CCMoveBy*>(reverse->getInnerAction()), nullptr);
}

TEST_F(ActionIntervalTest, CallFunctionsPassTheirNodeAndReverseToCopies)
{
    auto* listener = new ActionListener();
    int payload = 7;
    run(CCCallFuncN::create(listener, callfuncN_selector(ActionListener::callWithNode)));
    run(CCCallFuncND::create(listener, callfuncND_selector(ActionListener::callWithData), &payload));
    // Both call actions run on the fixture's node in the start step, and the ND form also passes
    // the payload's address through.
    steps({ 0 });
    EXPECT_EQ(listener->nodes, (std::vector<CCNode*> { node(), node() }));
    EXPECT_EQ(listener->data, &payload);

    // Show and hide reverse into each other.
    EXPECT_NE(dynamic_cast<CCHide*>(CCShow::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCShow*>(CCHide::create()->reverse()), nullptr);
    CCCallFunc* call = CCCallFunc::create(listener, callfunc_selector(ActionListener::call));
    // Reversing a call gives a separate action bound to the same listener, so executing it counts
    // a call.
    auto* copy = dynamic_cast<CCCallFunc*>(call->reverse());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, call);
    copy->execute();
    EXPECT_EQ(listener->calls, 1);
    listener->release();
}

} // namespace
