// The analytics library's clock: the calendar time its records carry and the
// monotonic time it measures absences with. Tests fix both to a chosen
// moment and move them on by hand, so sessions, gaps and days come out the
// same on every run.
#pragma once

namespace AnalyticsClock {

// Seconds since 1970.
double now();
// Seconds on a clock that never jumps back (the system's steady clock), or
// the fixed moment while one is set.
double mediaTime();

// From now on both readings answer this moment (seconds since 1970) until
// it is moved or released.
void setFixed(double secondsSince1970);
void advance(double seconds);
// Back to the system's clocks.
void release();

// Seconds since 1970 of the local midnight that starts the day holding the
// moment.
double startOfDay(double secondsSince1970);
// "yyyy-MM-dd HH:mm:ss" in local time.
const char* localText(double secondsSince1970, char (&out)[32]);

} // namespace AnalyticsClock
