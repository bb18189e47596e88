/*
 * Closing schedules the timer only while the gate is open, and the time left never drops below
 * zero.
 */
#include "sdk/ads/TMRequestGate.h"

#include <algorithm>

void TMRequestGate::close()
{
    if (isOpen()) {
        m_openTimer.schedule(kClosedSeconds, false, nullptr);
    }
}

double TMRequestGate::secondsLeft() const
{
    return isOpen() ? 0.0 : std::max(m_openTimer.secondsLeft(), 0.0);
}
