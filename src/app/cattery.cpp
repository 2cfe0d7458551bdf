// The game executable.
//
//   cattery                         the game in a 540 x 960 window
//   cattery --window 720x1280       another window size (points; HiDPI screens get more pixels;
//                                   a window grows to at least 360x640); F11 or Alt+Enter: fullscreen
//   cattery --headless --screenshot out.png --frames 120
//                                   no window, no sound: run 120 frames, save the last one
//   cattery --demo [--still]        the renderer's demo scene instead of the game (--still:
//                                   frozen, to see that an unchanging window costs little)
//   cattery --editor [--cages N --kinds N --steps N --level N]
//                                   the level editor instead of the game
//   cattery --autoplay LEVELS [--window [WxH]] [--press-gap S]
//                                   the game played by the autoplayer: N levels, or levels A-B;
//                                   headless unless --window (a press every S seconds there,
//                                   0.45 unless told); a fresh player unless --data-dir
//   --debug                         the debug panel on F1 (always there where we develop; a build
//                                   for players has it only with this option)
//   --debug-panel                   the same, and the panel open at start
//   --timings                       print the start-up's phases when the first frame is drawn,
//                                   and the peak resident memory at exit
//   --check-drawing                 (a window) draw every frame whole as well and compare it with
//                                   the frame drawn in regions; the count is printed at exit
//   --data-dir DIR                  the persistent folder (default: the user's data folder)
//   --seed N                        seed of the engine's random source
//   --ads=sim|off|fail|none         desktop ad simulators: fill, never fill, fail; or no ad
//                                   network (the default of a build for players: no ads shown,
//                                   rewards paid at once)
//   --ad-fill=0..1 --ad-delay=S     share of ad loads that fill; seconds a load takes
//   --version                       print the version and stop
//
// The game itself is booted by one call, CatteryGameBoot(engine), which the game's own
// start-up code provides; without it the executable shows the demo scene. What of the boot
// can start before the backend is open, CatteryGamePrepare(sound) starts first (without
// sound, a headless run, the sounds keep only their lengths).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/ForPlayers.h"
#include "app/autoplaymode/AutoplayMode.h"
#include "app/game/WindowIdentity.h"
#include "app/game/StartupTimings.h"
#include "content/EditorBoot.h"
#include "platform/DebugPanel.h"
#include "platform/Platform.h"
#include "app/demo/DemoScene.h"
#include "render/HeadlessBackend.h"
#include "render/PictureDiskCache.h"
#include "render/SceneRenderer.h"
#include "render/WindowBackend.h"
#include "services/DesktopServices.h"

// Provided by the game's start-up code (src/app/game/); weak so the executable links without it.
void CatteryGameBoot(engine::Engine& engine) __attribute__((weak));
void CatteryGamePrepare(bool sound) __attribute__((weak));

#ifdef CATTERY_LSAN_HEADER
#include "LeakSuppressions.h"
// A sanitizer build: the leaks third-party libraries leave at exit (scripts/lsan.supp) do
// not fail a run in a window.
extern "C" const char* __lsan_default_suppressions() { return kLeakSuppressions; }
// A library unloaded before the exit check (the GL driver is, when the window closes) leaves
// leaks the check can no longer name, so no suppression matches them: keep every library
// loaded until the process ends.
extern "C" int dlclose(void*) { return 0; }
#endif

namespace {

struct Options {
    bool headless = false;
    bool demo = false;
    bool still = false;
    bool debug = !kForPlayers;
    bool debugPanel = false;
    bool timings = false;
    bool checkDrawing = false;
    bool editor = false;
    std::string autoplay;   // the levels to autoplay, empty: play yourself
    float pressGap = -1;    // the autoplayer's seconds between presses in a window
    bool windowAsked = false;
    EditorOptions editorOptions;
    std::string screenshot;
    int frames = -1;  // -1: until quit (window) or 60 (headless)
    int width = 540, height = 960;
    std::string dataDir;
    std::uint64_t seed = 0;
    std::vector<std::string> adArgs;  // --ads=, --ad-fill=, --ad-delay=
};

void Usage(std::FILE* to = stderr) {
    std::fputs(
        "usage: cattery [--headless] [--screenshot FILE] [--frames N] [--window WxH]\n"
        "               [--data-dir DIR] [--seed N] [--demo [--still]] [--debug] [--debug-panel] [--timings]\n"
        "               [--check-drawing] [--ads=sim|off|fail|none] [--ad-fill=0..1] [--ad-delay=SECONDS]\n"
        "               [--editor [--cages N] [--kinds N] [--steps N] [--level N]]\n"
        "               [--autoplay N|A-B [--window [WxH]] [--press-gap SECONDS]]\n"
        "       cattery --help | --version\n",
        to);
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseSize(std::string_view s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 90 && h >= 160 && w <= 8192 &&
           h <= 8192;
}

bool Parse(int argc, char** argv, Options& o) {
    // The editor's own options come out first; everything else is ours.
    std::vector<std::string> rest(argv + 1, argv + argc);
    std::string editorError;
    if (!EditorOptions::Take(rest, o.editorOptions, &editorError)) {
        std::fprintf(stderr, "cattery: %s\n", editorError.c_str());
        return false;
    }
    std::vector<char*> kept{argv[0]};
    for (auto& r : rest) kept.push_back(r.data());
    argc = static_cast<int>(kept.size());
    argv = kept.data();
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "cattery: %s needs a value\n", argv[i]);
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--debug-panel") {
            o.debug = o.debugPanel = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--check-drawing") {
            o.checkDrawing = true;
        } else if (a == "--still") {
            o.demo = o.still = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = std::string(v);
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                std::fprintf(stderr, "cattery: --frames wants a whole number, not '%s'\n", argv[i]);
                return false;
            }
        } else if (a == "--window") {
            // The size is optional: a bare --window asks for the window (autoplay is headless without it).
            o.windowAsked = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                ++i;
                if (!ParseSize(argv[i], o.width, o.height)) {
                    std::fprintf(stderr, "cattery: --window wants WIDTHxHEIGHT (at least 90x160), not '%s'\n", argv[i]);
                    return false;
                }
            }
        } else if (a == "--autoplay") {
            if (!value(v)) return false;
            o.autoplay = std::string(v);
        } else if (a == "--press-gap") {
            if (!value(v)) return false;
            if (!ParseNumber(v, o.pressGap) || !(o.pressGap >= 0) || o.pressGap > 60) {
                std::fprintf(stderr, "cattery: --press-gap wants seconds from 0 to 60, not '%s'\n", argv[i]);
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = std::string(v);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, o.seed)) {
                std::fprintf(stderr, "cattery: --seed wants a whole number, not '%s'\n", argv[i]);
                return false;
            }
        } else if (a.starts_with("--ads=") || a.starts_with("--ad-fill=") || a.starts_with("--ad-delay=")) {
            o.adArgs.emplace_back(a);
        } else if (a == "--version") {
            std::printf("cattery %s\n", CATTERY_VERSION);
            std::exit(0);
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "cattery: unknown option '%s'\n", argv[i]);
            return false;
        }
    }
    if (o.editorOptions.given && !o.editor) {
        std::fputs("cattery: --cages, --kinds, --steps and --level belong to --editor\n", stderr);
        return false;
    }
    return true;
}

// One copy of the game per data folder: the last one to save would win. False (after one
// message on stderr, and in a message box when a window would open) when another copy holds
// the folder or the folder cannot be locked at all: unlocked, two copies would undo each
// other's progress.
bool LockDataFolder(const std::string& dir, bool window, std::optional<engine::FolderLock>& lock) {
    engine::Files::CreateDirectories(dir);
    bool busy = false;
    std::string problem;
    lock = engine::FolderLock::Take(dir, &busy, &problem);
    if (lock) return true;
    std::string title = busy ? "Cattery is already running" : "Cattery cannot use its data folder";
    std::string text = busy ? "Another copy of Cattery is already running on the data folder " + dir +
                                  ". Close it first: two copies would overwrite each other's progress."
                            : "Cattery cannot lock its data folder (" + problem +
                                  "), so it does not start: another copy could undo its progress. "
                                  "Make " + dir + " a folder you can read, or give --data-dir.";
    std::fprintf(stderr, "cattery: %s\n", text.c_str());
    if (window) {
        // The box puts the folder on a line of its own; ShowError wraps the rest.
        const std::string box = busy ? "Another copy of Cattery is already running on the data folder\n" + dir +
                                           "\n\nClose it first: two copies would overwrite each other's progress."
                                     : text;
        engine::WindowBackend::ShowError(title, box);
    }
    return false;
}

// Big buffers (pictures being rasterised, surfaces, sounds) come and go from the start. glibc
// raises its mmap threshold each time one is freed, so the next ones land in the heap, and what
// the boot left there stayed resident for the whole run (a window held some 8 to 10 MB more
// through every level). Held fixed from the first line, each is given back when it is freed.
void HoldBigBuffersApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void Boot(engine::Engine& e, const Options& o) {
    engine::DebugPanel::Current().SetEnabled(o.debug);
    using Mode = engine::AdSimSettings::Mode;
    engine::DesktopServices::Install(e, engine::AdSimSettings::FromArgs(o.adArgs, kForPlayers ? Mode::None : Mode::Sim));
    if (o.editor) {
        BootEditor(o.editorOptions);
    } else if (!o.demo && CatteryGameBoot) {
        CatteryGameBoot(e);
    } else {
        engine::DemoScene::Build(e.root(), !o.still);
    }
}

int RunHeadless(const Options& o, engine::EngineConfig cfg, StartupTimings& timings) {
    engine::Engine e(cfg);
    auto backend = std::make_unique<engine::HeadlessBackend>(o.width, o.height);
    engine::HeadlessBackend& headless = *backend;
    e.SetBackend(std::move(backend));
    if (!headless.ok()) return 1;
    timings.Mark("backend");
    Boot(e, o);
    timings.Mark("boot");
    int frames = o.frames < 0 ? 60 : o.frames;
    std::vector<double> drawnFrameMs;  // the frames after the first that were drawn, update included
    for (int i = 0; i < frames && !e.quitRequested(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::uint64_t drawnBefore = headless.sceneRenderer() ? headless.sceneRenderer()->framesDrawn() : 0;
        e.backend().PumpEvents(e);
        e.Frame(1.f / 60.f);  // a virtual clock: as fast as the machine goes
        if (i == 0) timings.Mark("update");
        // Drawn as the window draws it (a frame that looks the same is skipped), so that a
        // headless run costs what a shown one does.
        e.backend().Render(e);
        if (i == 0 && o.timings) {
            timings.Mark("drawn");
            timings.PrintFirstFrame();
        }
        if (i > 0 && headless.sceneRenderer() && headless.sceneRenderer()->framesDrawn() != drawnBefore) {
            drawnFrameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    if (o.timings && !drawnFrameMs.empty()) {
        std::sort(drawnFrameMs.begin(), drawnFrameMs.end());
        std::printf("cattery: %zu frames drawn after the first, median %.3f ms a frame (update and draw)\n",
                    drawnFrameMs.size(), drawnFrameMs[drawnFrameMs.size() / 2]);
    }
    if (!o.screenshot.empty()) {
        if (!e.backend().SaveScreenshot(e, o.screenshot)) {
            std::fprintf(stderr, "cattery: the screenshot %s could not be written\n", o.screenshot.c_str());
            return 1;
        }
        std::printf("cattery: %d frames, screenshot %s (%dx%d)\n", frames, o.screenshot.c_str(), headless.width(),
                    headless.height());
    }
    return 0;
}

int RunWindow(const Options& o, engine::EngineConfig cfg, StartupTimings& timings) {
    engine::Engine e(cfg);
    auto backend = engine::WindowBackend::Open(GameWindowOptions(o.width, o.height, o.checkDrawing));
    if (!backend) {
        std::fputs("cattery: no window could be opened (try --headless)\n", stderr);
        return 1;
    }
    engine::WindowBackend& window = *backend;
    e.SetBackend(std::move(backend));
    timings.Mark("backend");
    Boot(e, o);
    timings.Mark("boot");
    if (o.debugPanel) engine::DebugPanel::Current().SetVisible(true);
    if (e.targetFrameRate <= 0) e.targetFrameRate = 60;
    int frames = 0;
    double elapsed = 0;
    window.RestartFramePacing();  // the frame pacing starts after the boot, without a wait
    const double busyAtStart = window.busySeconds();
    while (!e.quitRequested() && (o.frames < 0 || frames < o.frames)) {
        // The first frame goes up at once rather than a frame's period after the boot.
        float dt = frames == 0 ? 1.f / static_cast<float>(e.targetFrameRate) : window.WaitNextFrame(e.targetFrameRate);
        e.audioDevice().Poll();  // the sound device, once its thread has opened it
        window.PumpEvents(e);
        e.Frame(dt);
        if (frames == 0) timings.Mark("update");
        window.Render(e);
        if (frames == 0 && o.timings) {
            timings.Mark("drawn");
            timings.PrintFirstFrame();
        }
        ++frames;
        elapsed += dt;
    }
    if (o.checkDrawing) PrintDrawingCheck(window);
    if (!o.screenshot.empty() && !window.SaveScreenshot(e, o.screenshot)) return 1;
    if (o.frames >= 0 && elapsed > 0) {
        std::printf("cattery: %d frames in %.2f s (%.1f fps, %.2f ms of work a frame), %llu drawn, %llu unchanged, "
                    "%s renderer, vsync %s\n",
                    frames, elapsed, frames / elapsed, 1000 * (window.busySeconds() - busyAtStart) / std::max(frames, 1), static_cast<unsigned long long>(window.framesPresented()),
                    static_cast<unsigned long long>(window.framesSkipped()), window.rendererName().c_str(),
                    window.vsync() ? "on" : "off");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    HoldBigBuffersApart();
    StartupTimings timings;
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    const bool headless = o.autoplay.empty() ? o.headless : !(o.windowAsked && !o.headless);
    // An autoplay without --data-dir plays in a fresh folder of its own.
    std::optional<engine::FolderLock> lock;
    std::string dataDir = o.dataDir;
    if (o.autoplay.empty() || !o.dataDir.empty()) {
        std::string problem;
        if (dataDir.empty()) dataDir = engine::Files::DefaultPersistentDir(&problem);
        if (dataDir.empty()) {
            std::fprintf(stderr, "cattery: no data folder for the saved game: %s\n", problem.c_str());
            if (!headless) engine::WindowBackend::ShowError("Cattery has no data folder", problem);
            return 1;
        }
        if (!LockDataFolder(dataDir, !headless, lock)) return 1;
    }
    if (CatteryGamePrepare && !o.demo) CatteryGamePrepare(!headless);
    if (!o.autoplay.empty()) {
        return RunAutoplay({.levels = o.autoplay, .window = o.windowAsked && !o.headless, .width = o.width,
                            .height = o.height, .dataDir = o.dataDir, .seed = o.seed, .adArgs = o.adArgs,
                            .checkDrawing = o.checkDrawing, .pressGap = o.pressGap});
    }
    engine::EngineConfig cfg;
    cfg.persistentDir = dataDir;
    cfg.seed = o.seed;
    cfg.pictureCacheDir = engine::PictureDiskCache::DefaultFolder();
    const int status = o.headless ? RunHeadless(o, cfg, timings) : RunWindow(o, cfg, timings);
    if (o.timings) StartupTimings::PrintPeakMemory();
    return status;
}
