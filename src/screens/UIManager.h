#pragma once
// The screen manager: creates the six screens once, at the first frame of the game, and
// hands them out for the rest of the run. Screens are never destroyed, only shown and
// hidden; a missing screen template leaves its field null, with an error.

#include <string>
#include <vector>

#include "common/MonoSingleton.h"

class UIBehavior;
class pfb_GamePlay;
class pfb_Result;
class pfb_Shop;
class pfb_Settings;
class pfb_GetGift;
class pfb_PopupText;

class UIManager : public MonoSingleton<UIManager> {
public:
    ::pfb_GamePlay* pfb_GamePlay = nullptr;
    ::pfb_Result* pfb_Result = nullptr;
    ::pfb_Shop* pfb_Shop = nullptr;
    ::pfb_Settings* pfb_Settings = nullptr;
    ::pfb_GetGift* pfb_GetGift = nullptr;
    ::pfb_PopupText* pfb_PopupText = nullptr;
    std::vector<UIBehavior*> listPopup;  // every screen created, in creation order

    // Creates the screens: game, result, shop, settings, gift, floating text (once), then
    // builds the shop's tile pages: cats, cages, backgrounds.
    void Initialize();
    void DeactivateAllPopup();

private:
    template <class T>
    T* InstantiateAndSetExistUIByName(const std::string& Path);
    bool initialized_ = false;
};
