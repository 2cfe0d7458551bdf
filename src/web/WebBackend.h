#pragma once
// The browser backend: the page's canvas (a Canvas 2D) draws the engine's draw list, the
// browser decodes the SVG pictures, WebAudio sounds the clips, navigator.vibrate buzzes. The
// page script (cattery-page.js) owns the canvas, its letterbox and the events; it calls the
// exported cattery_web_* functions below with pointer positions already in canvas screen
// units. The loop is the browser's animation frame: the page calls Run() once the game is
// booted. A frame whose draw list did not change is not drawn again, and the page draws only
// the regions whose pixels change. An animation-frame request keeps the page and the browser's
// compositor working at the display's rate even when nothing is drawn, so a resting game
// (RestPhase) or a paused one asks for fewer, from a timer (FramePacer decides). Any input or
// page event brings them back.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/DrawList.h"
#include "platform/FramePacer.h"
#include "platform/Haptics.h"

namespace engine {

class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;

    const char* Name() const override { return "web"; }
    bool IsHeadless() const override { return false; }
    void Render(Engine& engine) override;
    std::unique_ptr<AudioDevice> CreateAudioDevice() override;
    std::unique_ptr<HapticsDevice> CreateHapticsDevice() override;

    // Starts the animation-frame loop of `engine`; returns at once (the browser calls back).
    void Run(Engine& engine);
    // Draw the next frame whether or not it changed (resized, pictures or fonts arrived).
    void MarkDirty() {
        dirty_ = true;
        Wake();
    }
    // Frames at the display's rate again, at once (an input, a page event).
    void Wake();
    // No more frames, for good: another tab of the game took the saved folder over.
    void Stop();
    bool resting() const { return resting_; }

    // A named reading of the game for the page's test hook (?test=1): JSON text.
    void SetProbe(const std::string& name, std::function<std::string()> probe);
    // Work the page runs in its idle time, one piece a call; the work says whether more is left.
    void SetIdleWork(std::function<bool()> work) { idleWork_ = std::move(work); }
    bool RunIdleWork() { return idleWork_ && idleWork_(); }
    std::string Probe(const std::string& name) const;

    std::uint64_t framesDrawn() const { return drawn_; }
    std::uint64_t framesSkipped() const { return skipped_; }
    static WebBackend* Current();

private:
    int SpriteId(const Sprite& sprite);
    // One frame: input, update, draw if changed (and not paused); then where the next comes from.
    FramePacer::Next Tick(double timeMs, FramePacer::Source came);
    void StartAnimationFrames();
    void StartResting(double ms);
    static bool OnAnimationFrame(double timeMs, void* self);
    static void OnRestTimer(void* self);

    Engine* engine_ = nullptr;
    DrawList list_;
    std::vector<double> records_;
    std::map<const SpriteAsset*, int> spriteIds_;
    std::vector<Sprite> sprites_;  // keeps the keys of spriteIds_ alive
    std::map<std::string, std::function<std::string()>> probes_;
    std::function<bool()> idleWork_;
    std::uint64_t lastDigest_ = 0;
    bool dirty_ = true;
    bool panelShown_ = false;
    double lastTime_ = -1;
    std::uint64_t drawn_ = 0, skipped_ = 0;
    FramePacer pacer_;
    bool resting_ = false;   // frames from the rest timer (asleep, paused, or calm between the loops' steps)
    long restTimer_ = 0;     // its pending timeout, 0: none
    bool stopped_ = false;
};

}  // namespace engine
