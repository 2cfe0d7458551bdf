/*
 * Stacks the shown children from the top in equal slots. Slot height and scale follow the longer
 * of this column and its partner, and a change of children lays out both.
 */
#include "board/CageColumnLayout.h"

#include <algorithm>
#include <vector>

namespace {

bool TakesSlot(const engine::Node& c) { return c.activeSelf() && !c.IsPendingDestroy(); }

}  // namespace

float CageColumnLayout::SlotHeight(int count) const {
    const float height = node()->size().y;
    return height / static_cast<float>(std::max({count, maxCages, 1}));
}

float CageColumnLayout::Fit(int count) const {
    // With maxCages 4 and 6 rows the scale is 4/6, about 0.67.
    return count > maxCages && maxCages > 0 ? static_cast<float>(maxCages) / static_cast<float>(count) : 1.f;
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
    const float fit = Fit(rows);
    fit_ = fit;
    // Centre of the top slot: 4 rows of 100 give 150, then 50, -50 and -150, each less boxMiddle *
    // fit.
    float y = slot * static_cast<float>(rows) / 2 - slot / 2 - boxMiddle * fit;
    for (engine::Node* c : kids) {
        engine::Vec3 p = c->localPosition();
        // The x shift keeps the closed end in place as the cage shrinks: closedEnd * (1 - fit) +
        // closedEnd * fit = closedEnd.
        c->SetLocalPosition({closedEnd * (1 - fit), y, p.z});
        c->SetLocalScale({fit, fit, 1});
        y -= slot;
    }
}
