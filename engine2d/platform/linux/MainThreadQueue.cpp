#include "engine2d/platform/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace engine2d {

namespace {
    std::mutex g_queueMutex;
    std::vector<std::function<void()>> g_tasks;
} // namespace

void MainThreadQueue::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_tasks.push_back(std::move(task));
}

void MainThreadQueue::drain()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        batch.swap(g_tasks);
    }
    for (auto& task : batch) {
        task();
    }
}

size_t MainThreadQueue::pending()
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    return g_tasks.size();
}

} // namespace engine2d
