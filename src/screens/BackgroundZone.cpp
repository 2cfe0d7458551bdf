/*
 * Builds the zone's single page and makes a tile for each background entry; the resulting list is
 * what a tile later searches to release the background in use.
 */
#include "screens/BackgroundZone.h"

#include "progress/Facade.h"
#include "screens/ItemSkin_Background.h"

void BackgroundZone::Init() {
    ListItemSkinBackgrounds.clear();
    MakePage(-kPageSpacing);
    const auto& list = Facade::Instance()->_DataBackgrounds;
    for (std::size_t j = 0; j < list.size(); ++j) {
        auto* tile = MakeTile<ItemSkin_Background>(PageFor(j));
        if (!tile) continue;
        // FillData does nothing without an entry, so it is set before the tile starts.
        tile->_Data = list[j];
        tile->Init(ItemSkin::SKIN_TYPE::BACKGROUND);
        ListItemSkinBackgrounds.push_back(tile);
    }
}
