#include "common/Brindle/CoroutineRunner.h"

#include "common/SingletonStatics.h"

namespace Brindle {

engine::Ref<CoroutineRunner> CoroutineRunner::instance;

namespace {
// A fresh run of the app starts without a runner.
const bool kRegistered = (SingletonStatics::Register([] { CoroutineRunner::instance = {}; }), true);
}  // namespace

CoroutineRunner* CoroutineRunner::Instance() {
    // A hidden runner would stop its routines at once, so only an active one is reused.
    if (CoroutineRunner* r = instance.Get(); r && r->IsActive()) return r;
    instance = engine::Engine::Current().FindObjectOfType<CoroutineRunner>();
    if (!instance) {
        engine::Node* n = engine::Node::Create(kNodeName);
        n->DontDestroyOnLoad();
        instance = n->AddComponent<CoroutineRunner>();
    }
    return instance.Get();
}

engine::RoutineHandle CoroutineRunner::Run(engine::Routine routine) {
    return engine::Scheduler::Start(Instance(), std::move(routine));
}

void CoroutineRunner::Awake() {
    if (!instance) instance = this;
}

}  // namespace Brindle
