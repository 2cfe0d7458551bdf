#pragma once
// The headless world of the tests: an engine on a virtual clock stepped at 1/60 s, a
// temporary persistent folder, a seeded random source and a counting haptics device.
// Tests press widgets and scene positions, step time, and look at the scene.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

class TestWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

    struct Options {
        std::uint64_t seed = 12345;
        std::string dataDir;  // reuse a folder (kept afterwards); empty: a fresh temporary one
        std::string assetsDir;
        bool durableWrites = false;
        std::string version;  // empty: the build's
    };

    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }

    // Advances the clock frame by frame until at least `seconds` have passed.
    void Step(float seconds);
    void StepFrames(int frames);
    double Now() const;  // game time

    // A full press (down and up) in one frame, at the centre of a node.
    void Press(engine::Node* node);
    void Press(engine::Component* c) { Press(c->node()); }
    void PressDown(engine::Node* node);
    void Release(engine::Node* node);
    void PressAt(engine::Vec2 screen);
    void PressWorld(engine::Vec3 world);
    // A drag from one screen position to another over a few frames, then release.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 6);
    void Key(engine::Key key);
    engine::Vec2 ScreenPointOf(const engine::Node* node) const;

    // The first node with this name anywhere in the scene, shown or hidden.
    engine::Node* Find(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        return engine_->FindObjectOfType<T>(includeInactive);
    }

    engine::RecordingAnalytics& analytics() { return *analytics_; }
    engine::RecordingAttribution& attribution() { return *attribution_; }
    int Vibrations() const;
    int LightImpacts() const;

    // Renders the current frame to a PNG (needs a drawing backend).
    bool Screenshot(const std::string& path);

private:
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::RecordingAnalytics> analytics_;
    std::shared_ptr<engine::RecordingAttribution> attribution_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
};
