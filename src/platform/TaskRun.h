#pragma once
// Independent tasks shared out over a few threads, the calling one among them. What a task
// throws is caught on the thread that ran it and handed back by the task's index, so the other
// tasks still run and the calling thread reports each failure itself (the log, and whatever
// the failure leaves undone, are the calling thread's). Where no thread can be started (a
// browser build without them) the calling thread runs every task.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct TaskRun {
    std::vector<std::exception_ptr> failures;  // by task index; null where the task did not throw
    int threadsStarted = 0;                    // besides the calling thread

    bool Failed(std::size_t task) const { return task < failures.size() && failures[task]; }
    // What task `task` threw, as a log line can say it ("" when it did not fail).
    std::string What(std::size_t task) const;
};

// Runs task(0) .. task(count - 1), each once, on up to `threads` threads (at most one a task);
// returns when all have run.
TaskRun RunTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task);

}  // namespace engine
