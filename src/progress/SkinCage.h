#pragma once
// One saved record of the "Skin_Cage" state file: the entry's Index and the player's state.

#include <cstdint>

struct SkinCage {
    std::int32_t Index = 0;
    bool isUnlocked = false;
    bool isUsed = false;
    bool operator==(const SkinCage&) const = default;
};
