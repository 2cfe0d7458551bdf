/*
 * Works out on each late update how much of the picture lies above floorY and passes that share to
 * its vertical fill.
 */
#include "board/PillarFit.h"

#include <cmath>

void PillarFit::LateUpdate() {
    if (!picture) return;
    engine::Node* n = picture->node();
    const float h = picture->RectSize().y * std::abs(n->lossyScale().y);
    if (h <= 0) return;
    const float top = n->position().y + h / 2;
    // With h 4, top 5 and floorY 2 the share is 3 / 4 = 0.75; a top below the floor gives 0.
    const float shown = engine::Clamp01((top - floorY) / h);
    picture->fillMethod = shown < 1 ? engine::FillMethod::Vertical : engine::FillMethod::None;
    picture->fillFromEnd = true;  // keep the top, with its finial
    picture->fillAmount = shown;
}
