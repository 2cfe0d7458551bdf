#include "screens/EscapeClose.h"

#include "screens/UIBehavior.h"

void EscapeClose::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    UIBehavior* s = screen ? screen : GetComponent<UIBehavior>();
    if (!s || !s->IsShown()) return;
    if (over && over->IsShown()) {
        over->ActiveNormalPopup(false);
        return;
    }
    s->ActiveNormalPopup(false);
}
