/*
 * Supplies the default hooks of a screen: creation binds its draw layer to the main camera, and
 * each showing refreshes its content.
 */
#include "screens/UIBehavior.h"

#include "screens/UIManager.h"

void UIBehavior::OnCreated() { SetUpCamera(); }

void UIBehavior::OnShown() { UpdateUI(); }

void UIBehavior::SetUpCamera() {
    if (auto* layer = GetComponent<engine::DrawLayer>()) layer->worldCamera = engine::Camera::main();
}

void UIBehavior::ActivePopup(bool active) {
    // Hides the listed screens, which can include this one, so this screen's own state must be set
    // afterwards.
    if (UIManager::HasInstance()) UIManager::Instance()->DeactivateAllPopup();
    node()->SetActive(active);
}

void UIBehavior::ActiveNormalPopup(bool active) { node()->SetActive(active); }

bool UIBehavior::IsShown() const { return node()->activeSelf(); }
