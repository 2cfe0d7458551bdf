/*
 * Runs the scene: builds the services and the root node, moves the clocks and calls the components
 * in a fixed order. Frame sets the clocks, then runs pending Starts, fixed steps, input, updates,
 * routines, tweens and late updates, and destroys queued nodes last. Components can come and go
 * during these passes, so the lists are walked by index, a removed entry turns null until the end
 * of the frame, and the queues hold Ref handles checked before use. The static fronts at the end
 * act on the engine g_current points to.
 */
#include "platform/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/SaveStatus.h"
#include "platform/Tween.h"

#ifndef CATTERY_VERSION
#define CATTERY_VERSION "0.0.0"
#endif

namespace engine {
namespace {

// Each engine remembers the one current before it in previous_ and puts it back when destroyed, so
// engines should end in the reverse order of their creation.
Engine* g_current = nullptr;
// True while the destructor takes the tree down: UnregisterComponent then returns at once, since
// the update lists will not be walked again.
bool g_shuttingDown = false;

// CATTERY_ASSETS first (tests, packagers); then beside the executable: an installed one in
// <prefix>/games finds <prefix>/share/games/cattery, wherever the prefix was unpacked, and a
// build folder finds the checkout's assets a level or two up (no build path is compiled in,
// so the same commit builds the same game in any folder).
std::string FindAssetsDir() {
    namespace fs = std::filesystem;
    // The calls that take ec report errors through it and do not throw; if the link cannot be
    // read, the search ends at the relative "assets".
    std::error_code ec;
    if (const char* env = std::getenv("CATTERY_ASSETS"); env && *env) return env;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (fs::path p : {dir.parent_path() / "share/games/cattery", dir / "assets", dir.parent_path() / "assets",
                           dir.parent_path().parent_path() / "assets"}) {
            // A folder counts only if it holds NewLevels, so an unrelated assets folder is passed
            // over. For /src/build/bin/game the last three tries are /src/build/bin/assets,
            // /src/build/assets and /src/assets.
            if (fs::is_directory(p / "NewLevels", ec)) return p.string();
        }
    }
    return "assets";
}

template <class Fn>
void ForEachAwakeComponent(Node& n, Fn&& fn) {
    // Indexes and a size read anew each time, because fn runs component code that may add
    // components or children and so invalidate iterators.
    for (std::size_t i = 0; i < n.components().size(); ++i) {
        Component* c = n.components()[i].get();
        if (c->IsAwake()) fn(c);
    }
    for (std::size_t i = 0; i < n.ChildCount(); ++i) ForEachAwakeComponent(*n.GetChild(i), fn);
}

// Children go first, so a parent's OnDestroy runs after those of its descendants. A component that
// was never awake gets no call.
void CallOnDestroy(Node& n) {
    for (std::size_t i = 0; i < n.ChildCount(); ++i) CallOnDestroy(*n.GetChild(i));
    for (std::size_t i = 0; i < n.components().size(); ++i) {
        Component* c = n.components()[i].get();
        if (c->IsAwake()) c->OnDestroy();
    }
}

std::size_t CountNodes(const Node& n) {
    std::size_t total = 1;
    for (const auto& c : n.children()) total += CountNodes(*c);
    return total;
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = g_current;
    g_current = this;
    // Made before the folder lookup, which reports a missing folder to it.
    saveStatus_ = std::make_unique<SaveStatus>();
    if (config_.persistentDir.empty()) {
        std::string problem;
        config_.persistentDir = Files::DefaultPersistentDir(&problem);
        if (config_.persistentDir.empty()) {
            Log::Error("No folder for the saved game: " + problem);
            saveStatus_->Failed("the data folder", "there is no home folder");
        }
    }
    Files::CreateDirectories(config_.persistentDir);
    // Writes killed midway leave their temporary files; ours are cleared at the next start.
    if (int removed = Files::RemoveLeftoverTemporaries(config_.persistentDir); removed > 0) {
        Log::Info("Removed " + std::to_string(removed) + " temporary file(s) left by interrupted saves in " +
                  config_.persistentDir);
    }
    if (config_.assetsDir.empty()) config_.assetsDir = FindAssetsDir();
    if (config_.version.empty()) config_.version = CATTERY_VERSION;
    // Zero asks for a random seed: one draw fills the upper 32 bits, a second the lower. The
    // result is kept in config_, so the seed in use can be read back.
    if (config_.seed == 0) config_.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    Files::SetDurableWrites(config_.durableWrites);

    tweens_ = std::make_unique<TweenManager>();
    scheduler_ = std::make_unique<Scheduler>();
    input_ = std::make_unique<Input>();
    resources_ = std::make_unique<ResourceRegistry>(config_.assetsDir);
    prefs_ = std::make_unique<PrefStore>(Files::Join(config_.persistentDir, "prefs.json"));
    random_ = std::make_unique<RandomSource>(config_.seed);
    // The base class is the silent device, so audio_ is never null and callers need no check.
    audio_ = std::make_unique<AudioDevice>();
    haptics_ = std::make_unique<RecordingHaptics>();
    backend_ = std::make_unique<NullBackend>();

    root_ = std::make_unique<Node>("Scene");
    root_->inScene_ = true;
    root_->RefreshActivity();
    Node* cam = Node::Create("Main Camera", root_.get());
    cam->SetLocalPosition({0, 0, -10});
    cam->DontDestroyOnLoad();
    camera_ = cam->AddComponent<Camera>();
}

Engine::~Engine() {
    // Code run by the teardown may use the static fronts and must reach this engine, even if
    // another one is current.
    g_current = this;
    g_shuttingDown = true;
    root_.reset();
    graveyard_.clear();
    g_shuttingDown = false;
    services_.Clear();
    backend_.reset();
    g_current = previous_;
}

// Needs a living engine; code that may run without one asks HasCurrent first, as AudioSource::Stop
// does.
Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

Camera* Engine::mainCamera() {
    // The remembered camera answers while it is alive, main and active; otherwise the tree is
    // searched and the first main camera found is remembered.
    if (Camera* c = camera_.Get(); c && c->isMain && c->IsActive()) return c;
    for (Camera* c : root_->GetComponentsInChildren<Camera>()) {
        if (c->isMain) {
            camera_ = c;
            return c;
        }
    }
    return nullptr;
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    SetAudioDevice(backend_->CreateAudioDevice());
    SetHapticsDevice(backend_->CreateHapticsDevice());
}

void Engine::SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    audio_ = device ? std::move(device) : std::make_unique<AudioDevice>();
    // SetPaused tells only the device present at that moment, so one that arrives in the
    // background is told here.
    if (paused_) audio_->Pause(true);
}

void Engine::SetHapticsDevice(std::unique_ptr<HapticsDevice> device) {
    haptics_ = device ? std::move(device) : std::make_unique<RecordingHaptics>();
}

void Engine::RegisterComponent(Component* c) {
    if (c->wantsUpdate_) updates_.push_back(c);
    if (c->wantsFixedUpdate_) fixedUpdates_.push_back(c);
    if (c->wantsLateUpdate_) lateUpdates_.push_back(c);
}

void Engine::UnregisterComponent(Component* c) {
    if (g_shuttingDown || !c->awoken_) return;
    auto drop = [&](std::vector<Component*>& list, bool wanted) {
        if (!wanted) return;
        auto it = std::find(list.begin(), list.end(), c);
        // Erasing would shift the list under a running pass: with a, b, c and b at index 1
        // removing a, c would move to index 1 and the pass would go on at 2, skipping it.
        if (it != list.end()) {
            *it = nullptr;
            holes_ = true;
        }
    };
    drop(updates_, c->wantsUpdate_);
    drop(fixedUpdates_, c->wantsFixedUpdate_);
    drop(lateUpdates_, c->wantsLateUpdate_);
    c->awoken_ = false;
}

void Engine::QueueStart(Component* c) { starts_.emplace_back(c); }

void Engine::QueueDestroy(Node* n) {
    // The root goes only with the engine itself.
    if (n == root_.get()) return;
    destroyQueue_.emplace_back(n);
}

void Engine::OnComponentDisabled(Component* c) { scheduler_->OnHostDisabled(c); }

void Engine::RunStarts() {
    while (!starts_.empty()) {
        std::vector<Ref<Component>> batch;
        // Start may create components and queue more starts. They go into the emptied list and run
        // in the next round, so the queue is empty on return.
        batch.swap(starts_);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c || c->started_ || !c->enabledState_) continue;
            // Set before the call, so a second entry for the same component does not start it
            // again.
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::Frame(float realDt) {
    Engine* saved = g_current;
    g_current = this;
    // Written as a negation so that NaN becomes zero as well as negative steps.
    if (!(realDt > 0)) realDt = 0;
    // In the background the game's clock stands still, as an app's does on a phone: tweens,
    // routines and flights hold; real time (and what counts it) goes on.
    float dt = paused_ ? 0.f : std::min(realDt, clock_.maximumDeltaTime) * clock_.timeScale;
    // Only game time is capped and scaled. With a maximumDeltaTime of 0.1 and a timeScale of 2, a
    // frame of 0.5 s moves time by 0.2 and realtime by 0.5.
    clock_.unscaledDeltaTime = realDt;
    clock_.deltaTime = dt;
    clock_.realtime += realDt;
    clock_.time += dt;
    ++clock_.frameCount;
    // Comes before input is dispatched, because events still in the queue count as activity.
    UpdateRest();

    RunStarts();

    clock_.fixedAccumulator += dt;
    // Whole steps are taken and the rest is carried over: with a step of 0.02, a dt of 0.05 gives
    // two steps and leaves 0.01. The small margin keeps rounding from putting off a step that is
    // due.
    while (clock_.fixedAccumulator + 1e-7 >= clock_.fixedDeltaTime) {
        clock_.fixedAccumulator -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        // Makes Time::deltaTime() return the fixed step inside FixedUpdate.
        clock_.inFixedStep = true;
        for (std::size_t i = 0; i < fixedUpdates_.size(); ++i) {
            Component* c = fixedUpdates_[i];
            if (c && c->enabledState_ && c->started_) c->FixedUpdate();
        }
        clock_.inFixedStep = false;
    }

    input_->Dispatch(*root_);
    // Components made by fixed steps or input handlers start here, in time for this frame's
    // Update.
    RunStarts();

    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Component* c = updates_[i];
        if (c && c->enabledState_ && c->started_) c->Update();
    }
    scheduler_->Tick(clock_.time, clock_.realtime);
    tweens_->Tick(clock_.time, clock_.realtime, ambientPace());
    for (std::size_t i = 0; i < lateUpdates_.size(); ++i) {
        Component* c = lateUpdates_[i];
        if (c && c->enabledState_) c->LateUpdate();
    }

    DestroyPending();
    graveyard_.clear();
    // Compacting waits until the passes are over and the destruction above has left its holes.
    if (holes_) {
        Compact(updates_);
        Compact(fixedUpdates_);
        Compact(lateUpdates_);
        holes_ = false;
    }
    g_current = saved;
}

void Engine::UpdateRest() {
    // Each of these restarts the quiet time; with rest switched off it restarts every frame.
    if (wakeAsked_ || input_->HasQueuedEvents() || input_->pointerHeld() || !rest.enabled) lastActivity_ = clock_.realtime;
    wakeAsked_ = false;
    const double quiet = clock_.realtime - lastActivity_;
    // A hidden window sleeps at once, without waiting for calmAfter. With a calmAfter of 5 and the
    // last activity at 10, a visible one is calm from 15 on.
    restPhase_ = !visible_ && rest.enabled ? RestPhase::Asleep : quiet >= rest.calmAfter ? RestPhase::Calm : RestPhase::Awake;
    if (restPhase_ != RestPhase::Awake) {
        // Real time is cut into calmRate slots a second, and only the first frame in a slot is an
        // ambient step. At a rate of 10, frames at 3.21 and 3.27 share slot 32, so the second is
        // no step; 3.31 opens slot 33.
        const auto slot = static_cast<long long>(std::floor(clock_.realtime * std::max(rest.calmRate, 1)));
        ambientStep_ = slot != lastAmbientSlot_;
        lastAmbientSlot_ = slot;
    } else {
        ambientStep_ = true;
        // No slot has this number, so the first frame at rest is a step.
        lastAmbientSlot_ = -1;
    }
}

void Engine::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) Wake();  // the player is back: the board comes alive at once
}

double Engine::secondsToAmbientStep() const {
    if (restPhase_ == RestPhase::Awake) return 0;
    const double rate = std::max(rest.calmRate, 1);
    // The start of the next slot minus now: at a rate of 10 and a realtime of 3.27, 33 / 10 - 3.27
    // = 0.03 s.
    return (std::floor(clock_.realtime * rate) + 1) / rate - clock_.realtime;
}

void Engine::Compact(std::vector<Component*>& list) { std::erase(list, nullptr); }

void Engine::DestroyPending() {
    // OnDestroy may queue further nodes; they go in the same call.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Node>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            if (Node* n = r.Get()) DestroyNow(n);
        }
    }
}

void Engine::DestroyNow(Node* n) {
    // Hiding comes first, so components are disabled, then told of their destruction, while the
    // node still hangs in the tree.
    n->pendingDestroyHidden_ = true;
    n->RefreshActivity();  // OnDisable for the whole subtree
    CallOnDestroy(*n);
    Node* parent = n->parent();
    if (!parent) return;  // a detached root is owned elsewhere
    // The node leaves its parent before it is deleted, and the parent is notified only once it is
    // gone.
    std::unique_ptr<Node> owned = n->DetachFromParent();
    owned.reset();
    Node::NotifyChildrenChangedOf(parent);
}

void Engine::SetPaused(bool paused) {
    // Components hear only of real changes, not of a repeated state.
    if (paused == paused_) return;
    paused_ = paused;
    audio_->Pause(paused);  // the music and every effect hold, and go on at the return
    ForEachAwakeComponent(*root_, [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (quit_) return;
    // Set before the callbacks, so a component that calls Quit again returns at the test above.
    // Frame does not read the flag; ending the loop is up to its owner.
    quit_ = true;
    ForEachAwakeComponent(*root_, [](Component* c) { c->OnApplicationQuit(); });
}

std::size_t Engine::LiveNodeCount() const { return CountNodes(*root_); }
std::size_t Engine::UpdatingComponentCount() const {
    // Entries nulled since the last compacting are not counted.
    return std::count_if(updates_.begin(), updates_.end(), [](Component* c) { return c != nullptr; });
}

// ---- static fronts

float Time::deltaTime() {
    const Clock& c = Engine::Current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
double Time::time() { return Engine::Current().clock().time; }
double Time::realtimeSinceStartup() { return Engine::Current().clock().realtime; }
float Time::timeScale() { return Engine::Current().clock().timeScale; }
// Negative scales become zero, which holds game time while real time goes on.
void Time::SetTimeScale(float scale) { Engine::Current().clock().timeScale = std::max(0.f, scale); }
float Time::fixedDeltaTime() { return Engine::Current().clock().fixedDeltaTime; }
std::uint64_t Time::frameCount() { return Engine::Current().clock().frameCount; }

int Application::targetFrameRate() { return Engine::Current().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
const std::string& Application::version() { return Engine::Current().version(); }
bool Application::IsNetworkReachable() { return Engine::Current().networkReachable; }
void Application::SetNetworkReachable(bool reachable) { Engine::Current().networkReachable = reachable; }
std::string Application::persistentDataPath() { return Engine::Current().config().persistentDir; }
std::string Application::dataPath() { return Engine::Current().config().assetsDir; }
bool Application::isFocused() { return Engine::Current().focused; }
bool Application::isPaused() { return Engine::Current().paused(); }
void Application::Quit() { Engine::Current().Quit(); }

void Haptics::Vibrate() { Engine::Current().haptics().Vibrate(); }
void Haptics::LightImpact() { Engine::Current().haptics().LightImpact(); }

}  // namespace engine
