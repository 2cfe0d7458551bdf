#pragma once
// The layout of one column of cages: its shown children stacked from the top in list
// order, one slot each. A slot is the column's height over `maxCages`; a longer column (up to
// eight cages: a level's cages plus an extra one) shares the height evenly, its cages drawn
// smaller by as much (about their closed end), so each still fits its slot. The stack is as tall as the longer of this
// column and its `partner`, centred, so the first cages of both columns stand level and at one
// size. Children on their way out (destroyed this frame) take no slot, so a rebuilt board is
// laid out at once.

#include "platform/Platform.h"

class CageColumnLayout : public engine::Component {
public:
    int maxCages = 6;
    // How far the middle of what a cage draws lies above its origin: the drawing, not the
    // origin, is centred in its slot.
    float boxMiddle = 0;
    // Where a cage's closed end lies from its origin: a cage drawn smaller keeps its closed end
    // (and the pillar beside it) in place.
    float closedEnd = 0;
    CageColumnLayout* partner = nullptr;  // the other column, laid out level with this one

    void Awake() override { Apply(); }
    void OnTransformChildrenChanged() override;
    void Apply();
    // The slot height for `count` cages.
    float SlotHeight(int count) const;
    // The scale of each cage in a stack of `count`: 1 up to maxCages, smaller past it.
    float Fit(int count) const;
    // The scale the cages were last given.
    float fit() const { return fit_; }
    int ShownCount() const;

private:
    float fit_ = 1;
};
