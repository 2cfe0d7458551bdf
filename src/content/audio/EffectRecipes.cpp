#include "content/audio/EffectRecipes.h"

#include <utility>

#include "synth/Instruments.h"
#include "synth/Synth.h"

namespace audio {
namespace {

float Hz(int midi) { return Instruments::Frequency(midi); }

// A bright, short-lived bell for coins and glitter.
constexpr Synth::Partial kCoin[] = {{1, 1, 0.6f}, {2, 0.3f, 0.35f}, {3, 0.16f, 0.22f}, {4.16f, 0.1f, 0.1f}};
constexpr Synth::Partial kGlitter[] = {{1, 1, 0.35f}, {2.76f, 0.25f, 0.15f}, {5.4f, 0.08f, 0.06f}};

}  // namespace

// A soft wooden "pok": a sine drop with a faint overtone and the lightest tick of a touch.
engine::AudioClip EffectRecipes::Click() {
    Synth s(0.08f);
    Synth::ToneParams body{.hold = 0.004f, .pitch = {{0, 1250}, {1, 820}}, .gain = 1,
                  .attack = 0.0015f, .decay = 0.03f, .sustain = 0.3f, .release = 0.045f};
    s.Tone(body);
    body.pitch = {{0, 2500}, {1, 1640}};
    body.gain = 0.15f;
    body.release = 0.02f;
    s.Tone(body);
    s.NoiseBand({.length = 0.006f, .band = 3600, .q = 1.5f, .level = {{0, 0}, {0.2f, 1}, {1, 0}}, .gain = 0.2f, .seed = 11});
    return std::move(s).ToEffect("sfx/CLICK", kClickLevel);
}

// A happy run up the major chord on mallets, a held chord with bass, and a little sparkle.
engine::AudioClip EffectRecipes::Win() {
    Synth s(2.3f);
    const int run[] = {67, 72, 76, 79, 76, 79};
    const float when[] = {0, 0.11f, 0.22f, 0.33f, 0.5f, 0.6f};
    for (int i = 0; i < 6; ++i) {
        Instruments::Play(s, Instrument::Marimba, when[i], run[i], 0, 0.7f);
        Instruments::Play(s, Instrument::Bell, when[i], run[i] + 12, 0, 0.1f);
    }
    const float chordAt = 0.76f;
    Instruments::Play(s, Instrument::Marimba, chordAt, 84, 0, 0.85f);
    Instruments::Play(s, Instrument::Bell, chordAt, 96, 0, 0.2f);
    for (int midi : {72, 76, 79}) Instruments::Play(s, Instrument::Pluck, chordAt, midi, 0, 0.3f);
    Instruments::Play(s, Instrument::Bass, chordAt, 48, 0, 0.5f);
    const int sparkle[] = {100, 103, 108};
    for (int i = 0; i < 3; ++i) s.Strike(0.9f + 0.08f * i, Hz(sparkle[i]), 0.09f - 0.02f * i, kGlitter, 0.001f);
    s.AddReverb({.decay = 1.2f, .damping = 0.35f, .wet = 0.22f});
    return std::move(s).ToEffect("sfx/WIN", kEffectLevel);
}

// "Ta-ta-ta-taa!": a soft brass call, a low drum under the long note, glitter falling over it.
engine::AudioClip EffectRecipes::GetGift() {
    Synth s(2.1f);
    auto brass = [&](float at, int midi, float hold, float gain) {
        bool held = hold > 0.3f;
        s.Tone({.at = at, .hold = hold, .pitch = Hz(midi), .wave = Wave::Saw, .gain = gain,
                .attack = 0.018f, .decay = 0.12f, .sustain = 0.7f, .release = held ? 0.25f : 0.06f,
                .vibratoRate = 5.5f, .vibratoDepth = held ? 0.18f : 0.f, .cutoff = 650, .cutoffOpening = 3});
    };
    for (int i = 0; i < 3; ++i) brass(0.12f * i, 67, 0.06f, 0.6f);
    const float longAt = 0.38f;
    brass(longAt, 72, 0.75f, 0.8f);
    brass(longAt, 67, 0.75f, 0.3f);
    brass(longAt, 64, 0.75f, 0.3f);
    s.Tone({.at = longAt, .hold = 0.02f, .pitch = {{0, 120}, {1, 80}}, .gain = 0.6f,
            .attack = 0.004f, .decay = 0.15f, .sustain = 0.3f, .release = 0.5f});
    const int glitter[] = {84, 88, 91, 93, 96, 93, 98, 100};
    for (int i = 0; i < 8; ++i) s.Strike(longAt + 0.08f + 0.075f * i, Hz(glitter[i]), 0.14f, kGlitter, 0.001f);
    Instruments::Play(s, Instrument::Bell, longAt + 0.72f, 96, 0, 0.18f);
    s.AddReverb({.decay = 1.3f, .damping = 0.3f, .wet = 0.25f});
    return std::move(s).ToEffect("sfx/GETGIFT", kEffectLevel);
}

// Four cats fly off: a pop, a rising whoosh of air, and sparkles climbing the scale.
engine::AudioClip EffectRecipes::FullCage() {
    Synth s(1.15f);
    s.Tone({.hold = 0.008f, .pitch = {{0, 720}, {1, 160}}, .gain = 1,
            .attack = 0.001f, .decay = 0.03f, .sustain = 0.4f, .release = 0.06f});
    s.NoiseBand({.length = 0.02f, .band = 2400, .q = 1, .level = {{0, 0}, {0.1f, 1}, {1, 0}}, .gain = 0.35f, .seed = 31});
    s.NoiseBand({.at = 0.03f, .length = 0.9f, .band = {{0, 500}, {1, 4500}}, .q = 3,
                 .level = {{0, 0}, {0.3f, 1}, {0.7f, 0.6f}, {1, 0}}, .gain = 0.55f, .seed = 32});
    s.Tone({.at = 0.05f, .hold = 0.5f, .pitch = {{0, 500}, {1, 1500}}, .gain = 0.15f,
            .attack = 0.2f, .decay = 0, .sustain = 1, .release = 0.3f});
    const int rise[] = {96, 98, 100, 103, 105, 108, 110, 112};
    for (int i = 0; i < 8; ++i) s.Strike(0.1f + 0.085f * i, Hz(rise[i]), 0.4f * (1 - 0.06f * i), kGlitter, 0.001f);
    s.AddReverb({.decay = 0.8f, .damping = 0.3f, .wet = 0.2f, .size = 0.7f});
    return std::move(s).ToEffect("sfx/FULL_4CAT", kEffectLevel);
}

// A soft hop: a little upward "bwip" with a puff of air as the cat pushes off.
engine::AudioClip EffectRecipes::CatMove() {
    Synth s(0.25f);
    s.Tone({.hold = 0.07f, .pitch = {{0, 300}, {0.45f, 640}, {1, 540}}, .wave = Wave::Triangle, .gain = 1,
            .attack = 0.012f, .decay = 0.06f, .sustain = 0.5f, .release = 0.09f, .cutoff = 1800});
    s.NoiseBand({.length = 0.06f, .band = 900, .q = 0.7f, .filter = Synth::NoiseFilter::Lowpass,
                 .level = {{0, 0}, {0.2f, 1}, {1, 0}}, .gain = 0.15f, .seed = 21});
    return std::move(s).ToEffect("sfx/CAT_MOVE", kHopLevel);
}

// A coin: a quick grace note a fourth below, then a bright ringing ding.
engine::AudioClip EffectRecipes::Bonus() {
    Synth s(0.9f);
    s.Tone({.hold = 0.045f, .pitch = Hz(83), .wave = Wave::Pulse, .gain = 0.45f,
            .attack = 0.002f, .decay = 0.04f, .sustain = 0.6f, .release = 0.02f, .cutoff = 5000});
    s.Tone({.at = 0.065f, .hold = 0.04f, .pitch = Hz(88), .wave = Wave::Pulse, .gain = 0.3f,
            .attack = 0.002f, .decay = 0.05f, .sustain = 0.3f, .release = 0.06f, .cutoff = 6000});
    s.Strike(0.065f, Hz(88), 1, kCoin, 0.001f);
    s.AddReverb({.decay = 0.6f, .damping = 0.4f, .wet = 0.15f, .size = 0.6f});
    return std::move(s).ToEffect("sfx/BONUS", kEffectLevel);
}

}  // namespace audio
