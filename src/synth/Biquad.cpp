#include "synth/Biquad.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Keeps the centre inside the band the filter forms are good for.
double Omega(float freq, float rate) {
    double f = std::clamp(static_cast<double>(freq), 10.0, 0.45 * rate);
    return 2 * kPi * f / rate;
}

// Moving filters set new coefficients every few samples, so sin and cos come from short
// series where they are exact to 1e-9 (below a quarter of the rate), else from the library.
void SinCos(double w, double& s, double& c) {
    if (w > kPi / 2) {
        s = std::sin(w);
        c = std::cos(w);
        return;
    }
    double w2 = w * w;
    s = w * (1 - w2 / 6 * (1 - w2 / 20 * (1 - w2 / 42 * (1 - w2 / 72 * (1 - w2 / 110)))));
    c = 1 - w2 / 2 * (1 - w2 / 12 * (1 - w2 / 30 * (1 - w2 / 56 * (1 - w2 / 90 * (1 - w2 / 132)))));
}

Biquad::Coefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    double inv = 1 / a0;
    return {static_cast<float>(b0 * inv), static_cast<float>(b1 * inv), static_cast<float>(b2 * inv),
            static_cast<float>(a1 * inv), static_cast<float>(a2 * inv)};
}

}  // namespace

Biquad::Coefficients Biquad::Lowpass(float freq, float q, float rate) {
    double s, c;
    SinCos(Omega(freq, rate), s, c);
    double alpha = s / (2 * q);
    return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad::Coefficients Biquad::Highpass(float freq, float q, float rate) {
    double s, c;
    SinCos(Omega(freq, rate), s, c);
    double alpha = s / (2 * q);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad::Coefficients Biquad::Bandpass(float freq, float q, float rate) {
    double s, c;
    SinCos(Omega(freq, rate), s, c);
    double alpha = s / (2 * q);
    return Normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad::Coefficients Biquad::HighShelf(float freq, float gainDb, float rate) {
    double s, c;
    SinCos(Omega(freq, rate), s, c);
    double a = std::pow(10.0, gainDb / 40.0);
    double k = 2 * std::sqrt(a) * (s / 2 * std::sqrt(2.0));
    return Normalised(a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - k),
                      (a + 1) - (a - 1) * c + k, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - k);
}

}  // namespace audio
