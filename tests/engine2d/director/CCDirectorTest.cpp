/*
 * Tests the director's frame loop through the FrameLoopTest fixture. refresh(n) fires the display
 * link n times, each fire advancing the fake clock by one 1/60 s step, and returns how many ticks
 * reached the director. probe records the time step of every update and can run onUpdate inside
 * one. The tests cover time steps, pausing, interval changes, stopping and ending, per-frame
 * autorelease draining, work posted to the main thread, and coordinate conversion.
 */
#include "engine2d/CCDirector.h"

#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "tests/engine2d/director/FrameLoopFixture.h"
#include "tests/support/LiveObject.h"

#include <gtest/gtest.h>

namespace {

using namespace engine2d;
using velorin_test::FrameLoopTest;
using velorin_test::LiveObject;

// One step of the default 60 Hz interval.
constexpr float kStep = 1.0f / 60;

TEST_F(FrameLoopTest, TimeStepIsTheClockTimeBetweenTicks)
{
    EXPECT_EQ(refresh(3), 3);
    ASSERT_EQ(probe->steps.size(), 3u);
    for (float dt : probe->steps) {
        EXPECT_FLOAT_EQ(dt, kStep);
    }

    // A two-second stall without a pause comes through as one large step.
    for (int i = 0; i < 120; ++i) {
        FrameClock::advance();
    }
    refresh();
    // 120 steps of 1/60 s are 2 s, plus the step of the refresh itself.
    EXPECT_NEAR(probe->steps.back(), 2.0f + kStep, 1e-4);
}

TEST_F(FrameLoopTest, PausedDirectorTicksFourTimesASecondWithoutAdvancingTime)
{
    refresh();
    const unsigned int frames = director->getTotalFrames();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(director->getAnimationInterval(), 0.25);
    // A 0.25 s interval on a 60 Hz link means the caller acts on every 15th fire, four ticks a
    // second.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 15);

    EXPECT_EQ(refresh(60), 4);
    EXPECT_EQ(director->getTotalFrames(), frames + 4);
    // Paused ticks count as frames, but the probe gets no update.
    EXPECT_EQ(probe->steps.size(), 1u);

    director->resume();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 1);
    refresh(2);
    // The first step after the pause is 0, whatever the pause lasted.
    EXPECT_EQ(probe->steps, (std::vector<float> { kStep, 0.0f, kStep }));
}

TEST_F(FrameLoopTest, PauseAndResumeTwiceKeepTheIntervalBeforeThePause)
{
    director->setAnimationInterval(1.0 / 30);
    director->pause();
    director->pause();
    director->resume();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 30);
    // The second pause does not overwrite the saved 1/30 s with the paused interval; 1/30 s is
    // every 2nd fire.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 2);
    director->resume();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 30);
}

TEST_F(FrameLoopTest, IntervalSetWhileStoppedWaitsForTheNextStart)
{
    director->stopAnimation();
    director->setAnimationInterval(1.0 / 30);
    // While stopped, the new interval is stored, but the caller keeps acting on every fire.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 1);
    // Stopped: the link still fires but ticks are ignored.
    EXPECT_EQ(refresh(2), 2);
    EXPECT_TRUE(probe->steps.empty());

    director->startAnimation();
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 2);
    // Starting applies it: 6 fires at every 2nd give 3 ticks.
    EXPECT_EQ(refresh(6), 3);
    EXPECT_EQ(probe->steps.size(), 3u);
}

TEST_F(FrameLoopTest, ObjectsAutoreleasedInAFrameAreFreedAfterIt)
{
    LiveObject* kept = nullptr;
    probe->onUpdate = [&] {
        (new LiveObject())->autorelease();
        kept = new LiveObject();
        kept->autorelease();
        kept->retain();
        // The one from before the frame, the anonymous one, and kept.
        EXPECT_EQ(LiveObject::alive(), 3);
        // Clearing itself makes it run in one frame only.
        probe->onUpdate = nullptr;
    };
    (new LiveObject())->autorelease();
    refresh();
    ASSERT_NE(kept, nullptr);
    // After the frame both unretained objects are freed; kept survives on its own retain.
    EXPECT_EQ(LiveObject::alive(), 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}

TEST_F(FrameLoopTest, WorkPostedFromOtherThreadsRunsBeforeTheSchedulerPass)
{
    bool ran = false;
    MainThreadQueue::post([&] { ran = true; });
    // The check inside the update shows the posted work ran earlier in the same tick.
    probe->onUpdate = [&] { EXPECT_TRUE(ran); };
    refresh();
    EXPECT_TRUE(ran);
    EXPECT_EQ(probe->steps.size(), 1u);
}

TEST_F(FrameLoopTest, EndPurgesOnTheNextTickAndLaterTicksAreIgnored)
{
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        probe, nullptr, "event_come_to_foreground", nullptr);
    refresh();
    const unsigned int frames = director->getTotalFrames();
    director->end();
    refresh(3);
    // After end, the next tick purges without drawing a frame and later ticks do nothing; the
    // probe gets no update.
    EXPECT_EQ(director->getTotalFrames(), frames);
    EXPECT_EQ(probe->steps.size(), 1u);
    // The purge also dropped the probe's notification registration.
    EXPECT_FALSE(
        CCNotificationCenter::sharedNotificationCenter()->observerExisted(probe, "event_come_to_foreground"));

    // The director can be started again.
    director->startAnimation();
    refresh();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(FrameLoopTest, ConvertToGLFlipsTheVerticalAxis)
{
    const CCPoint point = director->convertToGL(CCPoint(10, 30));
    EXPECT_FLOAT_EQ(point.x, 10);
    // y is measured from the other edge of the window: height minus 30, with x unchanged.
    EXPECT_FLOAT_EQ(point.y, director->getWinSize().height - 30);
}

} // namespace
