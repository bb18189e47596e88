#include "tests/support/Frames.h"

#include "engine2d/platform/MainThreadQueue.h"

#include <chrono>
#include <thread>

namespace velorin_test {

// Checks done() before each frame, drains the main-thread queue, then sleeps 5 ms so worker
// threads get time to run.
bool runFramesUntil(const std::function<bool()>& done, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The deadline is checked only after done() fails, so a condition that holds at the last
        // moment still counts.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine2d::MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void runFramesFor(double seconds)
{
    runFramesUntil([] { return false; }, seconds);
}

} // namespace velorin_test
