/*
 * Tests the Linux frame driver: how the director caller turns an animation interval in seconds
 * into a count of refreshes, the display link replaced when the main loop starts again, the
 * fixed-step and real-time clocks, and FrameDriver::run ending after a set count, on a quit from
 * the event pump, or at once without a link. Some tests use the frame-loop fixture; the others
 * drive the shared caller directly and destroy it themselves, so no scheduled link is left for
 * later tests.
 */
#include "engine2d/platform/linux/FrameDriver.h"

#include "tests/engine2d/director/FrameLoopFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace engine2d;
using velorin_test::FrameLoopTest;

TEST(DirectorCaller, IntervalIsSecondsTimesSixtyTruncated)
{
    // Each pair is seconds and the expected refresh count: 0.25 × 60 = 15, 0.05 × 60 = 3, and 1/40
    // × 60 = 1.5 truncates to 1.
    const std::pair<double, int> cases[] = {{1.0 / 60, 1}, {0.25, 15}, {1.0 / 30, 2}, {0.05, 3}, {1.0 / 40, 1}};
    for (const auto& [seconds, interval] : cases) {
        CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(seconds);
        EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), interval) << seconds;
        EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->displayLink()->frameInterval(), interval);
    }
    // Destroying the caller must also take its link off the driver.
    CCDirectorCaller::destroy();
    EXPECT_FALSE(FrameDriver::hasScheduledLink());
}

TEST(DirectorCaller, StartingTheMainLoopReplacesTheLink)
{
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setInterval(4);
    caller->startMainLoop();
    // Held, so that the new link cannot be given the old one's address.
    std::shared_ptr<const DisplayLink> first = caller->displayLink()->shared_from_this();
    caller->startMainLoop();
    EXPECT_NE(caller->displayLink(), first.get());
    // The new link keeps the interval that was set before the restart.
    EXPECT_EQ(caller->displayLink()->frameInterval(), 4);
    CCDirectorCaller::destroy();
    EXPECT_FALSE(FrameDriver::hasScheduledLink());
}

TEST(FixedStepClock, AdvancesExactlyOneSixtiethPerRefresh)
{
    FrameClock::setMode(FrameClock::FixedStep);
    double start = -1;
    ASSERT_TRUE(FrameClock::now(start));
    // Switching to fixed step starts the clock at 0.
    EXPECT_EQ(start, 0.0);
    for (int i = 0; i < 600; ++i)
        FrameDriver::refresh();
    double now = 0;
    FrameClock::now(now);
    // The comparison is exact, not within a tolerance: 600 steps of a sixtieth must land on 10.0.
    EXPECT_EQ(now, 10.0);
    FrameClock::setMode(FrameClock::RealTime);
}

TEST_F(FrameLoopTest, RunStopsAfterTheRequestedNumberOfCalls)
{
    const unsigned int frames = director->getTotalFrames();
    EXPECT_EQ(FrameDriver::run(5), 5u);
    // Each refresh gives one director tick at an interval of 1/60.
    EXPECT_EQ(director->getTotalFrames(), frames + 5);
    double now = 0;
    FrameClock::now(now);
    EXPECT_DOUBLE_EQ(now, 6.0 / 60); // with the fixture's settling tick
}

int g_pumps = 0;

TEST_F(FrameLoopTest, QuitFromTheEventPumpEndsTheRun)
{
    g_pumps = 0;
    FrameDriver::setEventPump([] {
        // The pump runs once per refresh; the third call asks the driver to quit.
        if (++g_pumps == 3)
            FrameDriver::quit();
    });
    // The refresh that asked to quit still fires its link.
    EXPECT_EQ(FrameDriver::run(0), 3u);
    // The quit does not stick: a run after it still goes for its full count.
    FrameDriver::setEventPump(nullptr);
    // A later run starts afresh.
    EXPECT_EQ(FrameDriver::run(2), 2u);
}

TEST_F(FrameLoopTest, RunReturnsAtOnceWithoutADisplayLink)
{
    CCDirectorCaller::destroy();
    // Without a caller there is no display link, so run does not wait for anything.
    EXPECT_EQ(FrameDriver::run(10), 0u);
}

TEST(RealTimeClock, PacesRefreshesAtSixtyAHertz)
{
    FrameClock::setMode(FrameClock::RealTime);
    double start = 0;
    ASSERT_TRUE(FrameClock::now(start));
    for (int i = 0; i < 7; ++i)
        FrameDriver::refresh();
    double end = 0;
    FrameClock::now(end);
    // The first refresh is at once, each later one a sixtieth after the last.
    EXPECT_GE(end - start, 6.0 / 60 - 0.002);
    EXPECT_LT(end - start, 0.5);
}

} // namespace
