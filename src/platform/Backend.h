#pragma once
// A backend connects the engine to a window (or to nothing): it turns OS events into engine
// input, draws the scene and offers the sound and haptics devices. The game cannot tell
// backends apart. The loop belongs to the backend's owner (the app, a test, a browser
// callback): each iteration calls PumpEvents, Engine::Frame and Render.

#include <memory>
#include <string>

namespace engine {

class Engine;
class AudioDevice;
class HapticsDevice;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;
    // Reads pending OS events into the engine (input, focus, quit).
    virtual void PumpEvents(Engine&) {}
    // Draws the current scene (a backend may skip a frame that would look the same).
    virtual void Render(Engine&) {}
    // Renders the current scene and writes it as a PNG file.
    virtual bool SaveScreenshot(Engine&, const std::string& /*path*/) { return false; }
    virtual std::unique_ptr<AudioDevice> CreateAudioDevice() { return nullptr; }
    virtual std::unique_ptr<HapticsDevice> CreateHapticsDevice() { return nullptr; }
};

// No output at all: the fastest backend, for rule tests.
class NullBackend : public Backend {
public:
    const char* Name() const override { return "null"; }
    bool IsHeadless() const override { return true; }
};

}  // namespace engine
