#pragma once
// The shop's background zone: one page of background skin tiles, in catalogue order.

#include <vector>

#include "screens/SkinZone.h"

class ItemSkin_Background;

class BackgroundZone : public SkinZone {
public:
    std::vector<ItemSkin_Background*> ListItemSkinBackgrounds;

    void Init();
};
