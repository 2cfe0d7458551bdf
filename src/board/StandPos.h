#pragma once
// One seat of a cage. Its cat, if any, is its first child. The two cached fields are all
// the rules read; they are refreshed by UpdateCatType after every single cat moved.

#include <cstdint>
#include <vector>

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class CatController;

class StandPos : public engine::Component {
public:
    std::int32_t Index = 0;
    ::TYPE_CAT TYPE_CAT = ::TYPE_CAT::NULL_;
    engine::Ref<CatController> AssignedCat;

    void UpdateCatType();
    // The cat the scene holds in this seat now: the first child not being destroyed.
    CatController* SeatedCat() const;
    bool IsEmpty() const { return TYPE_CAT == ::TYPE_CAT::NULL_; }
};

// Seat lists outlive boards (the selection, the undo history), so they hold weak refs.
using StandPosList = std::vector<engine::Ref<StandPos>>;
