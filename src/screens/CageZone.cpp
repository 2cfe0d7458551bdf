/*
 * Builds the zone's single page and makes a tile for each cage entry; background tiles search the
 * resulting list for the cage with their own Index.
 */
#include "screens/CageZone.h"

#include "progress/Facade.h"
#include "screens/ItemSkin_Cage.h"

void CageZone::Init() {
    ListItemSkinCages.clear();
    MakePage(-kPageSpacing);
    const auto& list = Facade::Instance()->_DataCages;
    for (std::size_t j = 0; j < list.size(); ++j) {
        auto* tile = MakeTile<ItemSkin_Cage>(PageFor(j));
        if (!tile) continue;
        // The tile shares the catalogue's entry, so its changes show in the catalogue too.
        tile->_Data = list[j];
        tile->Init(ItemSkin::SKIN_TYPE::CAGE);
        ListItemSkinCages.push_back(tile);
    }
}
