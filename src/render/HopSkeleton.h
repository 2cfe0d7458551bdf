#pragma once
// A ready-made skeleton for a small hopping creature drawn as one picture: the picture
// hangs from a pivot at its feet, so squash and stretch keep the feet on the ground.
// Animations (all on the picture's own transform):
//   "jump1"  crouch before take-off (squash down and wide)
//   "jump2"  flight (stretched tall and thin, a slight forward tilt)
//   "jump3"  landing (squash on impact, rebound, settle)
//   "idle"   breathing (a slow, small rise and fall), meant to loop
//   "idle2"  fidget (a little hop with a head tilt either way), one cycle per play

#include <memory>
#include <string>

#include "platform/Skeleton.h"

namespace engine {

class HopSkeleton {
public:
    // `size` is the drawn size; zero means the picture's natural size.
    static std::shared_ptr<const SkeletonData> Build(std::string name, Sprite picture, Vec2 size = {});
};

}  // namespace engine
