#pragma once
// The purpose of a rewarded advertisement: what the ad manager grants once it has paid out.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/EnumUtil.h"

enum class ADRewardConfig : std::int32_t {
    R_ADD_CAGE = 0,  // one extra cage on the board
    R_UNDO = 1,      // two undos
    R_SKIP = 2,      // skip the level
    R_SKIN = 3,      // claim the shop's chosen skin
    R_UNDOX3 = 4,    // three undos, then the next level (paid on the result screen)
    DEFAULT = 5,     // nothing
};

template <>
struct EnumTraits<ADRewardConfig> {
    static constexpr std::array values{ADRewardConfig::R_ADD_CAGE, ADRewardConfig::R_UNDO,  ADRewardConfig::R_SKIP,
                                       ADRewardConfig::R_SKIN,     ADRewardConfig::R_UNDOX3, ADRewardConfig::DEFAULT};
    static constexpr std::array<std::string_view, 6> names{"R_ADD_CAGE", "R_UNDO",   "R_SKIP",
                                                           "R_SKIN",     "R_UNDOX3", "DEFAULT"};
};
