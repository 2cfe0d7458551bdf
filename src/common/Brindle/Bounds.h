#pragma once
// An axis-aligned box by its centre and half-sizes.

#include "platform/Math.h"

namespace Brindle {

struct Bounds {
    engine::Vec3 center;
    engine::Vec3 extents;

    constexpr engine::Vec3 min() const { return center - extents; }
    constexpr engine::Vec3 max() const { return center + extents; }
};

}  // namespace Brindle
