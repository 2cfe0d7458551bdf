#pragma once
// The background skin catalogue (resource "SkinBackground"). Exactly one entry is used at a
// time, and each has a cage skin with the same Index.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

class SkinBackgroundConfig {
public:
    struct Data {
        std::int32_t Index = 0;
        engine::Sprite spritePreview;  // the shop tile picture
        engine::Sprite spriteMain;     // the full-screen background
        bool isUnlocked = false;
        bool isUsed = false;
        std::int32_t LevelUnLock = 0;
    };
    std::vector<std::shared_ptr<Data>> dataList;

    static std::shared_ptr<const SkinBackgroundConfig> Load(std::string_view path = "SkinBackground");
};
