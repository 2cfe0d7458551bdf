#pragma once
// Routines: functions that wait on the engine clock, run by the scheduler on the main thread.
//
//   Routine IdleHint() {                 // a member function of a component
//       while (true) {
//           co_await WaitForSeconds{1};  // game time; WaitForSecondsRealtime counts real time
//           ...
//       }
//   }
//   Scheduler::Start(this, IdleHint());
//
// A routine runs at once up to its first co_await. It is hosted by a scene object: it stops
// for good when its host is destroyed, and, when the host is a component, also when that
// component's node is hidden. Write routines as member functions or free functions taking
// their arguments by value; a lambda's captures would not outlive the lambda.

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "platform/Object.h"

namespace engine {

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        double waitSeconds = 0;  // how long the current wait lasts
        double waitFrom = -1;     // clock reading when it began (set by the scheduler)
        bool waitReal = false;
        bool started = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w) { return Wait(w.seconds, false); }
        std::suspend_always await_transform(WaitForSecondsRealtime w) { return Wait(w.seconds, true); }
        std::suspend_always await_transform(NextFrame) { return Wait(0, false); }
        std::suspend_always Wait(double seconds, bool real);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    std::coroutine_handle<promise_type> Release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> h_;
};

namespace detail {
struct RoutineSlot;
}

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineSlot> s) : slot_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<detail::RoutineSlot> slot_;
};

class Component;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Static front on the current engine.
    static RoutineHandle Start(const Object* host, Routine routine);
    static void StopAll(const Object* host);

    RoutineHandle StartOn(const Object* host, Routine routine);
    void StopAllOn(const Object* host);
    // Called when a component is hidden: its routines end, as in the engines we mirror.
    void OnHostDisabled(const Component* host);
    void Tick(double gameNow, double realNow);
    int RunningCount() const;

private:
    void Resume(const std::shared_ptr<detail::RoutineSlot>& slot);
    std::vector<std::shared_ptr<detail::RoutineSlot>> slots_;
    std::vector<std::shared_ptr<detail::RoutineSlot>> added_;
    bool ticking_ = false;
};

}  // namespace engine
