#include "platform/TaskRun.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {

std::string TaskRun::What(std::size_t task) const {
    if (!Failed(task)) return "";
    try {
        std::rethrow_exception(failures[task]);
    } catch (const std::exception& e) {
        return *e.what() ? e.what() : "an error without a message";
    } catch (...) {
        return "an error that is no exception";
    }
}

TaskRun RunTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task) {
    TaskRun run;
    run.failures.resize(count);
    std::atomic<std::size_t> next{0};
    // Keeps only the exception itself: building a message here could throw in turn.
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                task(i);
            } catch (...) {
                run.failures[i] = std::current_exception();
            }
        }
    };
    const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(threads, 1)), std::max<std::size_t>(count, 1));
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(wanted - 1);
        for (std::size_t k = 1; k < wanted; ++k) {
            helpers.emplace_back(work);
            ++run.threadsStarted;
        }
    } catch (const std::exception&) {
        // No more threads (or no room to note them): the ones started and this one do the rest.
    }
    work();
    for (std::thread& t : helpers) t.join();
    return run;
}

}  // namespace engine
