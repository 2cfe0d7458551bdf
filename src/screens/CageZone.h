#pragma once
// The shop's cage zone: one page of cage skin tiles, in catalogue order.

#include <vector>

#include "screens/SkinZone.h"

class ItemSkin_Cage;

class CageZone : public SkinZone {
public:
    std::vector<ItemSkin_Cage*> ListItemSkinCages;

    void Init();
};
