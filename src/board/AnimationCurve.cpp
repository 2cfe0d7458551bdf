/*
 * Finds the two keys around a time and blends their values by the first key's easing.
 */
#include "board/AnimationCurve.h"

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (!(t > keys.front().time)) return keys.front().value;  // also catches NaN
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        if (t <= b.time) {
            float span = b.time - a.time;
            // Keys at 0 and 2 with t = 0.5 give f = 0.25 before easing.
            float f = span <= 0 ? 1 : (t - a.time) / span;
            return a.value + (b.value - a.value) * engine::Evaluate(a.ease, f);
        }
    }
    return keys.back().value;
}
