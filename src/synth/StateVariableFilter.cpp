#include "synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

#include "synth/SampleRate.h"

namespace audio {

StateVariableFilter::Coefficients StateVariableFilter::Design(float freq, float q) {
    float x = 3.14159265f * std::clamp(freq, 10.f, 0.45f * kSampleRate) / kSampleRate;
    // tan(x): a rational fit good to 0.1% up to x = 1 (about 14 kHz), else the real thing.
    float g = x < 1 ? x * (15 - x * x) / (15 - 6 * x * x) : std::tan(x);
    Coefficients c;
    c.k = 1 / std::max(q, 0.05f);
    c.a1 = 1 / (1 + g * (g + c.k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
}

}  // namespace audio
