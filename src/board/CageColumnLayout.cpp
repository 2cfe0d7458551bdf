#include "board/CageColumnLayout.h"

#include <algorithm>
#include <vector>

float CageColumnLayout::SlotHeight(int count) const {
    const float height = node()->size().y;
    return height / static_cast<float>(std::max({count, maxCages, 1}));
}

void CageColumnLayout::Apply() {
    std::vector<engine::Node*> kids;
    for (const auto& c : node()->children()) {
        if (c->activeSelf() && !c->IsPendingDestroy()) kids.push_back(c.get());
    }
    const float slot = SlotHeight(static_cast<int>(kids.size()));
    float y = slot * static_cast<float>(kids.size()) / 2 - slot / 2;
    for (engine::Node* c : kids) {
        engine::Vec3 p = c->localPosition();
        c->SetLocalPosition({0, y, p.z});
        y -= slot;
    }
}
