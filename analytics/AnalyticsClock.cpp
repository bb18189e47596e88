/*
 * Readings of calendar time and monotonic time, which a test can pin to one shared moment. The
 * moment is held in an atomic double, and NaN means it is not pinned. While a moment is pinned,
 * now and mediaTime both return it, so the two clocks agree. advance moves the moment only while
 * it is pinned, and release returns both readings to the system clocks. startOfDay and localText
 * first truncate a moment to whole seconds, then convert it to local midnight or to text.
 */
#include "analytics/AnalyticsClock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// NaN while the system's clocks answer. The crash handler reads it from
// any thread.
std::atomic<double> g_fixed { NAN };

} // namespace

namespace AnalyticsClock {

double now()
{
    double fixed = g_fixed.load();
    if (!std::isnan(fixed)) {
        return fixed;
    }
    using namespace std::chrono;
    // duration<double> keeps the fraction of a second, so a reading 1.5 s after the epoch comes
    // out as 1.5 rather than 1.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double mediaTime()
{
    double fixed = g_fixed.load();
    if (!std::isnan(fixed)) {
        return fixed;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void setFixed(double secondsSince1970) { g_fixed.store(secondsSince1970); }

void advance(double seconds)
{
    double fixed = g_fixed.load();
    // When no moment is pinned, advance does nothing; the system clocks are never shifted.
    if (!std::isnan(fixed)) {
        g_fixed.store(fixed + seconds);
    }
}

void release() { g_fixed.store(NAN); }

double startOfDay(double secondsSince1970)
{
    // std::floor before the cast sends a moment before 1970 such as -0.5 to -1, the second that
    // holds it, where a plain cast would give 0.
    std::time_t moment = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local {};
    localtime_r(&moment, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Let the system decide whether summer time holds at midnight.
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

const char* localText(double secondsSince1970, char (&out)[32])
{
    std::time_t moment = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local {};
    localtime_r(&moment, &local);
    // strftime returns 0 when the text does not fit in the 32 bytes; the buffer is then emptied,
    // so the caller never reads undefined contents.
    if (std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        out[0] = '\0';
    }
    return out;
}

} // namespace AnalyticsClock
