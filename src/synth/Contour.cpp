/*
 * Sorts a contour's points once and never leaves the list empty, so that At can clamp at both ends
 * and binary-search the pair around t.
 */
#include "synth/Contour.h"

#include <algorithm>

namespace audio {

Contour::Contour(std::initializer_list<Point> points) : points_(points) {
    if (points_.empty()) points_.push_back({0, 0});
    // Stable, so two points at the same time keep their given order and make a jump from the first
    // value to the second.
    std::stable_sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.t < b.t; });
}

float Contour::At(float t) const {
    if (t <= points_.front().t) return points_.front().value;
    if (t >= points_.back().t) return points_.back().value;
    auto next = std::upper_bound(points_.begin(), points_.end(), t, [](float v, const Point& p) { return v < p.t; });
    const Point& b = *next;
    const Point& a = *(next - 1);
    float span = b.t - a.t;
    if (span <= 0) return b.value;
    float u = (t - a.t) / span;
    u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

Contour Contour::Scaled(float factor) const {
    Contour c = *this;
    for (auto& p : c.points_) p.value *= factor;
    return c;
}

}  // namespace audio
