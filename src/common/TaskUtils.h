#pragma once
// Fire-and-forget waiting on an asynchronous task: the caller goes on at once; a task that
// fails has its error written to the log on the main thread, and nothing else happens.

#include <future>

class TaskUtils {
public:
    static void PlayTask(std::future<void> task);
};
