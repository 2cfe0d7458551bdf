#pragma once
// Installed in place of the ad services by a build that has no ad network (a build for
// players without one): nothing is shown, and every rewarded offer pays at once, as it does
// for an ad-free player.

namespace engine {

struct NoAdNetwork {};

}  // namespace engine
