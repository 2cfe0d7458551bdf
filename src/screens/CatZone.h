#pragma once
// The shop's cat zone: three pages of tiles, built in shop order, and sorted again each
// time the zone is shown: claimable, in use, owned, locked.

#include <vector>

#include "screens/SkinZone.h"

class ItemSkin_Cat;

class CatZone : public SkinZone {
public:
    static constexpr int kPages = 3;

    std::vector<ItemSkin_Cat*> ListItemSkinCats;  // in creation order
    std::vector<ItemSkin_Cat*> SortedList2;       // in the order of the last sort

    void Init();
    void Sort();
    void OnEnable() override { Sort(); }
};
