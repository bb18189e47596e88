/*
 * Posts tasks to the static MainThreadQueue from a worker thread and from inside running tasks.
 * The tests check that nothing runs until drain, that drain runs tasks in post order, and that a
 * task posted mid-drain waits for the next drain.
 */
#include "engine2d/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using engine2d::MainThreadQueue;

TEST(MainThreadQueue, RunsPostsFromOtherThreadsInOrderOnDrain)
{
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            MainThreadQueue::post([&seen, i] { seen.push_back(i); });
        }
    });
    // Joining first makes every post finish before pending is counted.
    worker.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(MainThreadQueue::pending(), 3u);
    MainThreadQueue::drain();
    EXPECT_EQ(seen, (std::vector<int> { 0, 1, 2 }));
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForNextDrain)
{
    int runs = 0;
    MainThreadQueue::post([&] {
        ++runs;
        MainThreadQueue::post([&] { ++runs; });
    });
    MainThreadQueue::drain();
    EXPECT_EQ(runs, 1);
    MainThreadQueue::drain();
    EXPECT_EQ(runs, 2);
}
