/*
 * A clock the whole library reads: system time, unless fix set a time, which holds until release.
 * The values are atomics, so any thread may read them.
 */
#include "analytics/CorvaneClock.h"

#include <atomic>

namespace {

std::atomic<bool> g_fixed { false };
std::atomic<std::time_t> g_fixedTime { 0 };

} // namespace

namespace CorvaneClock {

std::time_t now() { return g_fixed ? g_fixedTime.load() : std::time(nullptr); }

void fix(std::time_t seconds)
{
    g_fixedTime = seconds;
    g_fixed = true;
}

void release() { g_fixed = false; }

} // namespace CorvaneClock
