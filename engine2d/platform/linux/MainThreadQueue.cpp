/*
 * Queues tasks from any thread under one mutex and runs them when drain is called; drainsHere
 * compares the calling thread with the one that drained last.
 */
#include "engine2d/platform/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine2d {

namespace {
    std::mutex g_queueMutex;
    std::vector<std::function<void()>> g_tasks;
    std::atomic<std::thread::id> g_drainingThread;
} // namespace

void MainThreadQueue::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_tasks.push_back(std::move(task));
}

void MainThreadQueue::drain()
{
    g_drainingThread = std::this_thread::get_id();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        // The batch runs outside the lock, so a task may post again; what it posts waits for the
        // next drain.
        batch.swap(g_tasks);
    }
    for (auto& task : batch) {
        task();
    }
}

bool MainThreadQueue::drainsHere() { return g_drainingThread.load() == std::this_thread::get_id(); }

size_t MainThreadQueue::pending()
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    return g_tasks.size();
}

} // namespace engine2d
