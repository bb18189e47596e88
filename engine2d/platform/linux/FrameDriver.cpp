#include "engine2d/platform/linux/FrameDriver.h"

#include "engine2d/platform/RunLoopTimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>
#include <vector>

namespace engine2d {

namespace {

    FrameClock::Mode g_clockMode = FrameClock::RealTime;
    int64_t g_virtualRefreshes = 0;

    std::vector<std::shared_ptr<DisplayLink>> g_links;
    std::atomic<bool> g_quitRequested { false };
    // Set by SIGINT or SIGTERM and never cleared: a run started after the signal
    // must not keep the process alive.
    volatile std::sig_atomic_t g_signalled = 0;
    FrameDriver::EventPump g_eventPump = nullptr;
    bool g_pacing = false;
    double g_nextRefresh = 0;

    // Real time: sleeps until the next refresh is due. A loop that fell more than
    // a refresh behind starts counting afresh instead of racing to catch up.
    void waitForRefresh()
    {
        if (g_clockMode == FrameClock::FixedStep) {
            FrameClock::advance();
            return;
        }
        double now = 0;
        if (!FrameClock::now(now)) {
            return;
        }
        if (!g_pacing || now - g_nextRefresh > FrameClock::kRefreshPeriod) {
            g_pacing = true;
            g_nextRefresh = now;
        } else if (g_nextRefresh > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(g_nextRefresh - now));
        }
        g_nextRefresh += FrameClock::kRefreshPeriod;
    }

} // namespace

void FrameClock::setMode(Mode mode)
{
    g_clockMode = mode;
    g_virtualRefreshes = 0;
    g_pacing = false;
}

FrameClock::Mode FrameClock::mode() { return g_clockMode; }

bool FrameClock::now(double& seconds)
{
    if (g_clockMode == FixedStep) {
        seconds = static_cast<double>(g_virtualRefreshes) / 60.0;
        return true;
    }
    timespec ts {};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
        return false;
    }
    seconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec / 1000) / 1e6;
    return true;
}

void FrameClock::advance()
{
    if (g_clockMode == FixedStep) {
        ++g_virtualRefreshes;
    }
}

DisplayLink::DisplayLink(CCDirectorCaller* target)
    : m_target(target)
{
}

void DisplayLink::setFrameInterval(int interval) { m_frameInterval = std::max(interval, 1); }

void DisplayLink::addToRunLoop()
{
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    m_refreshesSinceCall = 0;
    FrameDriver::schedule(shared_from_this());
}

void DisplayLink::invalidate()
{
    if (!m_scheduled) {
        return;
    }
    m_scheduled = false;
    FrameDriver::unschedule(this);
}

bool DisplayLink::refresh()
{
    if (++m_refreshesSinceCall < m_frameInterval) {
        return false;
    }
    m_refreshesSinceCall = 0;
    // The call may invalidate this link and destroy its target; neither is
    // touched afterwards.
    m_target->doCaller(this);
    return true;
}

uint64_t FrameDriver::run(uint64_t maxCalls)
{
    uint64_t calls = 0;
    while (!g_quitRequested && !g_signalled && hasScheduledLink() && (maxCalls == 0 || calls < maxCalls)) {
        calls += static_cast<uint64_t>(refresh());
    }
    g_quitRequested = false;
    return calls;
}

int FrameDriver::refresh()
{
    waitForRefresh();
    if (g_eventPump) {
        g_eventPump();
    }
    // A link may replace itself (or another) while it fires: walk a copy and
    // skip links invalidated in the meantime; links added now wait for the
    // next refresh.
    std::vector<std::shared_ptr<DisplayLink>> links = g_links;
    int calls = 0;
    for (const std::shared_ptr<DisplayLink>& link : links) {
        if (link->isScheduled() && link->refresh()) {
            ++calls;
        }
    }
    // The run loop's own timers, which no paused director holds back.
    RunLoopTimer::fireDue();
    return calls;
}

void FrameDriver::quit() { g_quitRequested = true; }

void FrameDriver::quitOnSignals()
{
    struct sigaction action { };
    action.sa_handler = [](int) { g_signalled = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void FrameDriver::setEventPump(EventPump pump) { g_eventPump = pump; }

bool FrameDriver::hasScheduledLink() { return !g_links.empty(); }

void FrameDriver::schedule(std::shared_ptr<DisplayLink> link) { g_links.push_back(std::move(link)); }

void FrameDriver::unschedule(const DisplayLink* link)
{
    std::erase_if(g_links, [link](const std::shared_ptr<DisplayLink>& entry) { return entry.get() == link; });
}

} // namespace engine2d
