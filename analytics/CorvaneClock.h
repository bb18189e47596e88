// The analytics library's calendar clock in seconds since 1970. Everything in
// the library that dates a record, ages a file, opens the upload window or
// spaces the settings refresh asks it, so a test can fix the time and move it
// by hand. Safe to call from any thread.
#pragma once

#include <ctime>

namespace CorvaneClock {

std::time_t now();

// From now on now() gives this time until it is fixed again or released.
void fix(std::time_t seconds);
// Back to the system clock.
void release();

} // namespace CorvaneClock
