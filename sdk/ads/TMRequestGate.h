// A gate that holds requests back for a while: closing it starts a fixed
// time on a timer of the run loop (which goes on while the window lacks the
// focus), after which it opens by itself. Closing it again while that time
// runs changes nothing. The ad library keeps one for the fixed ads and one
// for the event reports.
#pragma once

#include "engine2d/platform/RunLoopTimer.h"

class TMRequestGate {
public:
    static constexpr double kClosedSeconds = 5.0;

    bool isOpen() const { return !m_openTimer.isValid(); }
    // Closes the gate for kClosedSeconds unless it is closed already.
    void close();
    // Opens the gate and forgets its time.
    void setShouldRequest() { m_openTimer.invalidate(); }
    // Seconds until the gate opens by itself; 0 while it is open.
    double secondsLeft() const;

private:
    // Runs while the gate is closed; it opens the gate by running out.
    engine2d::RunLoopTimer m_openTimer;
};
