#pragma once
// How the desktop ad simulators behave, set from the command line:
//   --ads=sim (default) | --ads=off (nothing ever fills) | --ads=fail (every load fails)
//   --ad-fill=0.8   share of loads that fill in sim mode (0..1, default 1)
//   --ad-delay=1.5  seconds a load takes (0..30, default 1)

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AdSimSettings {
    enum class Mode { Sim, Off, Fail };
    Mode mode = Mode::Sim;
    double fillRate = 1.0;
    float loadDelay = 1.0f;
    std::uint64_t seed = 0;  // 0: varies from run to run
    // Full-screen ads pass the game through the background, as on a phone: paused when the
    // ad opens, resumed when it closes.
    bool passThroughBackground = true;

    // Reads the options above; anything else is left alone. A bad value keeps the default and
    // logs one warning.
    static AdSimSettings FromArgs(const std::vector<std::string>& args);
    static AdSimSettings FromArgs(int argc, char** argv);
};

}  // namespace engine
