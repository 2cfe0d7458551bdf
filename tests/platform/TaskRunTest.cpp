// Tasks shared out over threads: each runs once whatever the count of threads, and what one
// throws, on any thread, comes back to the caller by its index instead of ending the process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/TaskRun.h"

using namespace engine;

TEST(RunTasks, EachTaskRunsOnceAndEachFailureComesBackByItsIndex) {
    struct Case {
        std::size_t count;
        int threads;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{5, 1}, Case{5, 0}, Case{40, 3}, Case{3, 16}}) {
        SCOPED_TRACE(testing::Message() << c.count << " tasks on " << c.threads << " threads");
        std::vector<std::atomic<int>> runs(c.count);
        const TaskRun run = RunTasks(c.count, c.threads, [&](std::size_t i) {
            ++runs[i];
            if (i % 4 == 1) throw std::runtime_error("task " + std::to_string(i) + " failed");
            if (i % 4 == 2) throw 7;  // not even an exception
        });
        ASSERT_EQ(run.failures.size(), c.count);
        EXPECT_LE(run.threadsStarted, std::max(0, std::min(c.threads, static_cast<int>(c.count)) - 1));
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(runs[i], 1) << "task " << i;
            EXPECT_EQ(run.Failed(i), i % 4 == 1 || i % 4 == 2) << "task " << i;
            const std::string want = i % 4 == 1 ? "task " + std::to_string(i) + " failed"
                                     : i % 4 == 2 ? "an error that is no exception"
                                                  : "";
            EXPECT_EQ(run.What(i), want);
        }
        EXPECT_FALSE(run.Failed(c.count)) << "past the end";
    }
}

// Two tasks held until both run at once, so one of them is surely on a thread of the run's
// own: its exception comes back too, and the process goes on.
TEST(RunTasks, AFailureOnAHelperThreadComesBackToTheCaller) {
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
    std::set<std::thread::id> threads;
    const TaskRun run = RunTasks(2, 2, [&](std::size_t i) {
        std::unique_lock lock(m);
        ++running;
        threads.insert(std::this_thread::get_id());
        cv.notify_all();
        // Bounded: where no thread could be started, the lone caller must not wait forever.
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return running == 2; });
        throw std::runtime_error(i == 0 ? "first" : "second");
    });
    ASSERT_EQ(run.threadsStarted, 1) << "this machine can start a thread";
    EXPECT_EQ(threads.size(), 2u) << "the two tasks ran on two threads";
    EXPECT_EQ(run.What(0), "first");
    EXPECT_EQ(run.What(1), "second");
}
