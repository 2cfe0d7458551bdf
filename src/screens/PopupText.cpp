/*
 * Keeps a pooled text within the canvas width, then chains the rise, the fade and the hiding of
 * its node. Tweens left from an earlier showing are killed first, so they cannot move or hide the
 * new one.
 */
#include "screens/PopupText.h"

#include <algorithm>
#include <cmath>

namespace Tweens = engine::Tweens;

void PopupText::OnEnable() {
    if (!txt) return;
    Tweens::Kill(node());
    Tweens::Kill(txt);
    txt->color.a = 1;
    engine::Vec3 p = node()->position();
    // Half the canvas less half the scaled text: a canvas of 720 and a text of 200 keep x between
    // -260 and 260. A text wider than the canvas is not moved.
    const float room = engine::kCanvasWidth / 2 - node()->size().x * std::abs(node()->lossyScale().x) / 2;
    if (room > 0) p.x = std::clamp(p.x, -room, room);
    node()->SetPosition(p);
    Tweens::Move(node(), {p.x, p.y + kRise, p.z}, kRiseTime).OnComplete([this] {
        Tweens::Fade(txt, 0, kFadeTime).OnComplete([this] { node()->SetActive(false); });
    });
}

void PopupText::OnDisable() {
    Tweens::Kill(node());
    if (txt) Tweens::Kill(txt);
}
