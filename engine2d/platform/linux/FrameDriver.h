// The frame driver: this system's display link.
//
// The run loop stands in for a 60 Hz display. On every refresh it polls
// events and fires each scheduled display link whose frame interval has come
// round; the director caller's link runs one step of the director's main
// loop. Time comes from the frame clock, which is either real time (the loop
// sleeps until the next refresh) or a fixed-step virtual clock that moves on
// by exactly 1/60 s per refresh and never sleeps, for deterministic tests and
// headless runs. The director reads its time steps from the same clock.
//
// Everything here runs on the main thread, except FrameDriver::quit and the
// signal handlers of FrameDriver::quitOnSignals.
#pragma once

#include <cstdint>
#include <memory>

namespace engine2d {

class CCDirectorCaller;

// The time base of the frame loop.
class FrameClock {
public:
    enum Mode { RealTime, FixedStep };

    static constexpr double kRefreshPeriod = 1.0 / 60.0;

    // Entering the fixed-step mode restarts the virtual time at 0.
    static void setMode(Mode mode);
    static Mode mode();

    // Seconds since an arbitrary origin; false when the clock cannot be read.
    static bool now(double& seconds);

    // Fixed step: moves the virtual time on by one refresh. Real time: nothing.
    static void advance();
};

// Calls its target's doCaller on every frameInterval-th refresh while it is
// scheduled on the run loop.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    explicit DisplayLink(CCDirectorCaller* target);

    // Intervals below 1 count as 1.
    void setFrameInterval(int interval);
    int frameInterval() const { return m_frameInterval; }

    void addToRunLoop();
    // Unschedules the link for good.
    void invalidate();
    bool isScheduled() const { return m_scheduled; }

    // One display refresh; true when the target was called.
    bool refresh();

private:
    CCDirectorCaller* m_target;
    int m_frameInterval = 1;
    int m_refreshesSinceCall = 0;
    bool m_scheduled = false;
};

// The run loop of the main thread.
class FrameDriver {
public:
    // Runs refreshes until quit is asked for, until maxCalls display-link
    // calls have been made (0: no limit) or until no display link is
    // scheduled. Returns the number of display-link calls made.
    static uint64_t run(uint64_t maxCalls);

    // One display refresh: waits for it (or advances the fixed-step clock),
    // polls events, fires the links that are due. Returns the calls made.
    static int refresh();

    // Makes run return after the current refresh. Safe in a signal handler.
    static void quit();

    // From now on SIGINT and SIGTERM end the run loop in order: the current
    // run returns after its refresh, and so does every later one, since the
    // process has been asked to end.
    static void quitOnSignals();

    // Called once per refresh before the links fire; the window layer polls
    // its input and window events here. Null for none.
    using EventPump = void (*)();
    static void setEventPump(EventPump pump);

    static bool hasScheduledLink();

private:
    friend class DisplayLink;
    static void schedule(std::shared_ptr<DisplayLink> link);
    static void unschedule(const DisplayLink* link);
};

// Drives the director from the display link; one shared instance.
class CCDirectorCaller {
public:
    static CCDirectorCaller* sharedDirectorCaller();
    // Destroys the shared instance; a later sharedDirectorCaller makes a new one.
    static void destroy();

    // Replaces the current display link by a new one with the current interval.
    void startMainLoop();
    // interval = trunc(seconds x 60), then a new display link as startMainLoop.
    void setAnimationInterval(double seconds);
    // One step of the director's main loop.
    void doCaller(DisplayLink* link);

    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

    // The link currently scheduled by this object, or null.
    const DisplayLink* displayLink() const { return m_displayLink.get(); }

private:
    CCDirectorCaller() = default;
    ~CCDirectorCaller();
    void invalidateDisplayLink();

    std::shared_ptr<DisplayLink> m_displayLink;
    int m_interval = 1;
};

} // namespace engine2d
