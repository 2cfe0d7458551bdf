/*
 * Runs the engine in an SDL window: SDL events become input, pause and quit calls, the scene is
 * drawn and shown, and the loop is paced. Open sets up video, window, renderer, scene and ImGui in
 * that order, and the destructor takes them down. Render collects the scene, brings a kept target
 * texture up to date with DrawScene, copies it to the window with ShowFrame and presents it, or
 * skips the frame when nothing changed. The event side and the drawing side meet in a few flags:
 * dirty_ asks for a whole redraw, while minimized_ stops drawing, slows the pacing and drives the
 * pause. The Post methods push made-up events into SDL's own queue, so they take the same path
 * through HandleEvent as real ones.
 */
#include "render/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Camera.h"
#include "platform/DebugPanel.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "render/DebugPanelView.h"
#include "render/ImGuiSdl.h"
#include "platform/DeferredAudioDevice.h"
#include "render/MixerAudioDevice.h"
#include "render/MixerAudioOpener.h"
#include "render/PngCodec.h"
#include "render/RumbleHaptics.h"
#include "render/SceneRenderer.h"

namespace engine {
namespace {

struct KeyName {
    SDL_Keycode sdl;
    Key key;
};
// Read in both directions, so the order counts: SdlKey returns the first match, which makes
// Key::Escape SDLK_ESCAPE and not the Android back key, and Key::Enter the main Return key and not
// the keypad's.
constexpr KeyName kKeys[] = {
    {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},  // Android back
    {SDLK_F1, Key::F1},         {SDLK_F2, Key::F2},         {SDLK_F11, Key::F11},       {SDLK_F12, Key::F12},
    {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},     {SDLK_SPACE, Key::Space},
};

Key MapKey(SDL_Keycode k) {
    for (const KeyName& n : kKeys) {
        if (n.sdl == k) return n.key;
    }
    // Keys outside the table are still passed on, all as the one value Key::Other.
    return Key::Other;
}

SDL_Keycode SdlKey(Key k) {
    for (const KeyName& n : kKeys) {
        if (n.key == k) return n.sdl;
    }
    return SDLK_UNKNOWN;
}

// The name of the OpenGL rasteriser behind `renderer` when it is software, else null.
const char* SoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return nullptr;
    // A driver named through the hint, which SDL also reads from the environment, was chosen on
    // purpose and is left alone.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Only the first six letters are compared, so the OpenGL ES drivers ("opengles", "opengles2")
    // match too.
    if ((asked && *asked) || std::strncmp(info.name, "opengl", 6) != 0) return nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so nothing here has to link against an OpenGL library. It needs a
    // current context, which the renderer has just made.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER, of the current context
    if (!name) return nullptr;
    // Static, so that the returned pointer outlives the call and the renderer's context; the next
    // call that gets this far overwrites it.
    static std::string found;
    found = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (found.find(soft) != std::string::npos) return found.c_str();
    }
    return nullptr;
}

}  // namespace

// `width` must be at least 1, since a cut of no characters would never shorten the word. With
// width 10, "/usr/share/x" (12 characters) is cut after its last slash within the first 10, giving
// "/usr/" and then "share/x".
std::string WindowBackend::WrapLines(const std::string& text, std::size_t width) {
    // Words go on a line while they fit; a word longer than a line (a path) is broken after
    // a '/' where it can be, else where it must.
    std::string out, line;
    // The newline goes before each line but the first, so the result has none at its end. Blank
    // lines between texts are kept, but those before the first text add nothing, because `out` is
    // still empty.
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    std::size_t i = 0;
    // Runs one step past the last character: the end of the text counts as a newline, which
    // flushes the last line.
    while (i <= text.size()) {
        if (i == text.size() || text[i] == '\n') {
            flush();
            ++i;
            if (i > text.size()) break;
            continue;
        }
        // Spaces are dropped here and a single one is put back between words, so runs of spaces
        // and indentation do not survive.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        i = end;
        while (!word.empty()) {
            // What is left on the line after the joining space: with width 10 and 6 characters on
            // the line, 10 - 6 - 1 = 3. The comparison comes first because the subtraction is
            // unsigned and would wrap on a full line.
            const std::size_t room = line.empty() ? width : (line.size() + 1 < width ? width - line.size() - 1 : 0);
            if (word.size() <= room) {
                if (!line.empty()) line += ' ';
                line += word;
                break;
            }
            // The word fits on a line of its own, so it is not broken: the line is ended and the
            // word tried again with the full width as room.
            if (!line.empty() && word.size() <= width) {
                flush();
                continue;
            }
            if (!line.empty()) flush();
            // Searching back from width - 1 keeps the piece, slash included, within the width. A
            // slash found only at the very start is no use, as it would stand alone on a line, so
            // the word is then cut at the full width.
            std::size_t cut = word.rfind('/', width - 1);
            cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
            line = word.substr(0, cut);
            word.erase(0, cut);
            flush();
        }
    }
    return out;
}

// No parent window is given, so this works without an open one. The call returns once the box is
// dismissed; if none can be shown, the failure is logged as a warning.
void WindowBackend::ShowError(const std::string& title, const std::string& text) {
    const std::string wrapped = WrapLines(text, kBoxLineLength);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), wrapped.c_str(), nullptr) != 0) {
        Log::Warning(std::string("No message box could be shown: ") + SDL_GetError());
    }
}

namespace {

void SetIcon(SDL_Window* window, const PixelImage& icon) {
    // SDL is handed a bare pointer and reads width * height * 4 bytes from it, so the buffer must
    // be exactly that long.
    if (icon.empty() || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return;
    // The surface borrows the icon's pixels instead of copying them, so it must be freed before
    // `icon` goes. The const_cast is there because SDL's parameter is not const; the pixels are
    // only read.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);  // copied by SDL
    SDL_FreeSurface(s);
}

}  // namespace

// Returns null, with the reason logged, when video, the window or every renderer fails. A failure
// of ImGui is not fatal: imgui_ stays false and the debug panel is then not drawn.
std::unique_ptr<WindowBackend> WindowBackend::Open(const WindowOptions& options) {
    // Linear filtering for textures made from here on; DrawScene sets the kept frame back to
    // nearest.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A fullscreen window stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // we read real touches ourselves
    if (!options.appId.empty()) {
        // Read from the environment when the video subsystem starts; a user's own value wins.
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<WindowBackend> b(new WindowBackend());
    b->options_ = options;
    int w = std::clamp(options.width, kMinWidth, 8192), h = std::clamp(options.height, kMinHeight, 8192);
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        b->FinishSound();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, kMinWidth, kMinHeight);
    SetIcon(b->window_, options.icon);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // A null result is no error yet: SoftwareOpenGl accepts null, and SDL's software renderer is
    // tried below.
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags);
    // OpenGL drawn by a software rasteriser (a machine or a virtual one without a graphics
    // driver: llvmpipe) spends many times the CPU of SDL's own software renderer on the same 2D
    // frame, and more again to present it; the window then draws with SDL's, straight into the
    // window's shared-memory pixels. A renderer asked for by name (SDL_RENDER_DRIVER) is kept.
    if (const char* gl = SoftwareOpenGl(b->renderer_)) {
        Log::Info(std::string("OpenGL is drawn in software here (") + gl + "): the window draws with SDL's software renderer");
        SDL_DestroyRenderer(b->renderer_);
        // Without this SDL may put the software renderer's window surface on screen through an
        // accelerated renderer, which here would be the slow OpenGL again. It has to be set before
        // that renderer is created.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        b->renderer_ = nullptr;
    }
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
        // Taken from what the renderer reports, not from what was asked for, as the fallback may
        // come without vsync.
        b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        b->rendererName_ = info.name ? info.name : "";
    }
    std::string assets = Engine::HasCurrent() ? Engine::Current().config().assetsDir : std::string();
    std::string cache = Engine::HasCurrent() ? Engine::Current().config().pictureCacheDir : std::string();
    b->scene_ = std::make_unique<SceneRenderer>(b->renderer_, assets, cache);
    // A second scene on the same SDL renderer, with state of its own. CheckFrame has it draw every
    // frame whole, to compare with the partly redrawn one.
    if (options.checkDrawing) b->checkScene_ = std::make_unique<SceneRenderer>(b->renderer_, assets, cache);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    b->imgui_ = imgui_sdl::Init(b->window_, b->renderer_);
    // Started last: SDL's hints are not locked, and the window, its renderer and ImGui set
    // some while the opener reads them.
    if (options.sound) b->sound_ = std::make_unique<MixerAudioOpener>();
    // The frame clock starts after the setup, so that the time spent opening does not count in the
    // first step.
    b->lastTick_ = SDL_GetPerformanceCounter();
    b->nextDue_ = b->lastTick_;
    return b;
}

// The order matters: the sound opener is joined before SDL is taken down, ImGui's backend goes
// before its context, the scenes and textures before the renderer they belong to, and the renderer
// before its window. The null checks are needed because Open can drop a half-built object.
WindowBackend::~WindowBackend() {
    FinishSound();
    if (imgui_) imgui_sdl::Shutdown();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    scene_.reset();
    checkScene_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (checkFrame_) SDL_DestroyTexture(checkFrame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Null when sound is off. The device being opened since Open is handed over while the opener still
// has one to give; after that, a call opens a device itself and waits for it.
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

// Worked out afresh from the output size on each call, so a resize needs no cached viewport to be
// updated.
CanvasViewport WindowBackend::Viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return CanvasViewport::Fit(w, h);
}

// On a window of 800 x 600 points with 1600 x 1200 pixels, the point (100, 50) is the pixel (200,
// 100), which the viewport then maps to the canvas. The divisors are kept at 1 or more in case the
// window reports no size.
void WindowBackend::PointerPixels(float windowX, float windowY, float& sx, float& sy) const {
    // Window points to drawable pixels (they differ on HiDPI screens), then to the canvas.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float px = windowX * pw / std::max(ww, 1), py = windowY * ph / std::max(wh, 1);
    Viewport().PixelToScreen(px, py, sx, sy);
}

// May be called after any event: pausedByWindow_ remembers the pause made here, so a "hidden" that
// follows a "minimized" does not pause a second time, and a restore without a pause of its own
// resumes nothing.
void WindowBackend::UpdatePause(Engine& engine) {
    engine.focused = focused_;
    // Only leaving the screen is the background: pausing on every lost focus would show an
    // app-open advertisement at each click on another window. The window resumes only the
    // pause it made: a full-screen ad keeps its own through a minimise and a return.
    if (minimized_ && !pausedByWindow_ && !engine.paused()) {
        pausedByWindow_ = true;
        engine.SetPaused(true);
    } else if (!minimized_ && pausedByWindow_) {
        pausedByWindow_ = false;
        engine.SetPaused(false);
    }
    engine.SetVisible(!minimized_);  // unseen, the board's life rests; seen again, it wakes
}

// Only the event is made up: the window itself is not minimised or hidden, but HandleEvent sets
// its flags as if it were.
void WindowBackend::Post(WindowEvent e) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(window_);
    switch (e) {
        case WindowEvent::FocusLost: ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        case WindowEvent::FocusGained: ev.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
        case WindowEvent::Minimized: ev.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case WindowEvent::Restored: ev.window.event = SDL_WINDOWEVENT_RESTORED; break;
        case WindowEvent::Hidden: ev.window.event = SDL_WINDOWEVENT_HIDDEN; break;
        case WindowEvent::Shown: ev.window.event = SDL_WINDOWEVENT_SHOWN; break;
    }
    SDL_PushEvent(&ev);
}

// Takes window points, cut to whole numbers. A motion goes first, so that the pointer is already
// at the place when the button changes.
void WindowBackend::PostPointer(float x, float y, bool down) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window_);
    move.motion.x = static_cast<int>(x), move.motion.y = static_cast<int>(y);
    // The state before the button event: no button held ahead of a press, so the motion is a
    // hover; the left one held ahead of a release, so it is a drag.
    move.motion.state = down ? 0 : SDL_BUTTON_LMASK;
    SDL_PushEvent(&move);
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = move.motion.windowID;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = move.motion.x, ev.button.y = move.motion.y;
    SDL_PushEvent(&ev);
}

void WindowBackend::PostMouseMove(float x, float y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = SDL_GetWindowID(window_);
    ev.motion.x = static_cast<int>(x), ev.motion.y = static_cast<int>(y);
    SDL_PushEvent(&ev);
}

// The event carries no position that HandleEvent reads: the scroll lands where the last mouse
// motion left mouse_, so post a motion first to choose the place.
void WindowBackend::PostWheel(int steps) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.windowID = SDL_GetWindowID(window_);
    ev.wheel.y = steps;
    ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&ev);
}

// Key::Other is sent as SDLK_UNKNOWN, which MapKey turns back into Key::Other. Enter with `alt`
// toggles fullscreen and does not reach the game.
void WindowBackend::PostKey(Key key, bool down, bool alt) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = SDL_GetWindowID(window_);
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    ev.key.keysym.sym = SdlKey(key);
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
    SDL_PushEvent(&ev);
}

void WindowBackend::ToggleFullscreen() {
    const bool on = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("The window cannot go fullscreen: ") + SDL_GetError());
    }
    dirty_ = true;
}

void WindowBackend::Size(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void WindowBackend::Resize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
    dirty_ = true;
}

bool WindowBackend::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP is several bits and includes the plain fullscreen bit, so the
    // masked value is compared with all of them rather than with zero.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowBackend::PumpEvents(Engine& engine) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
}

void WindowBackend::HandleEvent(Engine& engine, const SDL_Event& ev) {
    DebugPanel& panel = DebugPanel::Current();
    // Read before the event is handled, so an F1 that opens or closes the panel is itself routed
    // by the state before it.
    const bool panelShown = imgui_ && panel.visible();
    if (panelShown) ImGui_ImplSDL2_ProcessEvent(&ev);
    // Input the panel uses is not the game's: a press on the panel's window (ImGui's own
    // capture flag lags a frame behind a pointer that just arrived), and keys while the
    // panel has the keyboard.
    auto onPanel = [&](float x, float y) { return panelShown && (ImGui::GetIO().WantCaptureMouse || DebugPanelView::Covers(x, y)); };
    const bool panelKeys = panelShown && (ImGui::GetIO().WantCaptureKeyboard || DebugPanelView::Focused());
    Input& input = engine.input();
    switch (ev.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: dirty_ = true; break;  // the kept frame is gone
        // Mobile systems announce the background with these events; they set the same flag as
        // minimising a window.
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
                case SDL_WINDOWEVENT_LEAVE: input.ClearHover(); break;
                default: break;
            }
            // Reached by every window event, after the flags above are up to date, so it passes on
            // focus changes as well as minimising.
            UpdatePause(engine);
            engine.Wake();  // the player is back at the window: the board comes alive
            dirty_ = true;  // resized, exposed or shown again: draw afresh
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL makes from touches are dropped, since the finger events below
            // already drive the pointer.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                // Who owns the press is settled when the button goes down and holds until it comes
                // up. A drag begun in the game therefore stays the game's even when it crosses the
                // panel.
                pressOnPanel_ = onPanel(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            }
            if (pressOnPanel_) {  // the press, its drag and its release stay the panel's
                if (ev.type == SDL_MOUSEBUTTONUP) pressOnPanel_ = false;
                break;
            }
            {
                float sx, sy;
                PointerPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), sx, sy);
                if (ev.type == SDL_MOUSEBUTTONDOWN) {
                    input.QueuePointerDown({sx, sy});
                } else {
                    input.QueuePointerUp({sx, sy});
                    input.QueuePointerHover({sx, sy});  // the mouse stays where it let go
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || pressOnPanel_) break;
            // Kept in window points for the wheel events, whose place is taken from here.
            mouse_ = {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
            {
                float sx, sy;
                PointerPixels(mouse_.x, mouse_.y, sx, sy);
                if (!(ev.motion.state & SDL_BUTTON_LMASK)) {
                    // A mouse over the panel hovers nothing of the game.
                    if (onPanel(mouse_.x, mouse_.y)) {
                        input.ClearHover();
                    } else {
                        input.QueuePointerHover({sx, sy});
                    }
                } else {
                    input.QueuePointerMove({sx, sy});
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID || onPanel(mouse_.x, mouse_.y)) break;
            {
                float sx, sy;
                PointerPixels(mouse_.x, mouse_.y, sx, sy);
                // With reversed ("natural") scrolling SDL reports the values turned round;
                // multiplying by -1 gives them their usual sign again.
                const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                input.QueueScroll({sx, sy}, Vec2{static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)} * flip);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger drives the pointer; others are ignored until it lifts.
            int ww = 1, wh = 1;
            // Finger positions come as fractions of the window: 0.5 on a window 800 points wide is
            // 400. PointerPixels expects points.
            SDL_GetWindowSize(window_, &ww, &wh);
            // A negative touchFinger_ means no finger is followed. One that lands on the panel is
            // not taken, so its later motion and release fall out at the check below.
            if (ev.type == SDL_FINGERDOWN && touchFinger_ < 0 && !onPanel(ev.tfinger.x * ww, ev.tfinger.y * wh)) {
                touchFinger_ = ev.tfinger.fingerId;
            }
            if (ev.tfinger.fingerId != touchFinger_) break;
            float sx, sy;
            PointerPixels(ev.tfinger.x * ww, ev.tfinger.y * wh, sx, sy);
            input.ClearHover();  // a finger hovers nothing
            if (ev.type == SDL_FINGERDOWN) input.QueuePointerDown({sx, sy});
            if (ev.type == SDL_FINGERMOTION) input.QueuePointerMove({sx, sy});
            // The finger is let go only after its release is queued. Another finger still resting
            // on the screen does not take over, as only a new touch is picked up.
            if (ev.type == SDL_FINGERUP) {
                input.QueuePointerUp({sx, sy});
                touchFinger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = MapKey(ev.key.keysym.sym);
            // F11 or Alt+Enter: fullscreen on or off; the game does not see the key.
            if (k == Key::F11 || (k == Key::Enter && (ev.key.keysym.mod & KMOD_ALT))) {
                // The release and the repeats are swallowed along with the press, so the game does
                // not get a key-up without its key-down.
                if (ev.type == SDL_KEYDOWN && !ev.key.repeat) ToggleFullscreen();
                break;
            }
            if (k == Key::F1 && ev.type == SDL_KEYDOWN && !ev.key.repeat) {
                panel.Toggle();
                if (!panel.visible()) DebugPanelView::Forget();
                dirty_ = true;
            }
            // F1 is let through even when the panel has the keyboard, so the game's queue gets it
            // as well as the toggle above.
            if (panelKeys && k != Key::F1) break;
            bool editing = k == Key::Backspace || k == Key::Left || k == Key::Right;
            // Auto-repeat is passed on only for the keys that edit text; any other held key gives
            // a single press.
            if (ev.key.repeat && !editing) break;
            if (ev.type == SDL_KEYDOWN && ev.key.repeat) {
                // A release is put in front of the repeated press, so each repeat reaches the
                // input as a new press.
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

// While minimised nothing is drawn and dirty_ is left as it is, so a redraw asked for meanwhile
// still happens on return.
void WindowBackend::Render(Engine& engine) {
    if (!renderer_ || minimized_) return;
    DebugPanel& panel = DebugPanel::Current();
    bool showPanel = imgui_ && panel.visible();
    // Collecting comes first: DrawScene draws what was collected here, and the digest stands for
    // it in the comparison with the last frame.
    std::uint64_t digest = scene_->Collect(engine).Digest();
    // The panel changes without the scene's digest knowing, so a visible panel means a present
    // each frame. panelWasVisible_ forces one more after it closes, to wipe it off the window.
    if (!dirty_ && !showPanel && !panelWasVisible_ && digest == lastDigest_) {
        ++skipped_;
        return;
    }
    // Only what changed is drawn into the frame kept in the target; a frame whose draw list
    // changed without moving a pixel (a cat breathing by less than a pixel) is not presented.
    const bool changed = DrawScene(dirty_);
    // Checked before the early return below, so frames that are drawn but not presented are
    // compared too.
    if (checkScene_) CheckFrame(engine);
    // Stored even when nothing is presented, because the kept frame now matches this draw list.
    lastDigest_ = digest;
    if (!changed && !dirty_ && !showPanel && !panelWasVisible_) {
        ++skipped_;
        return;
    }
    ShowFrame(showPanel);
    SDL_RenderPresent(renderer_);
    ++presented_;
    dirty_ = false;
    panelWasVisible_ = showPanel;
}

void WindowBackend::DrawPanel() {
    DebugPanel& panel = DebugPanel::Current();
    imgui_sdl::NewFrame();
    ImGui::NewFrame();
    // False means the panel was closed from within. The ImGui frame is still finished below, since
    // each NewFrame needs its Render; the panel is gone from the next frame.
    if (!DebugPanelView::Draw(panel)) {
        panel.SetVisible(false);
        DebugPanelView::Forget();
    }
    ImGui::Render();
    imgui_sdl::Render(ImGui::GetDrawData());
}

// Brings the kept frame up to date, wholly or only where the scene changed, and returns whether
// any pixel may differ. It also sets frameUsable_, which ShowFrame, KeptFrame and CheckFrame rely
// on, so it has to run before them.
bool WindowBackend::DrawScene(bool whole) {
    const CanvasViewport vp = Viewport();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The frame is kept in a texture of the window's size: a window's own pixels are not kept
    // from one present to the next, and cannot be read from while they are drawn (the bands).
    if (frame_ && (frameW_ != w || frameH_ != h)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (!frame_) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (frame_) {
            // Nearest texels: a linear stretch of one column would blend in its dark neighbour
            // outside the canvas, shading each band towards the window's edge.
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        }
        frameW_ = w;
        frameH_ = h;
        // A new texture holds no earlier frame to build on, so drawing only the changes would
        // leave the rest undefined.
        whole = true;
    }
    // Without a usable target nothing is kept between frames, so the whole scene is drawn and
    // reported as changed each time.
    if (!frame_ || SDL_SetRenderTarget(renderer_, frame_) != 0) {
        frameUsable_ = false;
        scene_->Draw(vp);  // no target textures here: the window's own pixels, whole, black bands
        return true;
    }
    frameUsable_ = true;
    bool changed = true;
    if (whole) {
        scene_->Draw(vp);
    } else {
        changed = scene_->DrawChanged(vp);
    }
    // Back to the window: ShowFrame's copies and the panel are meant for it, not for the kept
    // frame.
    SDL_SetRenderTarget(renderer_, nullptr);
    return changed;
}

// When there is no kept frame, DrawScene has already drawn into the window and only the panel is
// left to add.
void WindowBackend::ShowFrame(bool withPanel) {
    if (frameUsable_) {
        const CanvasViewport vp = Viewport();
        const int w = frameW_, h = frameH_;
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        // A window wider or taller than the canvas: the canvas' edge columns (or rows)
        // stretched over the bands, so the background and the bars reach the window's edges.
        const int l = static_cast<int>(std::ceil(vp.offsetX)), t = static_cast<int>(std::ceil(vp.offsetY));
        // The left and top edges round up and these round down, so the stretched column or row
        // lies wholly inside the canvas. With a canvas from 100.4 to 899.6 in a window 1000 wide,
        // l is 101 and r is 899: column 898 fills the 101 pixels on the right.
        const int r = static_cast<int>(std::floor(vp.offsetX + kCanvasWidth * vp.scale));
        const int b = static_cast<int>(std::floor(vp.offsetY + kCanvasHeight * vp.scale));
        if (l > 0 || t > 0) {
            // Pairs of source and destination: the left, right, top and bottom band.
            const SDL_Rect bands[4][2] = {
                {{l, t, 1, b - t}, {0, t, l, b - t}}, {{r - 1, t, 1, b - t}, {r, t, w - r, b - t}},
                {{l, t, r - l, 1}, {l, 0, r - l, t}}, {{l, b - 1, r - l, 1}, {l, b, r - l, h - b}}};
            for (const auto& [src, dst] : bands) {
                if (dst.w > 0 && dst.h > 0 && src.w > 0 && src.h > 0) SDL_RenderCopy(renderer_, frame_, &src, &dst);
            }
            // Comes after the bands, as its picture covers the stretched top one.
            if (t > 0) DrawAboveCanvas(l, r, t);
        }
    }
    if (withPanel) DrawPanel();
}

// `texture` must be a render target. A successful read leaves the window as the target, whatever
// was set before, so call it between drawing passes. `out` is already resized when the read itself
// fails, so use it only on true.
bool WindowBackend::ReadTexture(SDL_Texture* texture, PixelImage& out) {
    int w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || SDL_SetRenderTarget(renderer_, texture) != 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

// Empty when no frame is kept or it cannot be read back.
PixelImage WindowBackend::KeptFrame() {
    PixelImage img;
    if (!frameUsable_ || !ReadTexture(frame_, img)) return {};
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
    return img;
}

// Draws the same engine state whole into a second texture and counts the pixels where the kept
// frame differs, which shows what partial redrawing missed. Reading two frames back each time is
// slow, so this runs only with checkDrawing set.
void WindowBackend::CheckFrame(Engine& engine) {
    if (!frameUsable_) return;
    if (checkFrame_) {
        int w = 0, h = 0;
        SDL_QueryTexture(checkFrame_, nullptr, nullptr, &w, &h);
        if (w != frameW_ || h != frameH_) {
            SDL_DestroyTexture(checkFrame_);
            checkFrame_ = nullptr;
        }
    }
    if (!checkFrame_) checkFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
    if (!checkFrame_ || SDL_SetRenderTarget(renderer_, checkFrame_) != 0) return;
    checkScene_->Collect(engine);
    checkScene_->Draw(Viewport());
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!ReadTexture(frame_, checkA_) || !ReadTexture(checkFrame_, checkB_) || checkA_.rgba.size() != checkB_.rgba.size()) return;
    std::uint64_t differing = 0;
    for (std::size_t i = 0; i < checkA_.rgba.size(); i += 4) {
        // Adds at most 1 per pixel, however many of its colours differ. Alpha is left out, as the
        // frame is shown opaque.
        differing += checkA_.rgba[i] != checkB_.rgba[i] || checkA_.rgba[i + 1] != checkB_.rgba[i + 1] ||
                     checkA_.rgba[i + 2] != checkB_.rgba[i + 2];
    }
    ++check_.frames;
    check_.differingFrames += differing > 0;
    check_.differingPixels += differing;
    // The share of the frame that was redrawn: regions of 100 x 50 and 200 x 100 in a frame of
    // 1000 x 500 give 25000 / 500000 = 0.05. The shares are summed in check_, so divide by its
    // frame count for the mean.
    double drawn = 0;
    if (scene_->lastWhole()) {
        drawn = 1;
    } else {
        for (const SceneRenderer::Region& r : scene_->regions()) drawn += static_cast<double>(r.w) * r.h;
        drawn /= static_cast<double>(frameW_) * frameH_;
    }
    check_.drawnShare += drawn;
}

// Fits the camera's picture to the canvas' width and stands it on the canvas' top edge. A picture
// of 800 x 200 drawn 400 wide is 100 high; with t = 150 it covers rows 50 to 150, and its top row
// is stretched over rows 0 to 50.
void WindowBackend::DrawAboveCanvas(int l, int r, int t) {
    Camera* cam = Engine::HasCurrent() ? Camera::main() : nullptr;
    const Sprite band = cam ? cam->aboveCanvas : nullptr;
    if (!band || band->size.x <= 0 || band->size.y <= 0 || r <= l) return;
    const int pw = r - l;
    const int ph = std::max(1, static_cast<int>(std::lround(band->size.y * static_cast<float>(pw) / band->size.x)));
    // The picture may come back at a size bucket, or from an atlas page, so the source rectangle
    // below uses its own place and size and not pw x ph.
    const TextureCache::Picture* pic = scene_->textures().Get(band, pw, ph, TextureCache::Look::Plain);
    if (!pic || !pic->texture) return;
    const SDL_Rect whole{pic->x, pic->y, pic->width, pic->height};
    // The top is negative when the picture is higher than the band; the window's edge then cuts it
    // off.
    const SDL_Rect at{l, t - ph, pw, ph};
    SDL_RenderCopy(renderer_, pic->texture, &whole, &at);
    if (t > ph) {  // higher still: the picture's top row carried on
        const SDL_Rect row{pic->x, pic->y, pic->width, 1};
        const SDL_Rect rest{l, 0, pw, t - ph};
        SDL_RenderCopy(renderer_, pic->texture, &row, &rest);
    }
}

// Draws the current state afresh, with the panel if it is open, and reads it from the window
// before any present, after which the back buffer's contents are no longer defined.
bool WindowBackend::SaveScreenshot(Engine& engine, const std::string& path) {
    if (!renderer_) return false;
    scene_->Collect(engine);
    DrawScene(true);
    ShowFrame(imgui_ && DebugPanel::Current().visible());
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
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    dirty_ = true;  // the back buffer now holds a frame that was not presented
    return PngCodec::Write(path, img);
}

// Starts the clock again from now, so that a long stretch of work does not reach the next
// WaitNextFrame as one large step. The time still counts as busy.
void WindowBackend::RestartFramePacing() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    busySeconds_ += static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = nextDue_ = now;
}

// Sleeps until the next frame is due and returns the measured seconds since the last tick, not the
// nominal 1 / fps. A late frame therefore returns a longer step, with no upper limit set here.
float WindowBackend::WaitNextFrame(int fps) {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    if (fps <= 0) fps = 60;
    if (minimized_) fps = std::min(fps, 10);  // hidden: keep ticking, slowly
    const std::uint64_t period = freq / static_cast<std::uint64_t>(fps);
    // Counted from the last due time and not from now, so a sleep that runs over shortens the next
    // wait instead of adding up.
    nextDue_ += period;
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Taken before the sleep, so only the work since the last tick counts as busy.
    busySeconds_ += static_cast<double>(now - lastTick_) / static_cast<double>(freq);
    if (nextDue_ < now) nextDue_ = now;  // fell behind: do not try to catch up
    // SDL_Delay takes whole milliseconds, so waiting stops once less than one is left: with 5.4 ms
    // to go it sleeps 5 and returns up to 0.4 ms early. The loop repeats in case a sleep ends too
    // soon.
    while (now + freq / 1000 < nextDue_) {
        SDL_Delay(static_cast<Uint32>((nextDue_ - now) * 1000 / freq));
        now = SDL_GetPerformanceCounter();
    }
    float dt = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(freq));
    lastTick_ = now;
    return dt;
}

}  // namespace engine
