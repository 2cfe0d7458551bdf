/*
 * Creates the screens from templates named after them, records each in a typed field and in the
 * shared list, then fills the shop's zones. A screen that cannot be made stays null and the others
 * are still created, so users of the fields must check them.
 */
#include "screens/UIManager.h"

#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/CatZone.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"

template <class T>
T* UIManager::InstantiateAndSetExistUIByName(const std::string& Path) {
    const engine::Template* t = engine::Resources::LoadTemplate(Path);
    if (!t) {
        engine::Log::Error("UIManager: no screen template " + Path);
        return nullptr;
    }
    engine::Node* n = engine::Resources::Instantiate(t);
    T* screen = n ? n->GetComponent<T>() : nullptr;
    // Catches both a failed instantiation and a node without the expected component; neither
    // reaches listPopup, so positions in that list are not fixed per screen.
    if (!screen) {
        engine::Log::Error("UIManager: the template " + Path + " has no screen of its name");
        return nullptr;
    }
    n->DontDestroyOnLoad();
    listPopup.push_back(screen);
    return screen;
}

void UIManager::Initialize() {
    if (initialized_) return;  // the screens are made once per run
    // Set before the work, so a screen that failed is not tried again by a later call.
    initialized_ = true;
    pfb_GamePlay = InstantiateAndSetExistUIByName<::pfb_GamePlay>("pfb_GamePlay");
    pfb_Result = InstantiateAndSetExistUIByName<::pfb_Result>("pfb_Result");
    pfb_Shop = InstantiateAndSetExistUIByName<::pfb_Shop>("pfb_Shop");
    pfb_Settings = InstantiateAndSetExistUIByName<::pfb_Settings>("pfb_Settings");
    pfb_GetGift = InstantiateAndSetExistUIByName<::pfb_GetGift>("pfb_GetGift");
    pfb_PopupText = InstantiateAndSetExistUIByName<::pfb_PopupText>("pfb_PopupText");
    if (pfb_Shop) {
        // Each tile is handed the shop and the game screen it calls.
        for (SkinZone* zone : std::initializer_list<SkinZone*>{pfb_Shop->CatZone, pfb_Shop->CageZone,
                                                                pfb_Shop->BackgroundZone}) {
            // Has to come before Init: a tile receives the zone's screens at the moment it is
            // made, and later changes do not reach it.
            if (zone) zone->SetScreens(pfb_Shop, pfb_GamePlay);
        }
        if (pfb_Shop->CatZone) pfb_Shop->CatZone->Init();
        if (pfb_Shop->CageZone) pfb_Shop->CageZone->Init();
        if (pfb_Shop->BackgroundZone) pfb_Shop->BackgroundZone->Init();
    }
}

// Switches the nodes off directly, without going through the screens' own ActivePopup or
// ActiveNormalPopup.
void UIManager::DeactivateAllPopup() {
    for (UIBehavior* s : listPopup) {
        if (s) s->node()->SetActive(false);
    }
}
