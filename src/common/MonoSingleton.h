#pragma once
// Base of the game's single-instance services. `Instance()` finds the service in the scene,
// or creates a temporary one; a second object of a service class removes itself; `Init()`
// runs once per service class. A subclass that extends the creation step overrides Awake()
// and calls MonoSingleton<T>::Awake() from it.

#include <string>

#include "common/SingletonStatics.h"
#include "common/TypeName.h"
#include "platform/Platform.h"

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* existing = s_.instance.Get()) return existing;
        s_.instance = engine::Engine::Current().FindObjectOfType<T>();
        if (!s_.instance) {
            engine::Log::Warning("No instance of " + TypeName<T>() + ", a temporary one is created.");
            s_.isTemporaryInstance = true;
            engine::Node* n = engine::Node::Create("Temp Instance of " + TypeName<T>());
            s_.instance = n->AddComponent<T>();
            if (!s_.instance) engine::Log::Error("Problem during the creation of " + TypeName<T>());
        }
        T* inst = s_.instance.Get();
        if (inst && !s_.isInitialized) {
            s_.isInitialized = true;
            inst->Init();
        }
        return inst;
    }

    static bool isTemporaryInstance() { return s_.isTemporaryInstance; }
    static bool HasInstance() { return s_.instance.Get() != nullptr; }

    virtual void Init() {}

    // The creation step.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!s_.instance) {
            s_.instance = self;
        } else if (s_.instance.Get() != self) {
            engine::Log::Error("Another instance of " + DemangledName(typeid(*this)) +
                               " is already exist! Destroying self...");
            node()->RemoveComponent(this);
            return;
        }
        if (!s_.isInitialized) {
            s_.isInitialized = true;
            s_.instance->Init();
        }
    }

    void OnApplicationQuit() override { s_.instance = engine::Ref<T>(); }

    // True when this object removed itself as a duplicate during its creation step.
    bool IsDuplicate() const { return s_.instance.Get() != static_cast<const T*>(this); }

private:
    struct Statics {
        engine::Ref<T> instance;
        bool isTemporaryInstance = false;
        bool isInitialized = false;
        Statics() {
            SingletonStatics::Register([this] { *this = Statics(false); });
        }
        explicit Statics(bool) {}
    };
    static inline Statics s_;
};
