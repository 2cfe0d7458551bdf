#pragma once
// The outside services of the current engine (ads, analytics, attribution, ...), by their
// interface type. Each has a desktop simulator and a recording test double; whoever boots
// the engine picks one.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class ServiceLocator {
public:
    template <class T>
    void Set(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
    }
    template <class T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    void Clear() { services_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
