#pragma once
// The cage skin catalogue (resource "SkinCage"). Exactly one entry is used at a time.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "progress/VerticalPillar.h"

class SkinCageConfig {
public:
    struct Data {
        std::int32_t Index = 0;
        engine::Sprite sprite;                // the shop tile picture
        std::vector<engine::Sprite> SprCages;  // platform looks; each cage takes one at random
        VerticalPillar verticalPillar;
        const engine::Template* Decor_Cage = nullptr;  // none: the cages' decoration areas are hidden
        bool isUnlocked = false;
        bool isUsed = false;
        std::int32_t LevelUnLock = 0;
    };
    std::vector<std::shared_ptr<Data>> dataList;

    static std::shared_ptr<const SkinCageConfig> Load(std::string_view path = "SkinCage");
};
