/*
 * Late in each frame, undoes the cage's shrinking of a hanging pillar, then cuts the picture at
 * the floor line. The stretch comes first because the cut measures the scale and position in world
 * units.
 */
#include "board/PillarFit.h"

#include <cmath>

void PillarFit::LateUpdate() {
    if (!picture) return;
    engine::Node* cage = node()->parent();
    engine::Node* column = cage ? cage->parent() : nullptr;
    if (hanging && column) {
        const float cageScale = cage->lossyScale().y;
        // With a column scale of 1 and a cage scale of 0.8, k is 1.25. The position is the
        // pillar's centre, so it drops by half the stretched length and the top stays at hangTop.
        const float k = cageScale != 0 ? column->lossyScale().y / cageScale : 1.f;
        const engine::Vec3 s = node()->localScale();
        if (std::abs(s.y - k) > 1e-4f) {
            const engine::Vec3 p = node()->localPosition();
            node()->SetLocalScale({s.x, k, s.z});
            node()->SetLocalPosition({p.x, hangTop - length / 2 * k, p.z});
        }
    }
    engine::Node* n = picture->node();
    const float h = picture->RectSize().y * std::abs(n->lossyScale().y);
    if (h <= 0) return;
    const float top = n->position().y + h / 2;
    // A height of 4 with its top at 1 and the floor at -2 shows 0.75; a top below the floor shows
    // nothing.
    const float shown = engine::Clamp01((top - floorY) / h);
    picture->fillMethod = shown < 1 ? engine::FillMethod::Vertical : engine::FillMethod::None;
    picture->fillFromEnd = true;  // keep the top, with its finial
    picture->fillAmount = shown;
}
