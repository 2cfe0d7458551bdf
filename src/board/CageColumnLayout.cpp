/*
 * A change of children recomputes every position in Apply(), here and in the partner, because the
 * row count that both columns use may have changed.
 */
#include "board/CageColumnLayout.h"

#include <algorithm>
#include <vector>

namespace {

bool TakesSlot(const engine::Node& c) { return c.activeSelf() && !c.IsPendingDestroy(); }

}  // namespace

float CageColumnLayout::SlotHeight(int count) const {
    const float height = node()->size().y;
    // The 1 keeps the divisor above zero when there are no cages.
    return height / static_cast<float>(std::max({count, maxCages, 1}));
}

int CageColumnLayout::ShownCount() const {
    const auto& kids = node()->children();
    return static_cast<int>(std::count_if(kids.begin(), kids.end(), [](const auto& c) { return TakesSlot(*c); }));
}

void CageColumnLayout::OnTransformChildrenChanged() {
    Apply();
    if (partner) partner->Apply();  // its stack follows the longer column
}

void CageColumnLayout::Apply() {
    std::vector<engine::Node*> kids;
    for (const auto& c : node()->children()) {
        if (TakesSlot(*c)) kids.push_back(c.get());
    }
    const int rows = std::max(static_cast<int>(kids.size()), partner ? partner->ShownCount() : 0);
    const float slot = SlotHeight(rows);
    // The centre of the top slot: with 4 rows of 100 the stack starts at 200, so y = 150 less
    // boxMiddle.
    float y = slot * static_cast<float>(rows) / 2 - slot / 2 - boxMiddle;
    for (engine::Node* c : kids) {
        engine::Vec3 p = c->localPosition();
        c->SetLocalPosition({0, y, p.z});
        y -= slot;
    }
}
