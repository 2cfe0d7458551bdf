/*
 * Looks up the seat's cat among the child nodes and copies it, with its kind, into the cached
 * fields.
 */
#include "board/StandPos.h"

#include "board/CatController.h"

CatController* StandPos::SeatedCat() const {
    for (const auto& child : node()->children()) {
        // A cat on its way out can still be a child; it must not hide the next one.
        if (child->IsPendingDestroy()) continue;
        return child->GetComponent<CatController>();
    }
    return nullptr;
}

void StandPos::UpdateCatType() {
    CatController* cat = SeatedCat();
    AssignedCat = cat;
    TYPE_CAT = cat ? cat->TYPE_CAT : ::TYPE_CAT::NULL_;
}
