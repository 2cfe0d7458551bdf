#pragma once
// The cat skin catalogue (resource "SkinCat"). Entries with the same SkinID are alternative
// looks of one cat on the board, with different kinds; exactly one of each SkinID is used.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class SkinCatConfig {
public:
    struct Data {
        std::int32_t Index = 0;  // also the entry's key in the state file
        ::TYPE_CAT TYPE_CAT = ::TYPE_CAT::NULL_;
        engine::Sprite sprite;                          // the shop tile picture
        const engine::Template* PreviewCat = nullptr;  // the animated preview
        bool isUnlocked = false;
        bool isUsed = false;
        std::int32_t LevelUnLock = 0;
        std::int32_t SkinID = 0;
    };
    std::vector<std::shared_ptr<Data>> dataList;

    // The catalogue of the run: loaded once, then shared (see CatalogueReader).
    static std::shared_ptr<const SkinCatConfig> Load(std::string_view path = "SkinCat");
};
