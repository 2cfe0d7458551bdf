#include <gtest/gtest.h>

#include <cmath>

#include "synth/Loudness.h"
#include "synth/Synth.h"

using namespace audio;

TEST(SoundSynth, StruckPartialFollowsItsFormulaInEveryLane) {
    // The partials are stepped eight samples at a time in eight lanes; any lane out of step
    // would buzz at an eighth of the rate.
    const Synth::Partial partial[] = {{1, 0.5f, 0.4f}};
    Synth s(0.5f);
    s.Strike(0, 440, 1, partial, 0.f);
    const double w = 2 * 3.14159265358979323846 * 440 / kSampleRate, r = std::pow(10.0, -3.0 / (0.4 * kSampleRate));
    const int tail = Synth::ToSamples(0.01f);  // the last 10 ms fade out
    const int n = Synth::ToSamples(0.4f);
    double worst = 0;
    for (int k = 1; k < n - tail; ++k) worst = std::max(worst, std::fabs(s.samples()[k] - 0.5 * std::pow(r, k) * std::sin(w * k)));
    EXPECT_LT(worst, 1e-4);
    EXPECT_EQ(s.samples()[n + 10], 0.f) << "nothing after the ring";
}

TEST(SoundSynth, LoopBufferCarriesRingingAndRoomOverTheLoopPoint) {
    // A note struck near the end of a one-second loop sounds on past its start, the room's
    // answer too: the loop equals a straight two-second render folded over.
    const Synth::Partial partial[] = {{1, 1, 0.6f}, {2.7f, 0.3f, 0.3f}};
    const Reverb::Settings room{.decay = 0.3f, .wet = 0.5f};
    const int n = kSampleRate;
    Synth loop = Synth::OfSamples(n, true), line = Synth::OfSamples(2 * n, false);
    for (Synth* s : {&loop, &line}) {
        s->Strike(0.1f, 330, 0.5f, partial);
        s->Strike(0.8f, 440, 1, partial);
        s->AddReverb(room);
    }
    double worst = 0, largest = 0;
    for (int k = 0; k < n; ++k) {
        double folded = line.samples()[k] + line.samples()[k + n];
        worst = std::max(worst, std::fabs(loop.samples()[k] - folded));
        largest = std::max(largest, std::fabs(folded));
    }
    EXPECT_GT(std::fabs(loop.samples()[1000]), 0.01f) << "the late note still rings at the start";
    EXPECT_LT(worst, 1e-4 * largest);
}

TEST(SoundSynth, EffectEndsWhenItsSoundDoesAtTheAskedLevelUnderTheCeiling) {
    // A short tone in a long buffer: the clip stops soon after the tone (so "is playing"
    // ends with the sound), at the asked loudness.
    Synth quiet(1.0f);
    quiet.Tone({.hold = 0.1f, .pitch = 600, .gain = 0.3f, .release = 0.05f});
    engine::AudioClip clip = std::move(quiet).ToEffect("t", -20);
    EXPECT_GT(clip.Duration(), 0.14f);
    EXPECT_LT(clip.Duration(), 0.2f);
    EXPECT_NEAR(Loudness::Of(std::span<const std::int16_t>(clip.samples)), -20, 0.3);
    // Asked for more than the ceiling allows, it stops at the ceiling.
    Synth loud(0.3f);
    loud.Tone({.hold = 0.2f, .pitch = 600, .release = 0.05f});
    clip = std::move(loud).ToEffect("t", 0);
    int peak = 0;
    for (auto v : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 25000);
    EXPECT_LT(peak, 29204);
}
