/*
 * Turns a stream of samples into room echo. The constructor converts the settings into delay
 * lengths, feedback gains and zeroed power-of-two buffers; Process feeds each sample to the four
 * combs and sends their sum through two allpasses in series. Filter memories and write positions
 * carry over between calls, so a long signal can be passed in consecutive chunks.
 */
#include "synth/Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {
namespace {
// Prime lengths (samples at 11025 Hz, 27-36 ms) so the combs' echoes do not pile up.
constexpr int kCombLengths[4] = {293, 331, 359, 401};
constexpr int kAllpassLengths[2] = {97, 59};
constexpr float kAllpassGain = 0.5f;
}  // namespace

namespace {
unsigned PowerOfTwoAbove(unsigned n) {
    unsigned p = 1;
    while (p <= n) p <<= 1;
    return p;
}
}  // namespace

Reverb::Reverb(const Settings& s) : damp_(std::clamp(s.damping, 0.f, 0.95f)) {
    // The floor keeps the feedback exponent finite at zero decay. With 1.2 s and size 1, the
    // 293-sample comb gets 10^(-879/13230), about 0.86.
    float decay = std::max(s.decay, 0.05f);
    unsigned longest = 0;
    for (int c = 0; c < kCombs; ++c) {
        delay_[c] = static_cast<unsigned>(std::max(8, static_cast<int>(kCombLengths[c] * s.size)));
        longest = std::max(longest, delay_[c]);
        // Each pass round the loop loses 60 dB times (its delay / the decay time).
        feedback_[c] = static_cast<float>(std::pow(10.0, -3.0 * delay_[c] / (decay * kRate)));
    }
    unsigned ring = PowerOfTwoAbove(longest);
    ring_.assign(ring * kCombs, 0.f);
    ringMask_ = ring - 1;
    for (int a = 0; a < kAllpasses; ++a) {
        allpassDelay_[a] = static_cast<unsigned>(std::max(4, static_cast<int>(kAllpassLengths[a] * s.size)));
        unsigned size = PowerOfTwoAbove(allpassDelay_[a]);
        allpass_[a].assign(size, 0.f);
        allpassMask_[a] = size - 1;
    }
}

void Reverb::Process(const float* in, float* out, int n) {
    static_assert(kAllpasses == 2);
    float store[kCombs], feedback[kCombs];
    for (int c = 0; c < kCombs; ++c) store[c] = store_[c], feedback[c] = feedback_[c];
    float* ring = ring_.data();
    float* diffuse[kAllpasses] = {allpass_[0].data(), allpass_[1].data()};
    const unsigned mask = ringMask_, m0 = allpassMask_[0], m1 = allpassMask_[1];
    const unsigned d0 = allpassDelay_[0], d1 = allpassDelay_[1];
    unsigned w = write_, p0 = allpassWrite_[0], p1 = allpassWrite_[1];
    const float keep = damp_, take = 1 - damp_;
    for (int i = 0; i < n; ++i, ++w, ++p0, ++p1) {
        // The input is read before out[i] is written, which is what lets both be one buffer.
        float x = 0.25f * in[i];
        float y[kCombs], next[kCombs];
        // Unsigned wrap-around and the mask make early reads land correctly: in a ring of 512, w =
        // 0 and a delay of 293 read slot 219, still silent.
        for (int c = 0; c < kCombs; ++c) y[c] = ring[((w - delay_[c]) & mask) * kCombs + c];
        for (int c = 0; c < kCombs; ++c) {
            // A one-pole lowpass inside the loop, so highs fade faster than lows with each pass.
            store[c] = y[c] * take + store[c] * keep;
            next[c] = x + store[c] * feedback[c];
        }
        std::memcpy(ring + (w & mask) * kCombs, next, sizeof next);
        float sum = (y[0] + y[1]) + (y[2] + y[3]);
        float b0 = diffuse[0][(p0 - d0) & m0];
        diffuse[0][p0 & m0] = sum + b0 * kAllpassGain;
        sum = b0 - sum;
        float b1 = diffuse[1][(p1 - d1) & m1];
        diffuse[1][p1 & m1] = sum + b1 * kAllpassGain;
        out[i] = b1 - sum;
    }
    write_ = w;
    allpassWrite_[0] = p0;
    allpassWrite_[1] = p1;
    for (int c = 0; c < kCombs; ++c) store_[c] = store[c];
}

}  // namespace audio
