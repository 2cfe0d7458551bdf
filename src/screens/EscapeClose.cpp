#include "screens/EscapeClose.h"

#include "screens/UIBehavior.h"

void EscapeClose::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    UIBehavior* s = screen ? screen : GetComponent<UIBehavior>();
    if (!s || !s->IsShown()) return;
    // Only the screen on top: not one under an advertisement or under another popup.
    engine::Engine& e = engine::Engine::Current();
    engine::Node* top = e.input().HitTest(e.root(), {engine::kCanvasWidth / 2, engine::kCanvasHeight / 2});
    if (top && top != s->node() && !top->IsChildOf(s->node())) return;
    // A card of the screen's own over it goes first, alone.
    if (over && over->IsShown()) {
        over->ActiveNormalPopup(false);
        return;
    }
    s->ActiveNormalPopup(false);
}
