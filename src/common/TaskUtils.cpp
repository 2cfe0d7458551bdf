/*
 * Watches a background task from a coroutine that checks it once per frame, so the game loop never
 * blocks on it and an exception it ends with is logged.
 */
#include "common/TaskUtils.h"

#include <chrono>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace {

// A hidden host for the waits, created on first use.
class TaskHost : public engine::Component {
public:
    static TaskHost* Get() {
        if (auto* h = engine::Engine::Current().FindObjectOfType<TaskHost>(true)) return h;
        engine::Node* n = engine::Node::Create("TaskUtils");
        n->DontDestroyOnLoad();
        return n->AddComponent<TaskHost>();
    }

    // The pointer is taken by value so that the coroutine's own frame keeps the future alive
    // between frames, after PlayTask has returned.
    static engine::Routine Watch(std::shared_ptr<std::future<void>> task) {
        while (task->wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await engine::NextFrame{};
        try {
            // The future is ready here, so get() does not wait; it rethrows whatever the task
            // threw.
            task->get();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unhandled error in a background task: ") + e.what());
        } catch (...) {
            engine::Log::Error("Unhandled error in a background task");
        }
    }
};

}  // namespace

void TaskUtils::PlayTask(std::future<void> task) {
    // Calling wait_for on a future without shared state is undefined.
    if (!task.valid()) return;
    auto shared = std::make_shared<std::future<void>>(std::move(task));
    TaskHost* host = TaskHost::Get();
    engine::Scheduler::Start(host, TaskHost::Watch(shared));
}
