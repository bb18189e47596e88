// Timers of the main run loop, outside the frame loop: they fire on the main
// thread between display refreshes whether the director runs, is paused (a
// window without the focus) or has stopped its animation, as the platform's
// own timers do. They keep the frame clock's time, so on the fixed-step
// clock they fire on exact refreshes.
#pragma once

#include <cstdint>
#include <functional>

namespace engine2d {

class RunLoopTimer {
public:
    RunLoopTimer() = default;
    // A timer that goes is invalidated first.
    ~RunLoopTimer();
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;

    // Starts the timer afresh: the callback runs `seconds` from now and, when
    // the timer repeats, every `seconds` after that. A repeating timer that
    // fell behind fires once and counts on from then.
    void schedule(double seconds, bool repeats, std::function<void()> callback);
    // The callback does not run again. Safe within the callback.
    void invalidate();
    bool isValid() const { return m_id != 0; }
    // Seconds to the next firing by the frame clock, or a negative number
    // when the timer is not valid.
    double secondsLeft() const;

    // Runs the callbacks of the timers that are due by the frame clock,
    // earliest first. The frame driver calls it on every refresh.
    static void fireDue();

private:
    std::uint64_t m_id = 0;
    double m_fireAt = 0;
    double m_interval = 0;
    bool m_repeats = false;
    std::function<void()> m_callback;
};

} // namespace engine2d
