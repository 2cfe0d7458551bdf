// The game screen: the developer toggles (debug options and the native test screen).
#include "screens/pfb_GamePlay.h"

using engine::Node;

namespace {

// Flips the node's own flag, so the result does not depend on whether its parent is hidden.
void ToggleShown(engine::Component* c) {
    if (c) c->node()->SetActive(!c->node()->activeSelf());
}

}  // namespace

// ---------------------------------------------------------------- developer toggles

void pfb_GamePlay::TestingForNative() {
    if (!btnAddCage) return;
    // The extra-cage button decides for all, so buttons toggled one by one come back into step.
    const bool show = !btnAddCage->node()->activeSelf();
    for (engine::Component* c : std::initializer_list<engine::Component*>{btnSettings, btnShop, btnBack, btnAddCage,
                                                                          btnSkipLevel, btnRestart, levelText}) {
        if (c) c->node()->SetActive(show);
    }
}

void pfb_GamePlay::OpenButtonAddCage() { ToggleShown(btnAddCage); }
void pfb_GamePlay::OpenButtonBack() { ToggleShown(btnBack); }
void pfb_GamePlay::OpenButtonskip() { ToggleShown(btnSkipLevel); }

// Unlike the toggles above it only hides; ShowHand makes the hand visible again.
void pfb_GamePlay::OpenHandTut() {
    if (Node* hand = HandPoint()) hand->SetActive(false);
}
