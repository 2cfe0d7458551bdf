#pragma once
// The engine: owns the scene, the clock and every subsystem, and runs one frame at a time.
//
// Frame order: clock advance; Start of new components; fixed steps (50 Hz, game time);
// input routing; Start of components made by input; Update; routines; tweens and delayed
// calls; LateUpdate (layout, widget looks); end-of-frame destruction.
//
// One engine is current at a time (Engine::Current()); the static fronts (Time, Random,
// Prefs, Resources, Tweens, ...) act on it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/ServiceLocator.h"
#include "platform/Time.h"

namespace engine {

class TweenManager;
class Scheduler;
class Input;
class ResourceRegistry;
class PrefStore;
class SaveStatus;
class RandomSource;
class AudioDevice;
class HapticsDevice;
class Backend;
class Camera;

// A game nobody touches costs little, and its life goes on: every endless loop (the cats'
// breathing and fidgets, the hint's pulse, the claim buttons') keeps going for as long as the
// game can be seen. Awake: for `calmAfter` seconds after the last input everything runs on
// every frame. Calm: loops step `calmRate` times a second, all on the same frames
// (Engine::ambientStep), so a backend draws only those frames, and only what changed in them.
// Asleep: only while the game cannot be seen (a minimised or hidden window, a background tab,
// Engine::SetVisible): loops play to the end of their cycle (at the same rate) and rest.
// The next input, or the game seen again, wakes everything at once. Real time, so a paused
// game clock does not hold it.
enum class RestPhase { Awake, Calm, Asleep };
struct RestSettings {
    bool enabled = true;
    float calmAfter = 3;
    int calmRate = 20;
};

struct EngineConfig {
    std::string persistentDir;  // empty: the user's per-app folder
    std::string assetsDir;      // empty: found next to the executable or in the source tree
    std::uint64_t seed = 0;     // 0: seeded from the system clock
    std::string version;        // empty: the build's version
    bool durableWrites = true;  // fsync before each atomic rename
    std::string pictureCacheDir;  // rasterised pictures kept between runs; empty: none kept
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of `realDt` seconds.
    void Frame(float realDt);

    Node& root() { return *root_; }
    const EngineConfig& config() const { return config_; }
    Clock& clock() { return clock_; }
    TweenManager& tweens() { return *tweens_; }
    Scheduler& scheduler() { return *scheduler_; }
    Input& input() { return *input_; }
    ResourceRegistry& resources() { return *resources_; }
    PrefStore& prefs() { return *prefs_; }
    // Whether the saves of the persistent folder reach the disk (see SaveStatus).
    SaveStatus& saveStatus() { return *saveStatus_; }
    RandomSource& random() { return *random_; }
    AudioDevice& audioDevice() { return *audio_; }
    HapticsDevice& haptics() { return *haptics_; }
    Backend& backend() { return *backend_; }
    ServiceLocator& services() { return services_; }
    Camera* mainCamera();

    // Adopts a backend and the devices it offers (null audio/haptics: silent, counting).
    void SetBackend(std::unique_ptr<Backend> backend);
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);
    void SetHapticsDevice(std::unique_ptr<HapticsDevice> device);

    // The app goes to the background (minimised, hidden, a full-screen ad) or comes back: the
    // game clock stands still meanwhile and the sound device holds every voice.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quit_; }
    int targetFrameRate = -1;
    RestSettings rest;
    RestPhase restPhase() const { return restPhase_; }
    // Calm or asleep: true on the frames where loops advance; awake: every frame.
    bool ambientStep() const { return ambientStep_; }
    // Calm or asleep: real seconds from now to the frame of the loops' next step; awake: 0.
    double secondsToAmbientStep() const;
    AmbientPace ambientPace() const { return {.defer = !ambientStep_, .hold = restPhase_ == RestPhase::Asleep}; }
    // Counts as input: the next frame is awake (a backend calls it when the window comes back).
    void Wake() { wakeAsked_ = true; }
    // Whether the game can be seen (the backend says: a window minimised or hidden, a page in a
    // background tab cannot). Unseen, the game falls asleep; seen again, it wakes.
    void SetVisible(bool visible);
    bool visible() const { return visible_; }
    bool networkReachable = true;
    bool focused = true;
    const std::string& version() const { return config_.version; }

    // Scene queries.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return root_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return root_->GetComponentsInChildren<T>(includeInactive);
    }
    std::size_t LiveNodeCount() const;
    std::size_t UpdatingComponentCount() const;

    // Used by nodes.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Node* n);
    void OnComponentDisabled(Component* c);
    void Bury(std::unique_ptr<Component> c) { graveyard_.push_back(std::move(c)); }

private:
    void RunStarts();
    void DestroyPending();
    void DestroyNow(Node* n);
    void Compact(std::vector<Component*>& list);

    EngineConfig config_;
    Clock clock_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ResourceRegistry> resources_;
    std::unique_ptr<SaveStatus> saveStatus_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<HapticsDevice> haptics_;
    std::unique_ptr<Backend> backend_;
    Ref<Camera> camera_;
    ServiceLocator services_;

    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    std::vector<Ref<Component>> starts_;
    std::vector<Ref<Node>> destroyQueue_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    void UpdateRest();

    bool holes_ = false;
    RestPhase restPhase_ = RestPhase::Awake;
    bool ambientStep_ = true;
    bool wakeAsked_ = false;
    bool visible_ = true;
    double lastActivity_ = 0;        // real time of the last input
    long long lastAmbientSlot_ = -1;  // calm: which ambient step the clock is in
    bool paused_ = false;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
