/*
 * Runs coroutines in slots, each tied to the life of a host object. StartOn takes over the
 * coroutine frame, runs it to its first wait and files the slot; Tick then resumes the slots whose
 * wait is over, by game or real time. Stopping only sets a done flag, and the sweep at the end of
 * a tick drops finished slots, whose destructor frees the frame.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

// The error is logged and swallowed, so it does not reach the tick. The coroutine then goes on to
// its final suspend, where Resume sees it as done.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

std::suspend_always Routine::promise_type::Wait(double seconds, bool real) {
    waitSeconds = seconds;
    waitReal = real;
    const Clock& c = Engine::Current().clock();
    // Must come from the clock that Tick compares with: a wait of 1 begun at 2.0 ends on the first
    // tick at 3.0 or later.
    waitFrom = real ? c.realtime : c.time;
    return {};
}

namespace detail {
struct RoutineSlot {
    std::coroutine_handle<Routine::promise_type> handle;
    const Object* hostKey = nullptr;
    std::weak_ptr<ObjectLife> host;
    bool done = false;

    ~RoutineSlot() {
        if (handle) handle.destroy();
    }
    bool HostGone() const {
        auto l = host.lock();
        return !l || !l->alive;
    }
};
}  // namespace detail

using detail::RoutineSlot;

bool RoutineHandle::IsRunning() const {
    auto s = slot_.lock();
    return s && !s->done;
}

void RoutineHandle::Stop() {
    // Only a flag, because a routine may stop itself and a running frame must not be destroyed.
    if (auto s = slot_.lock()) s->done = true;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

RoutineHandle Scheduler::Start(const Object* host, Routine routine) {
    return Engine::Current().scheduler().StartOn(host, std::move(routine));
}

void Scheduler::StopAll(const Object* host) { Engine::Current().scheduler().StopAllOn(host); }

RoutineHandle Scheduler::StartOn(const Object* host, Routine routine) {
    auto slot = std::make_shared<RoutineSlot>();
    slot->handle = routine.Release();
    slot->hostKey = host;
    if (host) slot->host = host->Life();
    // With no host the body never runs, and the frame is freed with this slot.
    if (!slot->handle || !host) {
        slot->done = true;
        return RoutineHandle(slot);
    }
    Resume(slot);  // runs up to the first wait
    if (!slot->done) {
        // A routine started by another one during a tick is parked in added_, so slots_ does not
        // grow while Tick walks it.
        if (ticking_) {
            added_.push_back(slot);
        } else {
            slots_.push_back(slot);
        }
    }
    return RoutineHandle(slot);
}

void Scheduler::Resume(const std::shared_ptr<RoutineSlot>& slot) {
    auto& p = slot->handle.promise();
    p.started = true;
    slot->handle.resume();
    if (slot->handle.done()) slot->done = true;
}

void Scheduler::StopAllOn(const Object* host) {
    for (auto& s : slots_) {
        if (s->hostKey == host) s->done = true;
    }
    for (auto& s : added_) {
        if (s->hostKey == host) s->done = true;
    }
}

void Scheduler::OnHostDisabled(const Component* host) { StopAllOn(host); }

void Scheduler::Tick(double gameNow, double realNow) {
    ticking_ = true;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        auto slot = slots_[i];
        if (slot->done) continue;
        if (slot->HostGone()) {
            slot->done = true;
            continue;
        }
        auto& p = slot->handle.promise();
        // NextFrame waits 0 seconds, so the test against waitFrom is what stops a second resume at
        // the same clock reading.
        double now = p.waitReal ? realNow : gameNow;
        // A routine resumes on the first frame after its wait began that is at or past its end.
        if (now <= p.waitFrom || now + 1e-6 < p.waitFrom + p.waitSeconds) continue;
        Resume(slot);
    }
    ticking_ = false;
    std::erase_if(slots_, [](const auto& s) { return s->done; });
    for (auto& a : added_) {
        if (!a->done) slots_.push_back(std::move(a));
    }
    added_.clear();
}

int Scheduler::RunningCount() const {
    int n = 0;
    for (const auto& s : slots_) n += s->done ? 0 : 1;
    for (const auto& s : added_) n += s->done ? 0 : 1;
    return n;
}

}  // namespace engine
