/*
 * Checks that functions pushed by several threads each run once and in their producer's order, and
 * that a drain leaves alone what is queued while it runs.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/FunctionQueue.h"

namespace {

// Several producer threads: every function arrives once, each thread's functions in its own order.
TEST(FunctionQueue, KeepsPerThreadOrderAcrossProducers) {
    engine::FunctionQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            // Captures t and i by value, since the function runs in drain(), after this loop has
            // ended. The vectors need no lock because the producers never touch them.
            for (int i = 0; i < kEach; ++i) queue.push([&seen, t, i] { seen[t].push_back(i); });
        });
    for (auto& p : producers) p.join();
    queue.drain();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(FunctionQueue, FunctionsQueuedWhileDrainingWaitForTheNextDrain) {
    engine::FunctionQueue queue;
    int runs = 0;
    queue.push([&] {
        ++runs;
        queue.push([&] { ++runs; });
    });
    queue.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    EXPECT_EQ(runs, 2);
}

}  // namespace
