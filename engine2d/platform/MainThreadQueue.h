// Work posted from worker threads (network transfers, loaders) to run on the
// main thread. The director drains the queue once per frame, so every
// completion reaches game code inside a frame, never concurrently with it.
#pragma once

#include <functional>

namespace engine2d {

class MainThreadQueue {
public:
    // Safe to call from any thread.
    static void post(std::function<void()> task);

    // Runs everything posted so far, in order of posting. Tasks posted while
    // draining wait for the next call. Main thread only.
    static void drain();

    // Whether the calling thread is the one that drains the queue: work that
    // waits for a posted task must not run there, or it waits forever.
    static bool drainsHere();

    // Number of tasks waiting; for tests.
    static size_t pending();
};

} // namespace engine2d
