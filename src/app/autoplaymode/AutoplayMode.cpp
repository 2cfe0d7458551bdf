/*
 * Lets an automatic player play a requested number of levels and reports how it went. RunAutoplay
 * checks the request, builds an engine with a window or headless backend, sets the starting level,
 * installs the services and boots the game, in that order. It then drives the player until it is
 * done, fails or the run is asked to quit, and prints the summary in each case. The exit code is 2
 * for a malformed level request, 1 when the run could not start or finish, and 0 otherwise.
 */
#include "app/autoplaymode/AutoplayMode.h"

#include "app/ForPlayers.h"

#include <stdlib.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game/WindowIdentity.h"
#include "autoplay/AutoPlayer.h"
#include "platform/Platform.h"
#include "render/HeadlessBackend.h"
#include "render/WindowBackend.h"
#include "services/DesktopServices.h"

// Weak, so the program links without a definition; the address is then null, which RunAutoplay
// tests before building an engine.
void CatteryGameBoot(engine::Engine& engine) __attribute__((weak));

namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr float kWindowPressGap = 0.45f;  // seconds between presses a viewer can follow
constexpr double kWindowLinger = 1.5;     // the last board stays up this long before the window closes

bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check refuses trailing characters: "30x" parses as 30 but stops before the x, so it
    // fails.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "N" or "A-B"; `first` is 0 when the run starts where the player is.
bool ParseLevels(const std::string& text, int& first, int& count) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) {
        first = 0;
        return ParseInt(text, count) && count >= 1;
    }
    int last = 0;
    // An empty part fails to parse, so "-5" and "12-" are refused, as is a reversed range such as
    // "40-12".
    if (!ParseInt(std::string_view(text).substr(0, dash), first) ||
        !ParseInt(std::string_view(text).substr(dash + 1), last) || first < 1 || last < first) {
        return false;
    }
    // Both ends count: "12-40" gives 40 - 12 + 1 = 29 levels. With first at least 1 the sum cannot
    // overflow.
    count = last - first + 1;
    return true;
}

std::string FreshDataDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "cattery-autoplay-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so dir then holds the real path; an empty string tells
    // the caller it failed.
    return ::mkdtemp(dir.data()) ? dir : std::string();
}

void PrintLevel(const AutoPlayer::LevelRecord& r) {
    std::printf("autoplay: level %d won in %d moves (%d presses), %.1f s on the clock\n", r.level, r.moves, r.presses, r.seconds);
    // Flushed per level so that progress shows as it happens even when the output goes to a pipe.
    std::fflush(stdout);
}

}  // namespace

int RunAutoplay(const AutoplayRequest& request) {
    int first = 0, count = 0;
    if (!ParseLevels(request.levels, first, count)) {
        std::fprintf(stderr, "cattery: --autoplay wants a number of levels (30) or a range (12-40), not '%s'\n",
                     request.levels.c_str());
        return 2;
    }
    if (!CatteryGameBoot) {
        std::fputs("cattery: this build has no game to play\n", stderr);
        return 1;
    }
    engine::EngineConfig cfg;
    cfg.persistentDir = request.dataDir.empty() ? FreshDataDir() : request.dataDir;
    // A seed of 0 counts as not given.
    cfg.seed = request.seed ? request.seed : kDefaultSeed;
    if (cfg.persistentDir.empty()) {
        std::fputs("cattery: no temporary folder for the autoplay's player could be made\n", stderr);
        return 1;
    }
    engine::Engine e(cfg);
    if (request.window) {
        auto backend = engine::WindowBackend::Open(GameWindowOptions(request.width, request.height, request.checkDrawing));
        if (!backend) {
            std::fputs("cattery: no window could be opened (autoplay runs headless without --window)\n", stderr);
            return 1;
        }
        e.SetBackend(std::move(backend));
    } else {
        e.SetBackend(std::make_unique<engine::HeadlessBackend>(request.width, request.height));
        // The game's plain log lines would drown the summary; warnings and errors still show.
        engine::Log::SetMinimumEchoLevel(engine::LogLevel::Warning);
    }
    if (first > 0) {
        // A folder of the user's own: its level changes for the run, and that is said.
        const int was = e.prefs().GetInt("CurrentLevel", 1);
        if (!request.dataDir.empty() && e.prefs().HasKey("CurrentLevel") && was != first) {
            std::fprintf(stderr, "cattery: autoplay: %s was on level %d; the run starts it at level %d\n",
                         cfg.persistentDir.c_str(), was, first);
        }
        // Stored before the game boots, so boot code already finds the chosen level. A plain count
        // leaves first at 0 and the stored level untouched.
        e.prefs().SetInt("CurrentLevel", first);
    }

    using Mode = engine::AdSimSettings::Mode;
    engine::AdSimSettings ads = engine::AdSimSettings::FromArgs(request.adArgs, kForPlayers ? Mode::None : Mode::Sim);
    // The ad simulation shares the engine's seed, so one number in the request sets both.
    ads.seed = cfg.seed;
    engine::DesktopServices::Install(e, ads);
    CatteryGameBoot(e);

    AutoPlayer::Options po;
    po.levels = count;
    // A negative gap means none was asked for, while 0 is honoured. Headless runs keep the default
    // gap from AutoPlayer::Options.
    if (request.window) po.pressGap = request.pressGap >= 0 ? request.pressGap : kWindowPressGap;
    AutoPlayer player(e, po);
    player.onLevelWon = PrintLevel;

    const auto wallStart = std::chrono::steady_clock::now();
    bool closedByUser = false;
    if (request.window) {
        // The cast holds because the same request.window test installed a WindowBackend above.
        auto& window = static_cast<engine::WindowBackend&>(e.backend());
        if (e.targetFrameRate <= 0) e.targetFrameRate = 60;
        // The result of this first wait is dropped; only the waits inside the loop feed e.Frame.
        window.WaitNextFrame(e.targetFrameRate);
        double doneAt = -1;
        while (!e.quitRequested()) {
            float dt = window.WaitNextFrame(e.targetFrameRate);
            e.audioDevice().Poll();
            window.PumpEvents(e);
            // The player acts after the window's events are pumped and before the frame runs, and
            // the result is then drawn in the same pass.
            player.Tick();
            e.Frame(dt);
            window.Render(e);
            if (player.failed()) break;
            if (player.done()) {
                // Keeps the moment the player was first seen done; -1 means not yet. Done at 80.0
                // s, the loop ends at the first frame at or past 81.5 s.
                if (doneAt < 0) doneAt = e.clock().realtime;
                if (e.clock().realtime - doneAt >= kWindowLinger) break;
            }
        }
        // Closing the window during the final linger is not an abort, since the levels are already
        // won.
        closedByUser = e.quitRequested() && !player.done() && !player.failed();
    } else {
        AutoPlayer::PlayHeadless(e, player);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const AutoPlayer::Stats& s = player.stats();
    // Read back after the run, so the summary shows the level stored at its end.
    const int level = e.prefs().GetInt("CurrentLevel", 1);
    std::printf(
        "autoplay: %zu of %d levels won, now on level %d; %d cage presses, %d button presses; skins claimed: %d "
        "through a rewarded ad, %d free; %d late skips; ads closed: %d rewarded, %d interstitial, %d app-open; "
        "%llu frames, %.0f s of game time in %.2f s\n",
        s.won.size(), count, level, s.cagePresses, s.buttonPresses, s.claims, s.freeClaims, s.lateSkips, s.rewardedAds,
        s.interstitials, s.appOpenAds, static_cast<unsigned long long>(e.clock().frameCount), e.clock().time, wall);
    std::printf("autoplay: the player's files are in %s\n", cfg.persistentDir.c_str());
    if (request.window && request.checkDrawing) PrintDrawingCheck(static_cast<engine::WindowBackend&>(e.backend()));
    // Tested after the summary, so a failed run still prints its counts and the folder of its
    // files.
    if (player.failed()) {
        std::fprintf(stderr, "cattery: autoplay failed: %s\n", player.error().c_str());
        return 1;
    }
    if (closedByUser) {
        std::fputs("cattery: autoplay stopped: the window was closed\n", stderr);
        return 1;
    }
    return 0;
}

void PrintDrawingCheck(const engine::WindowBackend& window) {
    const auto& c = window.drawingCheck();
    // drawnShare is a sum over the compared frames, so it is divided by their number: a sum of 30
    // over 120 frames prints 25.0 %. With no frames it prints 0.0 instead of dividing by zero.
    std::printf("cattery: %llu frames drawn in regions compared with the same frames drawn whole: %llu differ, %llu pixels "
                "in all; %.1f %% of the frame drawn on average\n",
                static_cast<unsigned long long>(c.frames), static_cast<unsigned long long>(c.differingFrames),
                static_cast<unsigned long long>(c.differingPixels), c.frames ? 100 * c.drawnShare / static_cast<double>(c.frames) : 0.0);
}
