#pragma once
// A second-order filter (the well-known cookbook forms). Setting new coefficients keeps the
// state, so a filter can move while it runs (formants).
//
// Everything used per sample is inline and the designs return plain values: a filter whose
// address never leaves the loop stays in registers, where one handed to an outside function
// would be reloaded after every store to the output.

#include "synth/SampleRate.h"

namespace audio {

class Biquad {
public:
    struct Coefficients {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    static Coefficients Lowpass(float freq, float q, float rate = kSampleRate);
    static Coefficients Highpass(float freq, float q, float rate = kSampleRate);
    static Coefficients Bandpass(float freq, float q, float rate = kSampleRate);  // 0 dB at the centre
    static Coefficients HighShelf(float freq, float gainDb, float rate = kSampleRate);

    void Set(const Coefficients& c) { c_ = c; }

    float Process(float x) {
        float y = c_.b0 * x + z1_;
        z1_ = c_.b1 * x - c_.a1 * y + z2_;
        z2_ = c_.b2 * x - c_.a2 * y;
        return y;
    }

private:
    Coefficients c_;
    float z1_ = 0, z2_ = 0;
};

}  // namespace audio
