#pragma once
// The window backend: an SDL2 window, resizable and HiDPI aware, showing the portrait
// canvas letterboxed at any size. Mouse and touch become canvas screen units; minimising or
// hiding the window pauses the engine and lets the game rest unseen, as a phone app going to the
// background (a click on another window only takes the focus away); closing quits it. The frame
// is kept in a texture and only the regions whose pixels change are drawn again into it; a frame
// that changes no pixel is not presented, so a still window, or a calm board, costs little.
// F1 shows the debug panel; F11 or Alt+Enter turns fullscreen on and off. The window is never
// smaller than kMinWidth x kMinHeight points, where the cages and buttons are still comfortable
// to press.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "render/PixelImage.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class SceneRenderer;
class MixerAudioOpener;
struct CanvasViewport;

struct WindowOptions {
    int width = 540;   // window size in screen points
    int height = 960;
    bool vsync = true;
    bool sound = true;
    std::string title = "Cattery";
    // The desktop entry's id (its file name without ".desktop"), the X11 class and the
    // Wayland app id of the window, so the desktop ties the window to its entry and icon.
    std::string appId;
    PixelImage icon;  // the window's own icon; empty: the desktop's default
    bool checkDrawing = false;  // see WindowBackend::drawingCheck
};

class WindowBackend : public Backend {
public:
    // The window, or null (with one log line) when no window can be opened.
    static constexpr int kMinWidth = 360, kMinHeight = 640;  // points
    static constexpr std::size_t kBoxLineLength = 64;     // characters

    static std::unique_ptr<WindowBackend> Open(const WindowOptions& options);
    // A message box of its own (no window needed), for a start that cannot go on. Its text is
    // wrapped (a desktop's box is as wide as its longest line).
    static void ShowError(const std::string& title, const std::string& text);
    // `text` in lines of at most `width` characters, broken between words, a longer word (a
    // path) after a '/' where it can be; its own line breaks kept.
    static std::string WrapLines(const std::string& text, std::size_t width);
    ~WindowBackend() override;

    const char* Name() const override { return "window"; }
    bool IsHeadless() const override { return false; }
    void PumpEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;
    std::unique_ptr<AudioDevice> CreateAudioDevice() override;
    std::unique_ptr<HapticsDevice> CreateHapticsDevice() override;

    // Sleeps until the next frame is due (at `fps`, 60 when not positive) and returns the
    // real seconds since the previous call.
    float WaitNextFrame(int fps);
    // Starts the frame pacing afresh from now, without waiting: the next frame is due a
    // period from now (after the boot, so that the first frame goes up at once).
    void RestartFramePacing();

    // Window events as the desktop sends them, posted to the event queue so that the next
    // PumpEvents handles them as it handles real ones.
    enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored, Hidden, Shown };
    void Post(WindowEvent e);
    // A left-button press or release at a window point (the pointer moves there first), and
    // a key, posted the same way.
    void PostPointer(float x, float y, bool down);
    void PostMouseMove(float x, float y);  // no button held: a hover
    void PostWheel(int steps);             // at the mouse, away from the player when positive
    void PostKey(Key key, bool down, bool alt = false);
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's size in points.
    void Size(int& width, int& height) const;
    void Resize(int width, int height);

    std::uint64_t framesPresented() const { return presented_; }
    std::uint64_t framesSkipped() const { return skipped_; }
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return rendererName_; }
    SceneRenderer* sceneRenderer() { return scene_.get(); }
    // Seconds spent working (everything but the wait for the next frame), since opening.
    double busySeconds() const { return busySeconds_; }

    // The frame kept between presents, as last drawn (the window shows it, with the bands
    // and the debug panel around and over it).
    PixelImage KeptFrame();
    // With the check on (WindowOptions::checkDrawing, `--check-drawing`), every frame is also
    // drawn whole, by a renderer of its own into a texture of its own, and compared with the
    // frame drawn in regions, pixel for pixel: a developer's check of the region drawing on
    // this machine's renderer (it draws everything twice).
    struct DrawingCheck {
        std::uint64_t frames = 0;           // frames compared
        std::uint64_t differingFrames = 0;  // of them, those with a pixel that differs
        std::uint64_t differingPixels = 0;  // in all
        double drawnShare = 0;              // the share of the frame's pixels drawn, summed
    };
    const DrawingCheck& drawingCheck() const { return check_; }

private:
    WindowBackend() = default;
    CanvasViewport Viewport() const;
    void HandleEvent(Engine& engine, const SDL_Event& ev);
    void UpdatePause(Engine& engine);
    // Draws the scene into the kept frame (whole, or only where it changed); false when no
    // pixel changed.
    bool DrawScene(bool whole);
    // The kept frame on the window, its background and bars reaching the window's edges, then
    // the debug panel over it.
    void ShowFrame(bool withPanel);
    void DrawPanel();
    void CheckFrame(Engine& engine);
    bool ReadTexture(SDL_Texture* texture, PixelImage& out);
    // A tall window's band above the canvas (columns l..r, rows 0..t): the main camera's
    // picture for it, when it has one.
    void DrawAboveCanvas(int l, int r, int t);
    void PointerPixels(float windowX, float windowY, float& sx, float& sy) const;
    // The sound device opens on a thread of its own while the window and its renderer are
    // made; the thread is joined before SDL's video is shut down.
    void FinishSound();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    SDL_Texture* frame_ = nullptr;  // the frame kept between presents
    int frameW_ = 0, frameH_ = 0;
    bool frameUsable_ = false;      // drawn into frame_ (else straight into the window)
    WindowOptions options_;
    bool vsync_ = false;
    std::string rendererName_;
    double busySeconds_ = 0;
    bool imgui_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool pausedByWindow_ = false;  // the engine is paused because the window left the screen
    bool dirty_ = true;  // force the next frame to be drawn (resize, expose)
    bool panelWasVisible_ = false;
    bool pressOnPanel_ = false;  // the mouse press under way began on the debug panel
    Vec2 mouse_{};               // the mouse's last place, window points
    std::int64_t touchFinger_ = -1;  // the finger that acts as the pointer
    std::uint64_t lastDigest_ = 0;
    std::uint64_t presented_ = 0, skipped_ = 0;
    std::uint64_t lastTick_ = 0, nextDue_ = 0;
    std::unique_ptr<MixerAudioOpener> sound_;
    DrawingCheck check_;
    std::unique_ptr<SceneRenderer> checkScene_;  // draws every frame whole, for the check
    SDL_Texture* checkFrame_ = nullptr;
    PixelImage checkA_, checkB_;
};

}  // namespace engine
