#include "board/StandPos.h"

#include "board/CatController.h"

CatController* StandPos::SeatedCat() const {
    for (const auto& child : node()->children()) {
        if (child->IsPendingDestroy()) continue;
        CatController* cat = child->GetComponent<CatController>();
        // A cat flying off the board has left its seat, however far its flight has got: its
        // cage counts as empty at its refresh even when the game clock has fallen behind real
        // time (a paused game, slow frames).
        if (cat && cat->isDoEnd) continue;
        return cat;
    }
    return nullptr;
}

void StandPos::UpdateCatType() {
    CatController* cat = SeatedCat();
    AssignedCat = cat;
    TYPE_CAT = cat ? cat->TYPE_CAT : ::TYPE_CAT::NULL_;
}
