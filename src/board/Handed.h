#pragma once
// An interface handed to a component by whoever made it (the move engine to a cage, the
// board's screen to the engine). When the object behind it is a scene object, it reads as
// none once that object is destroyed, so a component never calls into a dead one.

#include <memory>

#include "platform/Platform.h"

template <class T>
class Handed {
public:
    Handed() = default;
    Handed(T* p) { Set(p); }  // NOLINT: implicit on purpose, like a pointer

    void Set(T* p) {
        ptr_ = p;
        auto* obj = dynamic_cast<const engine::Object*>(p);
        sceneObject_ = obj != nullptr;
        life_ = obj ? std::weak_ptr<engine::ObjectLife>(obj->Life()) : std::weak_ptr<engine::ObjectLife>();
    }
    T* Get() const {
        if (!ptr_) return nullptr;
        if (sceneObject_) {
            auto life = life_.lock();
            if (!life || !life->alive) return nullptr;
        }
        return ptr_;
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<engine::ObjectLife> life_;
    bool sceneObject_ = false;
};
