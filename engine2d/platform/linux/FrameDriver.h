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

#include "engine2d/platform/CCDirectorCaller.h"
#include "engine2d/platform/FrameClock.h"

#include <cstdint>
#include <memory>

namespace engine2d {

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
    // polls events, fires the links that are due, then the run-loop timers
    // that are due (RunLoopTimer). Returns the link calls made.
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

} // namespace engine2d
