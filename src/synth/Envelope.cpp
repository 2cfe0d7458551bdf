#include "synth/Envelope.h"

#include <cmath>

namespace audio {

float Envelope::Held(float t) const {
    if (t < attack_) {
        float u = t / attack_;
        return u * u * (3 - 2 * u);
    }
    if (decay_ <= 0) return sustain_;
    // Exponential-looking fall that reaches the sustain level after about `decay` seconds.
    return sustain_ + (1 - sustain_) * std::exp(-4.6f * (t - attack_) / decay_);
}

float Envelope::At(float t, float hold) const {
    if (t < 0) return 0;
    if (t < hold) return Held(t);
    if (release_ <= 0 || t >= hold + release_) return 0;
    float u = 1 - (t - hold) / release_;
    return Held(hold) * u * u;
}

}  // namespace audio
