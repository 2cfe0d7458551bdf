#pragma once
// The layout of one column of cages: its shown children stacked from the top in list
// order, one slot each. A slot is the column's height over `maxCages`; a longer column (a
// level's cages plus an extra one) shares the height evenly. The stack is as tall as the
// longer of this column and its `partner`, centred, so the first cages of both columns stand
// level. Children on their way out (destroyed this frame) take no slot, so a rebuilt board is
// laid out at once.

#include "platform/Platform.h"

class CageColumnLayout : public engine::Component {
public:
    int maxCages = 6;
    // How far the middle of what a cage draws lies above its origin: the drawing, not the
    // origin, is centred in its slot.
    float boxMiddle = 0;
    CageColumnLayout* partner = nullptr;  // the other column, laid out level with this one

    void Awake() override { Apply(); }
    void OnTransformChildrenChanged() override;
    void Apply();
    // The slot height for `count` cages.
    float SlotHeight(int count) const;
    int ShownCount() const;
};
