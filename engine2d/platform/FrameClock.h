// The time base of the frame loop and of the director's time steps: real time,
// or a fixed-step virtual clock that moves on by exactly one refresh each time
// the frame loop advances it and never sleeps, for deterministic tests and
// headless runs. Main thread only.
#pragma once

namespace engine2d {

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

} // namespace engine2d
