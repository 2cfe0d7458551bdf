#include "synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "synth/Envelope.h"
#include "synth/Loudness.h"
#include "synth/Noise.h"
#include "synth/StateVariableFilter.h"

namespace audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 32;          // control rate: pitch, level and filters move every block
constexpr float kPeakLimit = 0.8f;  // about -1.9 dBFS, under the -1 dBFS ceiling after rounding

float SmoothStep(float u) { return u * u * (3 - 2 * u); }

// Lane-wise loops the compiler turns into vector code (a plain reduction it must not).
float Peak(std::span<const float> x) {
    float lane[8] = {};
    std::size_t i = 0;
    for (; i + 8 <= x.size(); i += 8) {
        for (int j = 0; j < 8; ++j) lane[j] = std::max(lane[j], std::fabs(x[i + j]));
    }
    float peak = 0;
    for (; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    for (float v : lane) peak = std::max(peak, v);
    return peak;
}

struct Spread {
    float low = 0, high = 0;
    double mean = 0;
};

Spread SpreadOf(std::span<const float> x) {
    float low[8] = {}, high[8] = {}, sum[8] = {};  // float sums: a mean near zero needs no more
    std::size_t i = 0;
    for (; i + 8 <= x.size(); i += 8) {
        for (int j = 0; j < 8; ++j) {
            low[j] = std::min(low[j], x[i + j]);
            high[j] = std::max(high[j], x[i + j]);
            sum[j] += x[i + j];
        }
    }
    Spread out;
    double total = 0;
    for (; i < x.size(); ++i) out.low = std::min(out.low, x[i]), out.high = std::max(out.high, x[i]), total += x[i];
    for (int j = 0; j < 8; ++j) out.low = std::min(out.low, low[j]), out.high = std::max(out.high, high[j]), total += sum[j];
    out.mean = x.empty() ? 0 : total / static_cast<double>(x.size());
    return out;
}

}  // namespace

Synth::Synth(float seconds, bool circular) : data_(std::max(1, ToSamples(seconds)), 0.f), circular_(circular) {}

Synth Synth::OfSamples(int count, bool circular) { return Synth(std::vector<float>(std::max(count, 1), 0.f), circular); }

int Synth::ToSamples(float seconds) { return static_cast<int>(std::lround(std::max(seconds, 0.f) * kSampleRate)); }

void Synth::Mix(std::span<const float> sound, int at, float gain) {
    int n = size();
    if (circular_) {
        at %= n;
        if (at < 0) at += n;
    }
    std::size_t done = 0;
    while (done < sound.size()) {
        if (at >= n) {
            if (!circular_) return;
            at = 0;
        }
        int skip = at < 0 ? std::min<int>(-at, static_cast<int>(sound.size() - done)) : 0;
        done += skip;
        at += skip;
        if (done >= sound.size()) return;
        std::size_t run = std::min<std::size_t>(sound.size() - done, static_cast<std::size_t>(n - at));
        float* out = data_.data() + at;
        const float* in = sound.data() + done;
        for (std::size_t i = 0; i < run; ++i) out[i] += gain * in[i];
        done += run;
        at += static_cast<int>(run);
    }
}

void Synth::Strike(float at, float freq, float gain, std::span<const Partial> partials, float attack, float length,
                   float release) {
    float longest = 0;
    for (const auto& p : partials) longest = std::max(longest, p.decay);
    if (length > 0) longest = std::min(longest, length);
    int n = ToSamples(longest);
    if (n <= 0) return;
    scratch_.assign(n, 0.f);
    for (const auto& p : partials) {
        double f = static_cast<double>(freq) * p.ratio;
        if (f <= 0 || f >= 0.45 * kSampleRate || p.decay <= 0) continue;
        int len = std::min(n, ToSamples(p.decay));
        // A decaying sine, y[k] = A r^k sin(w k), by its two-term recurrence. The samples
        // are dealt to eight lanes that each step eight samples at once: independent chains
        // that run side by side (as vector code), where one chain would wait on itself.
        constexpr int kLanes = 8;
        double w = 2 * kPi * f / kSampleRate;
        double r = std::pow(10.0, -3.0 / (p.decay * kSampleRate));
        const float c = static_cast<float>(2 * std::pow(r, kLanes) * std::cos(kLanes * w));
        const float rr = static_cast<float>(std::pow(r, 2 * kLanes));
        float cur[kLanes], prev[kLanes];
        for (int j = 0; j < kLanes; ++j) {
            cur[j] = static_cast<float>(p.level * std::pow(r, j) * std::sin(w * j));
            prev[j] = static_cast<float>(p.level * std::pow(r, j - kLanes) * std::sin(w * (j - kLanes)));
        }
        float* out = scratch_.data();
        int k = 0;
        for (; k + kLanes <= len; k += kLanes) {
            float sum[kLanes], next[kLanes];
            std::memcpy(sum, out + k, sizeof sum);  // (a copy in and out: the form that vectorises)
            for (int j = 0; j < kLanes; ++j) {
                sum[j] += cur[j];
                next[j] = c * cur[j] - rr * prev[j];
                prev[j] = cur[j];
                cur[j] = next[j];
            }
            std::memcpy(out + k, sum, sizeof sum);
        }
        for (int j = 0; k < len; ++j, ++k) out[k] += cur[j];
    }
    // The strike takes a moment (a soft mallet; a swell for long attacks), and the ring
    // stops with no step.
    int rise = std::min(n, std::max(1, ToSamples(attack)));
    for (int k = 0; k < rise; ++k) scratch_[k] *= SmoothStep(static_cast<float>(k) / rise);
    int tail = std::min(n, std::max(1, ToSamples(release)));
    for (int k = 0; k < tail; ++k) scratch_[n - 1 - k] *= SmoothStep(static_cast<float>(k) / tail);
    Mix(scratch_, ToSamples(at), gain);
}

void Synth::Tone(const ToneParams& s) {
    Envelope env(s.attack, s.decay, s.sustain, s.release);
    float total = env.Length(s.hold);
    int n = ToSamples(total);
    if (n <= 0) return;
    scratch_.assign(n, 0.f);
    Oscillator osc(s.wave, s.width);
    StateVariableFilter lowpass;
    const float dt = 1.f / kSampleRate;
    float level = env.At(0, s.hold);
    for (int b = 0; b < n; b += kBlock) {
        int len = std::min(kBlock, n - b);
        float t = b * dt;
        float f = s.pitch.At(t / total);
        if (s.vibratoDepth > 0) {
            // Vibrato grows in after the attack, as a singer's does.
            float depth = s.vibratoDepth * std::min(1.f, t / (0.25f * total + 1e-4f));
            f *= std::exp2(depth / 12 * Oscillator::Sine(s.vibratoRate * t));
        }
        float nextLevel = env.At(t + len * dt, s.hold);
        float step = (nextLevel - level) / len;
        float* out = scratch_.data() + b;
        if (s.cutoff > 0) {
            lowpass.Set(s.cutoff * (1 + s.cutoffOpening * level), 0.707f);
            for (int i = 0; i < len; ++i) out[i] = lowpass.Process(osc.Next(f)).low * (level + step * i) * s.gain;
        } else {
            for (int i = 0; i < len; ++i) out[i] = osc.Next(f) * (level + step * i) * s.gain;
        }
        level = nextLevel;
    }
    Mix(scratch_, ToSamples(s.at), 1);
}

void Synth::NoiseBand(const NoiseParams& s) {
    int n = ToSamples(s.length);
    if (n <= 0) return;
    scratch_.assign(n, 0.f);
    Noise noise(s.seed);
    StateVariableFilter filter;
    float level = s.level.At(0);
    for (int b = 0; b < n; b += kBlock) {
        int len = std::min(kBlock, n - b);
        filter.Set(s.band.At(static_cast<float>(b) / n), s.q);
        float nextLevel = s.level.At(static_cast<float>(b + len) / n);
        float step = (nextLevel - level) / len;
        float* out = scratch_.data() + b;
        for (int i = 0; i < len; ++i) {
            auto y = filter.Process(noise.Next());
            float v = s.filter == NoiseFilter::Lowpass ? y.low : s.filter == NoiseFilter::Highpass ? y.high : y.band;
            out[i] = v * (level + step * i) * s.gain;
        }
        level = nextLevel;
    }
    Mix(scratch_, ToSamples(s.at), 1);
}

void Synth::AddReverb(const Reverb::Settings& settings) {
    // The room hears the sound averaged down to its rate; its answer is drawn back up by
    // straight lines between its samples.
    constexpr int kDown = kSampleRate / Reverb::kRate;
    Reverb room(settings);
    const int n = size();
    const int blocks = (n + kDown - 1) / kDown;
    static_assert(kDown == 4);
    std::vector<float> low(blocks + 1, 0.f);
    const float scale = settings.wet / kDown;
    const int whole = n / kDown;
    const float* d = data_.data();
    for (int b = 0; b < whole; ++b) low[b] = ((d[4 * b] + d[4 * b + 1]) + (d[4 * b + 2] + d[4 * b + 3])) * scale;
    for (int i = whole * kDown; i < n; ++i) low[whole] += d[i] * scale;
    if (circular_) {
        // The end of the loop fills the room before the start: three seconds, after which
        // what a room of up to 1.8 s held before has fallen 100 dB (the whole loop if shorter).
        int warm = std::min(blocks, 3 * Reverb::kRate);
        std::vector<float> scrap(warm);
        room.Process(low.data() + blocks - warm, scrap.data(), warm);
    }
    room.Process(low.data(), low.data(), blocks + 1);
    if (circular_) low[blocks] = low[0];
    float* out = data_.data();
    for (int b = 0; b < whole; ++b) {
        float a = low[b], step = (low[b + 1] - a) * 0.25f;
        out[4 * b] += a;
        out[4 * b + 1] += a + step;
        out[4 * b + 2] += a + 2 * step;
        out[4 * b + 3] += a + 3 * step;
    }
    for (int i = whole * kDown, j = 0; i < n; ++i, ++j) out[i] += low[whole] + (low[whole + 1] - low[whole]) * 0.25f * j;
}

engine::AudioClip Synth::Quantise(std::string name, std::span<const float> x, float loudnessDb, float peak,
                                  float offset) {
    float gain = peak > 0 ? std::pow(10.f, (loudnessDb - Loudness::Of(x)) / 20) : 0.f;
    if (peak * gain > kPeakLimit) gain = kPeakLimit / peak;
    engine::AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kSampleRate;
    clip.samples.resize(x.size());
    const float scale = gain * 32767.f;
    std::int16_t* out = clip.samples.data();
    // Rounds to nearest by truncating a value shifted positive; in this form the loop
    // vectorises.
    const int n = static_cast<int>(x.size());
    const float* in = x.data();
    for (int i = 0; i < n; ++i) {
        float v = std::min(std::max((in[i] - offset) * scale + 32768.5f, 1.5f), 65535.5f);
        out[i] = static_cast<std::int16_t>(static_cast<int>(v) - 32768);
    }
    return clip;
}

engine::AudioClip Synth::ToEffect(std::string name, float loudnessDb) && {
    std::vector<float>& x = data_;
    // No DC offset; the fades below then bring both ends to rest.
    const float mean = static_cast<float>(SpreadOf(x).mean);
    for (float& v : x) v -= mean;
    // The clip ends where the sound has died away (60 dB under its peak), plus a breath.
    const float floor = Peak(x) * 1e-3f;
    int end = static_cast<int>(x.size());
    while (end > 1 && std::fabs(x[end - 1]) <= floor) --end;
    end = std::min<int>(static_cast<int>(x.size()), end + ToSamples(0.01f));
    x.resize(end);
    int fadeIn = std::min(end, ToSamples(0.0015f));
    for (int k = 0; k < fadeIn; ++k) x[k] *= SmoothStep(static_cast<float>(k) / fadeIn);
    int fadeOut = std::min(end, ToSamples(0.015f));
    for (int k = 0; k < fadeOut; ++k) x[end - 1 - k] *= SmoothStep(static_cast<float>(k) / fadeOut);
    return Quantise(std::move(name), x, loudnessDb, Peak(x), 0);
}

engine::AudioClip Synth::ToLoop(std::string name, float loudnessDb) && {
    // No DC offset: a constant shift, which keeps the wrap seamless. (The loudness weighting
    // ignores DC, so it can measure before the shift.)
    Spread spread = SpreadOf(data_);
    const float mean = static_cast<float>(spread.mean);
    return Quantise(std::move(name), data_, loudnessDb, std::max(spread.high - mean, mean - spread.low), mean);
}

}  // namespace audio
