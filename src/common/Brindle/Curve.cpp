#include "common/Brindle/Curve.h"

#include <algorithm>
#include <cmath>

namespace Brindle {

namespace {

float Bezier(float a, float b, float c, float d, float u) {
    float v = 1 - u;
    return v * v * v * a + 3 * v * v * u * b + 3 * v * u * u * c + u * u * u * d;
}

float Segment(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    // A vertical tangent is a step: hold the left value up to the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float w0 = std::clamp(k0.outWeight, 0.f, 1.f);
    float w1 = std::clamp(k1.inWeight, 0.f, 1.f);
    float x = (time - k0.time) / dt;
    // Solve the time polynomial for its parameter. Bisection is enough and stays correct
    // even when heavy weights make the time axis fold back.
    float lo = 0, hi = 1;
    for (int i = 0; i < 32; ++i) {
        float mid = (lo + hi) / 2;
        if (Bezier(0, w0, 1 - w1, 1, mid) < x) lo = mid;
        else hi = mid;
    }
    float u = (lo + hi) / 2;
    float y1 = k0.value + k0.outTangent * w0 * dt;
    float y2 = k1.value - k1.inTangent * w1 * dt;
    return Bezier(k0.value, y1, y2, k1.value, u);
}

}  // namespace

Curve::Curve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (!(k1.time > k0.time)) return k1.value;
    return Segment(k0, k1, time);
}

}  // namespace Brindle
