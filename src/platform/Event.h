#pragma once
// A list of listeners, invoked in the order they were added. Listeners may add or remove
// listeners while the event runs; those changes apply from the next invocation.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) { Mutable().push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.reset(); }
    // As RemoveAllListeners, but keeps the list's storage when no invocation holds it, for
    // events of records that are reused.
    void ClearListeners() {
        if (listeners_ && listeners_.use_count() == 1) {
            listeners_->clear();
        } else {
            listeners_.reset();
        }
    }
    std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        if (!listeners_) return;
        auto snapshot = listeners_;  // keeps this list alive even if a listener clears the event
        for (const auto& fn : *snapshot) fn(args...);
    }

private:
    std::vector<Listener>& Mutable() {
        if (!listeners_) {
            listeners_ = std::make_shared<std::vector<Listener>>();
        } else if (listeners_.use_count() > 1) {
            listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);  // copy on write
        }
        return *listeners_;
    }
    std::shared_ptr<std::vector<Listener>> listeners_;
};

}  // namespace engine
