#include "synth/CatVoice.h"

#include <algorithm>
#include <cmath>

#include "synth/Biquad.h"
#include "synth/Noise.h"
#include "synth/Synth.h"

namespace audio {
namespace {

constexpr int kBlock = 32;

// Resonances of a person's mouth for a shape (Hz); a cat's are these times `size`.
float First(float open) { return 300 + 550 * open; }
float Second(float front, float open) { return 850 + 1350 * front - 150 * open; }
float Third(float front) { return 2500 + 400 * front; }

// The mouth: three resonances and a little of the plain source, run as the four lanes of
// one vector filter step (lane 3 passes its input straight through). GCC and Clang vector
// types: the compiler would not vectorise this loop by itself.
struct Mouth {
    typedef float Lanes __attribute__((vector_size(16)));
    Lanes b0{0, 0, 0, 1}, b1{}, b2{}, a1{}, a2{};
    Lanes gain{1, 0, 0, 0.05f};
    Lanes z1{}, z2{};

    void Shape(int lane, const Biquad::Coefficients& c, float g) {
        b0[lane] = c.b0, b1[lane] = c.b1, b2[lane] = c.b2, a1[lane] = c.a1, a2[lane] = c.a2;
        gain[lane] = g;
    }
    // In place over `n` samples.
    void Process(float* x, int n) {
        for (int i = 0; i < n; ++i) {
            Lanes in = Lanes{} + x[i];
            Lanes y = b0 * in + z1;
            z1 = b1 * in - a1 * y + z2;
            z2 = b2 * in - a2 * y;
            y *= gain;
            x[i] = (y[0] + y[1]) + (y[2] + y[3]);
        }
    }
};

void Sing(const CatVoice::Syllable& s, std::uint32_t seed, std::vector<float>& out) {
    int n = Synth::ToSamples(s.length);
    out.assign(std::max(n, 0), 0.f);
    if (n <= 0) return;
    Oscillator larynx(s.wave, s.width);
    Noise noise(seed);
    Noise wander(seed * 2654435761u + 1);
    Biquad tilt;
    tilt.Set(Biquad::Lowpass(s.tilt, 0.6f));
    Mouth mouth;
    const float dt = 1.f / kSampleRate;
    // Slow random drift of pitch and, for a growl, quick random wavering of level.
    float drift = 0, growl = 0;
    float level = s.level.At(0);
    for (int b = 0; b < n; b += kBlock) {
        int len = std::min(kBlock, n - b);
        float t = b * dt;
        float u = static_cast<float>(b) / n;
        drift += 0.02f * (wander.Next() * 0.6f - drift);
        growl += 0.35f * (wander.Next() - growl);
        float semis = drift + s.rough * 0.6f * growl;
        if (s.vibratoDepth > 0) semis += s.vibratoDepth * std::min(1.f, u * 4) * Oscillator::Sine(s.vibratoRate * t);
        float f0 = s.pitch.At(u) * std::exp2(semis / 12);
        float open = std::clamp(s.open.At(u), 0.f, 1.f), front = std::clamp(s.front.At(u), 0.f, 1.f);
        // A closed mouth passes less of the higher resonances.
        mouth.Shape(0, Biquad::Bandpass(First(open) * s.size, 3.5f), s.gain);
        mouth.Shape(1, Biquad::Bandpass(Second(front, open) * s.size, 6.f), (0.35f + 0.5f * open) * s.gain);
        mouth.Shape(2, Biquad::Bandpass(Third(front) * s.size, 8.f), (0.15f + 0.25f * open * front) * s.gain);
        mouth.gain[3] = 0.05f * s.gain;
        float nextLevel = s.level.At(static_cast<float>(b + len) / n) * (1 - s.rough * 0.5f * (0.5f + 0.5f * growl));
        float step = (nextLevel - level) / len;
        float flutterDepth = std::clamp(s.flutter.At(u), 0.f, 1.f);
        for (int i = 0; i < len; ++i) {
            float amp = level + step * i;
            if (flutterDepth > 0) {
                float phase = s.flutterRate * (t + i * dt);
                float gate = 0.5f + 0.5f * Oscillator::Sine(phase);
                amp *= 1 - flutterDepth * gate * gate;
            }
            out[b + i] = (tilt.Process(larynx.Next(f0)) + s.breath * noise.Next()) * amp;
        }
        mouth.Process(out.data() + b, len);
        level = nextLevel;
    }
}

}  // namespace

float CatVoice::Length() const {
    float end = 0;
    for (const auto& s : syllables) end = std::max(end, s.at + s.length);
    return end;
}

void CatVoice::Render(Synth& out, float at) const {
    std::vector<float> buffer;
    std::uint32_t k = 0;
    for (const auto& s : syllables) {
        Sing(s, seed * 7919u + ++k, buffer);
        out.Mix(buffer, Synth::ToSamples(at + s.at), 1);
    }
}

}  // namespace audio
