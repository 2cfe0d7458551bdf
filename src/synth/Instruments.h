#pragma once
// The game's few instruments, each a recipe for one note: struck ones as sets of decaying
// partials, the pad as a slow swell of a pure tone, the shaker as a puff of high noise.

#include <span>

#include "synth/Synth.h"

namespace audio {

enum class Instrument { Marimba, Pluck, Bass, Bell, Kalimba, Pad, Shaker };

class Instruments {
public:
    static std::span<const Synth::Partial> Partials(Instrument instrument);
    static float Frequency(int midi);
    // Adds one note to `out` at `at` seconds; `hold` matters only to the pad.
    static void Play(Synth& out, Instrument instrument, float at, int midi, float hold, float gain);
    // How long the note sounds, release and ringing included.
    static float Length(Instrument instrument, float hold);
};

}  // namespace audio
