#pragma once
// How the desktop ad simulators behave, set from the command line:
//   --ads=sim | --ads=off (nothing ever fills) | --ads=fail (every load fails)
//   --ads=none: no ad network at all, as a build for players without one: no banner, no
//               interstitial, no app-open ad; every reward is paid at once
// The default is the caller's: sim where we develop, none in a build for players.
//   --ad-fill=0.8   share of loads that fill in sim mode (0..1, default 1)
//   --ad-delay=1.5  seconds a load takes (0..30, default 1)

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AdSimSettings {
    enum class Mode { Sim, Off, Fail, None };
    Mode mode = Mode::Sim;
    double fillRate = 1.0;
    float loadDelay = 1.0f;
    std::uint64_t seed = 0;  // 0: varies from run to run
    // Full-screen ads pass the game through the background, as on a phone: paused when the
    // ad opens, resumed when it closes.
    bool passThroughBackground = true;

    // Reads the options above; anything else is left alone. A bad value keeps the default and
    // logs one warning.
    static AdSimSettings FromArgs(const std::vector<std::string>& args, Mode fallback = Mode::Sim);
    static AdSimSettings FromArgs(int argc, char** argv, Mode fallback = Mode::Sim);
    static const char* NameOf(Mode mode);
};

}  // namespace engine
