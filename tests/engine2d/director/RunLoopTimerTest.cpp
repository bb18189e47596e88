// The run loop's timers, driven by the frame driver on the fixed-step clock:
// they keep their time while the director is paused or stopped, fire in the
// order of their times, and stop, start again or go from inside a callback.
#include "engine2d/platform/RunLoopTimer.h"

#include "tests/engine2d/director/FrameLoopFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine2d;
using velorin_test::FrameLoopTest;

class RunLoopTimerTest : public FrameLoopTest {
protected:
    // Refreshes for the given seconds of the fixed clock.
    void runFor(double seconds) { refresh(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(RunLoopTimerTest, TimersKeepTheirTimeWhateverTheDirectorDoes)
{
    struct Case {
        const char* what;
        std::function<void(CCDirector*)> set;
    };
    const Case cases[] = {
        { "running", [](CCDirector*) {} },
        { "paused (no focus)", [](CCDirector* d) { d->pause(); } },
        { "stopped (background)", [](CCDirector* d) { d->stopAnimation(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(director);
        int fired = 0;
        RunLoopTimer timer;
        timer.schedule(1.0, true, [&] { ++fired; });
        const std::size_t steps = probe->steps.size();
        runFor(0.9);
        EXPECT_EQ(fired, 0);
        runFor(0.2);
        EXPECT_EQ(fired, 1);
        runFor(2.0);
        EXPECT_EQ(fired, 3) << "every second";
        timer.invalidate();
        runFor(2.0);
        EXPECT_EQ(fired, 3) << "invalidated";
        if (director->isPaused()) {
            EXPECT_EQ(probe->steps.size(), steps) << "the director's scheduler stood still";
        }
        director->resume();
        director->startAnimation();
    }
}

TEST_F(RunLoopTimerTest, DueTimersFireEarliestFirstAndOnceIfOneShot)
{
    std::vector<std::string> fired;
    RunLoopTimer late;
    RunLoopTimer early;
    RunLoopTimer again;
    late.schedule(0.5, false, [&] { fired.push_back("late"); });
    early.schedule(0.25, false, [&] { fired.push_back("early"); });
    again.schedule(0.25, false, [&] { fired.push_back("again"); });
    // A timer started afresh forgets its first time.
    again.schedule(1.0, false, [&] { fired.push_back("again"); });
    runFor(2.0);
    EXPECT_EQ(fired, (std::vector<std::string> { "early", "late", "again" }));
    EXPECT_FALSE(early.isValid());
    EXPECT_LT(early.secondsLeft(), 0.0);
}

TEST_F(RunLoopTimerTest, ACallbackMayStopRestartOrDestroyTimers)
{
    int fired = 0;
    auto doomed = std::make_unique<RunLoopTimer>();
    RunLoopTimer killer;
    RunLoopTimer self;
    doomed->schedule(0.5, false, [&] { fired += 100; });
    killer.schedule(0.4, false, [&] { doomed.reset(); });
    self.schedule(0.45, true, [&] {
        ++fired;
        self.schedule(0.5, false, [&] { fired += 10; });
    });
    // All three fall due in one pass: the earliest destroys the latest
    // before its turn.
    for (int i = 0; i < 36; ++i) {
        FrameClock::advance();
    }
    RunLoopTimer::fireDue();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(fired, 1) << "the destroyed timer never fired; the repeating one once";
    runFor(0.55);
    EXPECT_EQ(fired, 11) << "started again as a one-shot from its own callback";
    runFor(1.0);
    EXPECT_EQ(fired, 11);
}

TEST_F(RunLoopTimerTest, ARepeatingTimerThatFellBehindFiresOnceAndCountsOn)
{
    int fired = 0;
    RunLoopTimer timer;
    timer.schedule(0.1, true, [&] { ++fired; });
    // Time jumps on without refreshes (a run loop held up).
    for (int i = 0; i < 60; ++i) {
        FrameClock::advance();
    }
    RunLoopTimer::fireDue();
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(timer.secondsLeft(), 0.1, 1e-9);
}

} // namespace
