#pragma once
// One oscillator: sine from a table, triangle, and band-limited saw and pulse (polynomial
// smoothing at each jump, so bright voices do not alias into whistles). Inline: voices call
// it for every sample.

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/SampleRate.h"

namespace audio {

enum class Wave { Sine, Triangle, Saw, Pulse };

class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, float width = 0.5f, float phase = 0)
        : wave_(wave), width_(width), phase_(phase) {}

    // The next sample at `freq` Hz; the phase moves on one sample.
    float Next(float freq) {
        float dt = std::clamp(freq * (1.f / kSampleRate), 0.f, 0.49f);
        float t = phase_;
        float out;
        switch (wave_) {
            case Wave::Sine: out = Sine(t); break;
            case Wave::Triangle: out = t < 0.5f ? 4 * t - 1 : 3 - 4 * t; break;
            case Wave::Saw: out = 2 * t - 1 - Blep(t, dt); break;
            case Wave::Pulse:
            default: {
                float t2 = t - width_;
                if (t2 < 0) t2 += 1;
                // The offset keeps a narrow pulse free of DC.
                out = (t < width_ ? 1.f : -1.f) + Blep(t, dt) - Blep(t2, dt) + 1 - 2 * width_;
                break;
            }
        }
        phase_ = t + dt;
        if (phase_ >= 1) phase_ -= 1;
        return out;
    }

    // sin(2 pi turns), from a table with linear interpolation (error about 1e-6).
    static float Sine(float turns) {
        const auto& t = Table();
        float x = (turns - std::floor(turns)) * kTableSize;
        int i = static_cast<int>(x);
        if (i >= kTableSize) i = kTableSize - 1;
        return t[i] + (t[i + 1] - t[i]) * (x - i);
    }

private:
    static constexpr int kTableSize = 1024;
    static const std::array<float, kTableSize + 1>& Table();

    // The correction that rounds off a unit jump at phase 0 (t: phase, dt: phase step).
    static float Blep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }

    Wave wave_;
    float width_;
    float phase_;  // in turns, [0, 1)
};

}  // namespace audio
