#pragma once
// The simpler single-instance base: lookup includes hidden objects, nothing is created and
// duplicates are left alone. No game class derives from it.

#include "common/SingletonStatics.h"
#include "platform/Platform.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (!s_.instance) {
            s_.instance = engine::Engine::Current().FindObjectOfType<T>(false);
            if (!s_.instance) s_.instance = FindObjectOfTypeInScene();
        }
        return s_.instance.Get();
    }
    static bool HasInstance() { return s_.instance.Get() != nullptr; }

    void Awake() override {
        if (!s_.instance) s_.instance = static_cast<T*>(this);
    }
    void OnDestroy() override { Destroy(); }
    void Destroy() {
        if (s_.instance.Get() == static_cast<T*>(this)) s_.instance = engine::Ref<T>();
    }

private:
    // Walks the root objects in order, each with its whole subtree, hidden ones included.
    static T* FindObjectOfTypeInScene() {
        engine::Node& root = engine::Engine::Current().root();
        for (const auto& top : root.children()) {
            if (T* t = top->GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }
    struct Statics {
        engine::Ref<T> instance;
        Statics() {
            SingletonStatics::Register([this] { instance = engine::Ref<T>(); });
        }
    };
    static inline Statics s_;
};
