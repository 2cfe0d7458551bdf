#include "synth/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/Biquad.h"

namespace audio {
namespace {

// Measured on pairs of samples averaged (flat to well past 8 kHz), at half the cost.
constexpr int kRate = kSampleRate / 2;
constexpr int kHop = kRate / 40;           // 25 ms
constexpr int kHopsPerWindow = 4;          // 100 ms
constexpr int kSettle = kRate / 50;        // the weighting's memory, for sampled windows
constexpr std::size_t kLong = 4 * kSampleRate;

struct Weighting {
    Biquad low, presence;
    Weighting() {
        low.Set(Biquad::Highpass(80, 0.5f, kRate));
        presence.Set(Biquad::HighShelf(1500, 4, kRate));
    }
    float operator()(const float* pair) { return presence.Process(low.Process(0.5f * (pair[0] + pair[1]))); }
};

}  // namespace

float Loudness::Of(std::span<const float> x) {
    const std::size_t pairs = x.size() / 2;
    double best = 0;
    if (x.size() > kLong) {
        // Music and other long sounds: a window every half second tells enough.
        constexpr std::size_t kWindow = kHop * kHopsPerWindow;
        for (std::size_t start = 0; start + kWindow <= pairs; start += kRate / 2) {
            Weighting w;
            for (std::size_t i = start >= kSettle ? start - kSettle : 0; i < start; ++i) w(&x[2 * i]);
            double sum = 0;
            for (std::size_t i = start; i < start + kWindow; ++i) {
                float y = w(&x[2 * i]);
                sum += static_cast<double>(y) * y;
            }
            best = std::max(best, sum);
        }
    } else {
        // Energy per 25 ms; a window is four of them. A sound shorter than a window is
        // padded with silence.
        Weighting w;
        std::vector<double> hops(std::max<std::size_t>((pairs + kHop - 1) / kHop, kHopsPerWindow), 0.0);
        for (std::size_t i = 0; i < pairs; ++i) {
            float y = w(&x[2 * i]);
            hops[i / kHop] += static_cast<double>(y) * y;
        }
        for (std::size_t h = 0; h + kHopsPerWindow <= hops.size(); ++h) {
            double sum = 0;
            for (int k = 0; k < kHopsPerWindow; ++k) sum += hops[h + k];
            best = std::max(best, sum);
        }
    }
    return static_cast<float>(10 * std::log10(best / (kHop * kHopsPerWindow) + 1e-12));
}

float Loudness::Of(std::span<const std::int16_t> samples) {
    std::vector<float> x(samples.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = samples[i] / 32768.f;
    return Of(std::span<const float>(x));
}

}  // namespace audio
