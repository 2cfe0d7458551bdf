/*
 * Runs the game's SDL window: it opens the window, renderer and ImGui, turns SDL events into
 * engine input, draws the scene with the debug panel over it, and paces the frames. Events update
 * the focus and minimized flags, which pause the engine, and mark the picture dirty when the
 * window changes. Rendering collects the scene's draw list and presents a new frame if its digest
 * changed, the picture is dirty or the panel is or was showing. Pointer positions and drawing both
 * go through a viewport computed from the current output size, so they agree after a resize.
 */
#include "platform/render/WindowBackend.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/DebugPanel.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/render/DebugPanelView.h"
#include "platform/DeferredAudioDevice.h"
#include "platform/render/MixerAudioDevice.h"
#include "platform/render/MixerAudioOpener.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RumbleHaptics.h"
#include "platform/render/SceneRenderer.h"

namespace engine {
namespace {

// Keys without a case of their own become Key::Other instead of being dropped, so the engine still
// hears of them.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android back
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F12: return Key::F12;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        default: return Key::Other;
    }
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Open(const WindowOptions& options) {
    // SDL reads this hint when a texture is created, so it is set before there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // we read real touches ourselves
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<WindowBackend> b(new WindowBackend());
    b->options_ = options;
    // The lower limits have the canvas' own 9:16 shape, one twelfth of 1080 x 1920, so a requested
    // size of 0 x 0 opens a 90 x 160 window.
    int w = std::clamp(options.width, 90, 8192), h = std::clamp(options.height, 160, 8192);
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        b->FinishSound();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, 90, 160);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags);
    // Without an accelerated renderer the game still runs, drawn by the software one.
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(b->window_);
        b->window_ = nullptr;
        b->FinishSound();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0) {
        // Read back from the renderer, since asking for vsync does not mean getting it.
        b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        b->rendererName_ = info.name ? info.name : "";
    }
    std::string assets = Engine::HasCurrent() ? Engine::Current().config().assetsDir : std::string();
    b->scene_ = std::make_unique<SceneRenderer>(b->renderer_, assets);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    // If either half fails to start, imgui_ is false and the panel gets no events and is not
    // drawn; the game goes on without it.
    b->imgui_ = ImGui_ImplSDL2_InitForSDLRenderer(b->window_) && ImGui_ImplSDLRenderer_Init(b->renderer_);
    // Started last: SDL's hints are not locked, and the window, its renderer and ImGui set
    // some while the opener reads them.
    if (options.sound) b->sound_ = std::make_unique<MixerAudioOpener>();
    // The clock starts after all the opening work, so the first frame's time step does not include
    // it.
    b->lastTick_ = SDL_GetPerformanceCounter();
    b->nextDue_ = b->lastTick_;
    return b;
}

// Teardown runs from the users to what they use: the ImGui backends go before their context, the
// scene's textures and the edge texture before the renderer that made them, and the renderer
// before its window.
WindowBackend::~WindowBackend() {
    FinishSound();
    if (imgui_) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    scene_.reset();
    if (edges_) SDL_DestroyTexture(edges_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Null when sound is off. An opening already started by Open is wrapped in a deferred device; if
// there is none to take, the mixer is opened here, on the calling thread.
std::unique_ptr<AudioDevice> WindowBackend::CreateAudioDevice() {
    if (!options_.sound) return nullptr;
    if (sound_) {
        if (auto opening = sound_->take(); opening.valid()) return std::make_unique<DeferredAudioDevice>(std::move(opening));
    }
    return MixerAudioDevice::Open();
}

void WindowBackend::FinishSound() {
    if (sound_) sound_->Join();
}

std::unique_ptr<HapticsDevice> WindowBackend::CreateHapticsDevice() { return std::make_unique<RumbleHaptics>(); }

// Worked out afresh on each call, so a resize needs no stored viewport to be updated.
CanvasViewport WindowBackend::Viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return CanvasViewport::Fit(w, h);
}

void WindowBackend::PointerPixels(float windowX, float windowY, float& sx, float& sy) const {
    // Window points to drawable pixels (they differ on HiDPI screens), then to the canvas.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    // On a screen with two pixels per point, a 540 point window has 1080 pixels, and x = 100
    // becomes pixel 200. The lower bound of 1 keeps a window of size zero from dividing by zero.
    float px = windowX * pw / std::max(ww, 1), py = windowY * ph / std::max(wh, 1);
    Viewport().PixelToScreen(px, py, sx, sy);
}

// Has to follow every change of the two flags: the engine runs unpaused just while the window is
// both focused and not minimized.
void WindowBackend::UpdatePause(Engine& engine) {
    engine.focused = focused_;
    engine.SetPaused(minimized_ || !focused_);
}

void WindowBackend::PumpEvents(Engine& engine) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
}

void WindowBackend::HandleEvent(Engine& engine, const SDL_Event& ev) {
    DebugPanel& panel = DebugPanel::Current();
    if (imgui_ && panel.visible()) ImGui_ImplSDL2_ProcessEvent(&ev);
    // ImGui settles these flags in its NewFrame, so they describe the panel as last drawn, not the
    // effect of this event.
    const bool panelMouse = imgui_ && panel.visible() && ImGui::GetIO().WantCaptureMouse;
    const bool panelKeys = imgui_ && panel.visible() && ImGui::GetIO().WantCaptureKeyboard;
    Input& input = engine.input();
    switch (ev.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            UpdatePause(engine);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            UpdatePause(engine);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                case SDL_WINDOWEVENT_CLOSE: engine.Quit(); break;
                default: break;
            }
            UpdatePause(engine);
            dirty_ = true;  // resized, exposed or shown again: draw afresh
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events. The finger cases below already handle
            // those, and taking both would queue each tap twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            // A release still goes through, so a drag that began on the canvas and ends over the
            // panel does not leave the pointer held down.
            if (panelMouse && ev.type == SDL_MOUSEBUTTONDOWN) break;
            {
                float sx, sy;
                PointerPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), sx, sy);
                if (ev.type == SDL_MOUSEBUTTONDOWN) {
                    input.QueuePointerDown({sx, sy});
                } else {
                    input.QueuePointerUp({sx, sy});
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) break;
            {
                float sx, sy;
                PointerPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), sx, sy);
                input.QueuePointerMove({sx, sy});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger drives the pointer; others are ignored until it lifts.
            if (ev.type == SDL_FINGERDOWN && touchFinger_ < 0 && !panelMouse) touchFinger_ = ev.tfinger.fingerId;
            // A finger that came down on the panel was never recorded, so its later motion and
            // lift end here as well.
            if (ev.tfinger.fingerId != touchFinger_) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            float sx, sy;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // points first: 0.5 in a 540 point window is 270.
            PointerPixels(ev.tfinger.x * ww, ev.tfinger.y * wh, sx, sy);
            if (ev.type == SDL_FINGERDOWN) input.QueuePointerDown({sx, sy});
            if (ev.type == SDL_FINGERMOTION) input.QueuePointerMove({sx, sy});
            if (ev.type == SDL_FINGERUP) {
                input.QueuePointerUp({sx, sy});
                touchFinger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = MapKey(ev.key.keysym.sym);
            // Handled before the panel's claim on the keyboard is checked, so F1 can close a panel
            // that has the focus. Repeats are left out, or holding the key would make the panel
            // flicker.
            if (k == Key::F1 && ev.type == SDL_KEYDOWN && !ev.key.repeat) {
                panel.Toggle();
                dirty_ = true;
            }
            if (panelKeys && k != Key::F1) break;
            // Holding Backspace or a left or right arrow queues a press, then a release and a
            // press for each repeat. Repeats of other keys are dropped, so holding them counts as
            // one press.
            bool editing = k == Key::Backspace || k == Key::Left || k == Key::Right;
            if (ev.key.repeat && !editing) break;
            if (ev.type == SDL_KEYDOWN && ev.key.repeat) {
                input.QueueKey(k, false);  // a held editing key types again
            }
            input.QueueKey(k, ev.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            if (!panelKeys) input.QueueText(ev.text.text);
            break;
        default: break;
    }
}

// Collecting comes first even for a frame that is then skipped, because the digest is taken from
// the list and the scene draws whatever was collected last. A skipped frame does not present, so
// it does not wait for vsync either, and the pace comes from WaitNextFrame. The panel is not part
// of the digest: while it shows, each frame is drawn, and once more after it closes to wipe it
// off.
void WindowBackend::Render(Engine& engine) {
    if (!renderer_ || minimized_) return;
    DebugPanel& panel = DebugPanel::Current();
    bool showPanel = imgui_ && panel.visible();
    std::uint64_t digest = scene_->Collect(engine).Digest();
    if (!dirty_ && !showPanel && !panelWasVisible_ && digest == lastDigest_) {
        ++skipped_;
        return;
    }
    DrawAll(showPanel);
    SDL_RenderPresent(renderer_);
    ++presented_;
    lastDigest_ = digest;
    dirty_ = false;
    panelWasVisible_ = showPanel;
}

// Draws the list collected last and leaves presenting to the caller, so a screenshot can read the
// result back first.
void WindowBackend::DrawAll(bool withPanel) {
    DrawSceneToEdges();
    if (!withPanel) return;
    DebugPanel& panel = DebugPanel::Current();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // A panel closed from its own window is hidden from the next frame on; this one is still
    // finished, since ImGui needs a Render for each NewFrame.
    if (!DebugPanelView::Draw(panel)) panel.SetVisible(false);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void WindowBackend::DrawSceneToEdges() {
    const CanvasViewport vp = Viewport();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The canvas' first and last whole pixel columns and rows.
    const int l = static_cast<int>(std::ceil(vp.offsetX)), t = static_cast<int>(std::ceil(vp.offsetY));
    // Near edges round up and far edges down, so the columns and rows that get stretched lie
    // wholly inside the canvas and are not mixed with the letterbox colour.
    const int r = static_cast<int>(std::floor(vp.offsetX + kCanvasWidth * vp.scale));
    const int b = static_cast<int>(std::floor(vp.offsetY + kCanvasHeight * vp.scale));
    // No band on either axis, so the detour through a texture is spared.
    if (l <= 0 && t <= 0) {
        scene_->Draw(vp);
        return;
    }
    // A window wider or taller than the canvas: the canvas' edge columns (or rows) stretched
    // over the bands, so the background and the bars reach the window's edges. The frame is
    // drawn into a texture first, since a window cannot be read from while it is drawn.
    if (edges_ && (edgesW_ != w || edgesH_ != h)) {
        SDL_DestroyTexture(edges_);
        edges_ = nullptr;
    }
    if (!edges_) {
        edges_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        edgesW_ = w;
        edgesH_ = h;
    }
    if (!edges_ || SDL_SetRenderTarget(renderer_, edges_) != 0) {
        scene_->Draw(vp);  // no target textures here: black bands
        return;
    }
    scene_->Draw(vp);
    // The texture must stop being the target before it can be copied from.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, edges_, nullptr, nullptr);
    // Pairs of source strip and band: left, right, top, bottom. With a 1440 x 1920 output the
    // scale is 1 and the canvas spans x from 180 to 1260, so column 180 fills 0 to 179 and column
    // 1259 fills 1260 to 1439. The top and bottom bands then have no height and are skipped below.
    const SDL_Rect bands[4][2] = {
        {{l, t, 1, b - t}, {0, t, l, b - t}}, {{r - 1, t, 1, b - t}, {r, t, w - r, b - t}},
        {{l, t, r - l, 1}, {l, 0, r - l, t}}, {{l, b - 1, r - l, 1}, {l, b, r - l, h - b}}};
    for (const auto& [src, dst] : bands) {
        if (dst.w > 0 && dst.h > 0 && src.w > 0 && src.h > 0) SDL_RenderCopy(renderer_, edges_, &src, &dst);
    }
}

// Draws a fresh frame instead of reading the one on screen, because SDL does not keep the back
// buffer's contents after a present. The pixels are read before anything else is presented.
bool WindowBackend::SaveScreenshot(Engine& engine, const std::string& path) {
    if (!renderer_) return false;
    scene_->Collect(engine);
    DrawAll(imgui_ && DebugPanel::Current().visible());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        Log::Error(std::string("Screenshot cannot be read back: ") + SDL_GetError());
        return false;
    }
    // Blending can leave any alpha in the target, so the picture is made opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    dirty_ = true;  // the back buffer now holds a frame that was not presented
    return PngCodec::Write(path, img);
}

// Books the time since the last tick as busy and starts the clock anew, so the next time step and
// deadline count from here and leave out whatever ran before.
void WindowBackend::RestartFramePacing() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    busySeconds_ += static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = nextDue_ = now;
}

// Sleeps until the next frame is due and returns the seconds since the previous tick, sleep
// included; busySeconds_ gets just the part before the sleep. The step is not capped, so a long
// stall is returned at full length.
float WindowBackend::WaitNextFrame(int fps) {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    if (fps <= 0) fps = 60;
    if (minimized_) fps = std::min(fps, 10);  // hidden: keep ticking, slowly
    const std::uint64_t period = freq / static_cast<std::uint64_t>(fps);
    // Counted from the previous deadline, not from now, so a sleep that ran long shortens the next
    // one and the average rate holds. At 60 frames a second a deadline comes about every 16.7 ms.
    nextDue_ += period;
    std::uint64_t now = SDL_GetPerformanceCounter();
    busySeconds_ += static_cast<double>(now - lastTick_) / static_cast<double>(freq);
    if (nextDue_ < now) nextDue_ = now;  // fell behind: do not try to catch up
    // The delay is cut to whole milliseconds and may wake late, so the clock is read again after
    // it. With 16.6 ms left it sleeps 16, and a remainder of a millisecond or less is not waited
    // for.
    while (now + freq / 1000 < nextDue_) {
        SDL_Delay(static_cast<Uint32>((nextDue_ - now) * 1000 / freq));
        now = SDL_GetPerformanceCounter();
    }
    float dt = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(freq));
    lastTick_ = now;
    return dt;
}

}  // namespace engine
