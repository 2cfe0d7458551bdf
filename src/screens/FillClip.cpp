/*
 * Sizes and shifts the mask after the frame's updates, then shifts the content back.
 */
#include "screens/FillClip.h"

#include <algorithm>

void FillClip::LateUpdate() {
    if (!source || !mask) return;
    const engine::Vec2 full = source->node()->size();
    const float h = full.y * std::clamp(source->fillAmount, 0.f, 1.f);
    // Keeps one edge fixed: height 100 filled to 0.25 gives h 25 and y 37.5 or -37.5.
    const float y = source->fillFromEnd ? (full.y - h) / 2 : (h - full.y) / 2;
    mask->SetSize({full.x, h});
    mask->SetLocalPosition({0, y, 0});
    if (content) content->SetLocalPosition({0, -y, 0});
}
