/*
 * Reduces a clip to six numbers and turns two such sets into one distance. The samples are read
 * twice: short loudness steps give the sounding length and the bursts, then overlapping frames
 * give brightness and pitch from one power spectrum each. The transform runs forward and back in
 * the same buffer, so the spectrum has to be summed before the autocorrelation replaces it.
 * Nothing is kept between calls.
 */
#include "content/audio/SoundMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace {

constexpr int kFrame = 1024;  // analysed samples per frame, zero-padded to twice that
constexpr int kHop = 512;
constexpr double kPi = 3.14159265358979323846;

// Works in place, and the size must be a power of two. The inverse leaves out the division by the
// size, which cancels here because the results are used only as ratios to lag 0.
void Fft(std::vector<std::complex<double>>& a, bool inverse) {
    const std::size_t n = a.size();
    // j counts in reversed bit order (4, 2, 6, 1, ... for n = 8), and the test i < j swaps each
    // pair just once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        double ang = 2 * kPi / static_cast<double>(len) * (inverse ? 1 : -1);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k, w *= wl) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Takes a copy because it sorts. The index rounds down, so four values at p = 0.5 give the second.
float Percentile(std::vector<float> v, float p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<float>(v.size() - 1))];
}

}  // namespace

SoundMeasures SoundMeasures::Of(const engine::AudioClip& clip) {
    SoundMeasures m;
    const auto& s = clip.samples;
    const int rate = clip.sampleRate;
    if (s.size() < static_cast<std::size_t>(kFrame) || rate <= 0) return m;

    // Loudness in 5 ms steps: the sounding span and the bursts.
    const int step = rate / 200;
    std::vector<float> db;
    for (std::size_t i = 0; i + step <= s.size(); i += step) {
        double e = 0;
        for (int k = 0; k < step; ++k) e += static_cast<double>(s[i + k]) * s[i + k];
        // The + 1 makes a silent step 0 dB instead of minus infinity.
        db.push_back(static_cast<float>(10 * std::log10(e / step + 1)));
    }
    float top = *std::max_element(db.begin(), db.end());
    std::size_t first = 0, last = db.size() - 1;
    while (first < last && db[first] < top - 30) ++first;
    while (last > first && db[last] < top - 30) --last;
    m.seconds = static_cast<float>(last - first + 1) * step / rate;
    // A burst rises 6 dB over the lowest point since the last one (silence before the clip
    // counts) and falls 6 dB from its top.
    float low = -1e9f, high = 0;
    bool inBurst = false;
    for (std::size_t i = first; i <= last; ++i) {
        if (!inBurst) {
            low = std::min(low, db[i]);
            // `low` starts far below any level, so the first burst is measured from top - 30: with
            // a top of 70 dB it opens at 46.
            if (db[i] - std::max(low, top - 30) >= 6) inBurst = true, high = db[i];
        } else {
            high = std::max(high, db[i]);
            if (high - db[i] >= 6) ++m.bursts, inBurst = false, low = db[i];
        }
    }
    if (inBurst) ++m.bursts;

    // Frames: autocorrelation for the pitch, the spectrum for the brightness.
    std::vector<float> pitches;
    double centroidSum = 0, weight = 0;
    double loudestFrame = 0;
    std::vector<double> frameEnergy;
    // The energies are gathered first because the gate below needs the loudest frame of the whole
    // clip.
    for (std::size_t at = 0; at + kFrame <= s.size(); at += kHop) {
        double e = 0;
        for (int k = 0; k < kFrame; ++k) e += static_cast<double>(s[at + k]) * s[at + k];
        frameEnergy.push_back(e);
        loudestFrame = std::max(loudestFrame, e);
    }
    // At 44100 Hz the lags run from 24 to 551, about 1838 Hz down to 80 Hz. The zero padding keeps
    // lags this long from wrapping round.
    const int minLag = rate / 1800, maxLag = rate / 80;
    for (std::size_t f = 0; f < frameEnergy.size(); ++f) {
        if (frameEnergy[f] < loudestFrame * 0.01) continue;  // within 20 dB of the loudest
        std::vector<std::complex<double>> a(2 * kFrame);
        for (int k = 0; k < kFrame; ++k) {
            double hann = 0.5 - 0.5 * std::cos(2 * kPi * k / (kFrame - 1));
            a[k] = s[f * kHop + k] * hann;
        }
        Fft(a, false);
        double c = 0, p = 0;
        for (int k = 0; k <= kFrame; ++k) {
            double power = std::norm(a[k]);
            c += power * k * rate / (2.0 * kFrame);
            p += power;
            a[k] = power;
            // The mirrored half makes the inverse come out as the autocorrelation. Bins 0 and
            // kFrame have no partner, and the index written lies above kFrame, so no bin still to
            // be read is lost.
            if (k > 0 && k < kFrame) a[2 * kFrame - k] = power;
        }
        if (p > 0) centroidSum += c, weight += p;
        Fft(a, true);
        double r0 = a[0].real();
        if (r0 <= 0) continue;
        // The strongest period, preferring the shortest lag that comes close (no octave slips).
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, a[lag].real() / r0);
        if (best < 0.4) continue;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double r = a[lag].real() / r0;
            // A tone with a period of 100 samples also peaks at lags 200 and 300; stopping at the
            // first local peak that is strong enough picks 100.
            if (r >= 0.85 * best && r >= a[lag - 1].real() / r0 && r >= a[lag + 1].real() / r0) {
                pitches.push_back(static_cast<float>(rate) / lag);
                break;
            }
        }
    }
    m.brightness = weight > 0 ? static_cast<float>(centroidSum / weight) : 0;
    if (!pitches.empty()) {
        m.pitch = Percentile(pitches, 0.5f);
        m.pitchRange = 12 * std::log2(Percentile(pitches, 0.9f) / Percentile(pitches, 0.1f));
        // At least one value goes into each end, so a single pitch lands in both and the trend is
        // 0.
        std::size_t third = std::max<std::size_t>(1, pitches.size() / 3);
        std::vector<float> head(pitches.begin(), pitches.begin() + third), tail(pitches.end() - third, pitches.end());
        m.pitchTrend = 12 * std::log2(Percentile(tail, 0.5f) / Percentile(head, 0.5f));
    }
    return m;
}

float SoundMeasures::Distance(const SoundMeasures& a, const SoundMeasures& b) {
    // A missing pitch on either side counts as 24 semitones, which alone makes the distance 8.
    auto semis = [](float x, float y) { return x > 0 && y > 0 ? 12 * std::log2(x / y) : 24.f; };
    // Each entry is about 1 for one clear difference: 1.0 s against 0.8 s gives 0.32 / 0.3, or
    // 1.07. Seconds and brightness must be above 0 for their logarithms; the bursts get 1 added,
    // so 0 is allowed.
    float d[] = {
        std::log2(a.seconds / b.seconds) / 0.3f,         // about a quarter longer
        semis(a.pitch, b.pitch) / 3,                      // a minor third apart
        (a.pitchRange - b.pitchRange) / 4,                // a wider or narrower glide
        (a.pitchTrend - b.pitchTrend) / 4,                // rising against falling
        std::log2(a.brightness / b.brightness) / 0.35f,   // a brighter or darker timbre
        std::log2((1.f + a.bursts) / (1.f + b.bursts)) / 0.6f,  // one call, two, a trill
    };
    float sum = 0;
    for (float v : d) sum += v * v;
    return std::sqrt(sum);
}

std::string SoundMeasures::Row() const {
    char line[160];
    // Fixed widths keep the columns aligned when rows are stacked into a table.
    std::snprintf(line, sizeof line, "%6.2f s %7.0f Hz %6.1f st %6.1f st %7.0f Hz %3d bursts", seconds, pitch, pitchRange,
                  pitchTrend, brightness, bursts);
    return line;
}
