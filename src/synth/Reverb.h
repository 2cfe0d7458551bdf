#pragma once
// A small room: four damped feedback combs in parallel, then two allpass diffusers. Enough
// to give plucks and voices some warmth without a long tail. It runs at a quarter of the
// sample rate: its answer is dark anyway, and the music's room then costs a quarter.

#include <vector>

namespace audio {

class Reverb {
public:
    static constexpr int kRate = 11025;

    struct Settings {
        float decay = 1.2f;     // seconds to fall 60 dB
        float damping = 0.35f;  // 0 bright .. 1 dark
        float wet = 0.2f;       // level of the room against the dry sound
        float size = 1.f;       // scales the delay lengths
    };

    explicit Reverb(const Settings& settings);

    // The room's answer (the wet part, not yet scaled) to `n` more input samples at kRate.
    // `out` may be `in`.
    void Process(const float* in, float* out, int n);

private:
    static constexpr int kCombs = 4, kAllpasses = 2;
    // The combs share one ring, interleaved (sample t of comb c at [t * 4 + c]) and a power
    // of two long: one write position, no wrap tests, the four writes side by side.
    std::vector<float> ring_;
    unsigned ringMask_ = 0, write_ = 0;
    unsigned delay_[kCombs]{};
    float feedback_[kCombs]{}, store_[kCombs]{};
    std::vector<float> allpass_[kAllpasses];
    unsigned allpassMask_[kAllpasses]{}, allpassWrite_[kAllpasses]{}, allpassDelay_[kAllpasses]{};
    float damp_;
};

}  // namespace audio
