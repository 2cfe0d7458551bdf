#include "screens/PopupText.h"

namespace Tweens = engine::Tweens;

void PopupText::OnEnable() {
    if (!txt) return;
    Tweens::Kill(node());
    Tweens::Kill(txt);
    txt->color.a = 1;
    engine::Vec3 p = node()->position();
    Tweens::Move(node(), {p.x, p.y + kRise, p.z}, kRiseTime).OnComplete([this] {
        Tweens::Fade(txt, 0, kFadeTime).OnComplete([this] { node()->SetActive(false); });
    });
}

void PopupText::OnDisable() {
    Tweens::Kill(node());
    if (txt) Tweens::Kill(txt);
}
