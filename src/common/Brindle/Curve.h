#pragma once
// A keyed curve over time with per-key tangents and weights. Between two keys the curve is a
// cubic Bezier: each key's tangent sets the direction of its handle and its weight the
// handle's length as a share of the segment's duration (1/3 gives the plain Hermite
// spline). Before the first key and after the last the curve holds their values.

#include <initializer_list>
#include <vector>

namespace Brindle {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 1.f / 3.f;
    float outWeight = 1.f / 3.f;
};

class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<Keyframe> keys);  // any order; kept sorted by time

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Brindle
