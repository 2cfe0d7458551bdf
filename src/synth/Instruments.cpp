#include "synth/Instruments.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// Ratios of a tuned bar (marimba-like: the bar's second mode tuned near two octaves up).
constexpr Synth::Partial kMarimba[] = {{1, 1, 1.1f}, {3.93f, 0.18f, 0.2f}, {9.2f, 0.04f, 0.07f}};
// A soft string: harmonics, the upper ones fading first.
constexpr Synth::Partial kPluck[] = {{1, 1, 1.3f}, {2, 0.32f, 0.7f}, {3, 0.12f, 0.4f}, {4, 0.05f, 0.22f}};
constexpr Synth::Partial kBass[] = {{1, 1, 1.6f}, {2, 0.22f, 0.5f}, {3, 0.05f, 0.25f}};
// A small bell: its inharmonic partials give the shimmer.
constexpr Synth::Partial kBell[] = {{1, 1, 1.1f}, {2.76f, 0.28f, 0.45f}, {5.40f, 0.1f, 0.18f}, {8.93f, 0.04f, 0.08f}};
// A thumb piano's tine: a clean fundamental with a faint metallic partial high above.
constexpr Synth::Partial kKalimba[] = {{1, 1, 0.9f}, {5.95f, 0.14f, 0.12f}, {3.0f, 0.04f, 0.3f}};

// The pad: a slow swell of a pure tone that hardly fades while held.
constexpr Synth::Partial kPad[] = {{1, 1, 8}};
constexpr float kPadAttack = 0.7f, kPadRelease = 0.9f;

}  // namespace

std::span<const Synth::Partial> Instruments::Partials(Instrument instrument) {
    switch (instrument) {
        case Instrument::Marimba: return kMarimba;
        case Instrument::Pluck: return kPluck;
        case Instrument::Bass: return kBass;
        case Instrument::Bell: return kBell;
        case Instrument::Kalimba: return kKalimba;
        default: return {};
    }
}

float Instruments::Frequency(int midi) { return 440.f * std::exp2((midi - 69) / 12.f); }

float Instruments::Length(Instrument instrument, float hold) {
    if (instrument == Instrument::Pad) return hold + kPadRelease;
    if (instrument == Instrument::Shaker) return 0.09f;
    float longest = 0;
    for (const auto& p : Partials(instrument)) longest = std::max(longest, p.decay);
    return longest;
}

void Instruments::Play(Synth& out, Instrument instrument, float at, int midi, float hold, float gain) {
    float f = Frequency(midi);
    switch (instrument) {
        case Instrument::Pad:
            out.Strike(at, f, gain, kPad, kPadAttack, hold + kPadRelease, kPadRelease);
            break;
        case Instrument::Shaker:
            out.NoiseBand({.at = at, .length = 0.09f, .band = 7000, .q = 0.8f, .filter = Synth::NoiseFilter::Highpass,
                           .level = {{0, 0}, {0.12f, 1}, {0.4f, 0.35f}, {1, 0}}, .gain = gain,
                           .seed = static_cast<std::uint32_t>(midi * 131 + 7)});
            break;
        case Instrument::Bass:
            out.Strike(at, f, gain, Partials(instrument), 0.012f);
            break;
        case Instrument::Pluck:
            out.Strike(at, f, gain, Partials(instrument), 0.004f);
            break;
        default:
            out.Strike(at, f, gain, Partials(instrument), 0.0025f);
            break;
    }
}

}  // namespace audio
