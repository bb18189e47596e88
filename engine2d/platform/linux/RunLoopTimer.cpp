#include "engine2d/platform/RunLoopTimer.h"

#include "engine2d/platform/FrameClock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine2d {

namespace {

    // The valid timers; each with the id of its current schedule, so that a
    // timer made again at the address of one that went is not taken for it.
    // Never destroyed: a static object may hold a timer until the very end.
    std::vector<RunLoopTimer*>& validTimers()
    {
        static auto* timers = new std::vector<RunLoopTimer*>();
        return *timers;
    }
    std::uint64_t g_lastId = 0;

    double clockNow()
    {
        double now = 0;
        return FrameClock::now(now) ? now : 0;
    }

} // namespace

RunLoopTimer::~RunLoopTimer() { invalidate(); }

void RunLoopTimer::schedule(double seconds, bool repeats, std::function<void()> callback)
{
    invalidate();
    m_interval = std::max(seconds, 0.0);
    m_repeats = repeats;
    m_callback = std::move(callback);
    m_fireAt = clockNow() + m_interval;
    m_id = ++g_lastId;
    validTimers().push_back(this);
}

void RunLoopTimer::invalidate()
{
    if (m_id == 0) {
        return;
    }
    m_id = 0;
    std::erase(validTimers(), this);
}

double RunLoopTimer::secondsLeft() const { return isValid() ? m_fireAt - clockNow() : -1; }

void RunLoopTimer::fireDue()
{
    double now = 0;
    if (!FrameClock::now(now)) {
        return;
    }
    struct Due {
        RunLoopTimer* timer;
        std::uint64_t id;
        double at;
    };
    std::vector<RunLoopTimer*>& timers = validTimers();
    std::vector<Due> due;
    for (RunLoopTimer* timer : timers) {
        if (timer->m_fireAt <= now) {
            due.push_back({ timer, timer->m_id, timer->m_fireAt });
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& entry : due) {
        // An earlier callback may have stopped, rescheduled or destroyed it.
        const bool same = std::find(timers.begin(), timers.end(), entry.timer) != timers.end()
            && entry.timer->m_id == entry.id;
        if (!same) {
            continue;
        }
        RunLoopTimer* timer = entry.timer;
        if (timer->m_repeats && timer->m_interval > 0) {
            timer->m_fireAt += timer->m_interval;
            if (timer->m_fireAt <= now) {
                timer->m_fireAt = now + timer->m_interval;
            }
        } else if (timer->m_repeats) {
            timer->m_fireAt = now + FrameClock::kRefreshPeriod;
        } else {
            timer->invalidate();
        }
        // The callback may destroy the timer: it runs from a copy and the
        // timer is not touched afterwards.
        const std::function<void()> callback = timer->m_callback;
        if (callback) {
            callback();
        }
    }
}

} // namespace engine2d
