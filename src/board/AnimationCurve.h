#pragma once
// A curve of time: keyframes joined by eased segments, flat before the first key and after
// the last. Used for the height profile of a cat's flights.

#include <initializer_list>
#include <vector>

#include "platform/Tween.h"

class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        engine::Ease ease = engine::Ease::Linear;  // easing from this key to the next
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys) : keys(keys) {}

    float Evaluate(float t) const;

    std::vector<Key> keys;  // sorted by time
};
