#pragma once
// The layout of one column of cages: its shown children stacked from the top in list
// order, one slot each, the stack centred on the column. A slot is the column's height over
// `maxCages`; a longer column (a level's cages plus an extra one) shares the height evenly.
// Children on their way out (destroyed this frame) take no slot, so a rebuilt board is laid
// out at once.

#include "platform/Platform.h"

class CageColumnLayout : public engine::Component {
public:
    int maxCages = 6;

    void Awake() override { Apply(); }
    void OnTransformChildrenChanged() override { Apply(); }
    void Apply();
    // The slot height for `count` cages.
    float SlotHeight(int count) const;
};
