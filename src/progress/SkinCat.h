#pragma once
// One saved record of the "Skin_Cat" state file: the entry's Index and the player's state.

#include <cstdint>

struct SkinCat {
    std::int32_t Index = 0;
    bool isUnlocked = false;
    bool isUsed = false;
    bool operator==(const SkinCat&) const = default;
};
