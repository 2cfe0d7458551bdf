#pragma once
// The gift popup that presents a newly claimed cat skin: its animated preview over a
// turning burst and a pulsing button. Each showing lasts 2 s of real time, then the popup
// closes itself; its button only clicks. The new cat gets a place on the next board, and a
// claim made from the result screen moves the game on to that board at once.

#include "screens/UIBehavior.h"

class ItemSkin;

class pfb_GetGift : public UIBehavior {
public:
    static constexpr float kShowSeconds = 2.f;
    static constexpr float kPopInTime = 0.3f;
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseTime = 0.55f;

    engine::Button* btnClaim = nullptr;
    engine::Node* ItemPos = nullptr;  // where the preview is shown

    void Start() override;
    void OnShown() override;
    void OnDisable() override;
    void onClickBtnClaim();
    // Shows the tile's cat, gives it priority on the next board, and goes on to that board
    // when the shop is not open (the claim came from the result screen). Other kinds only
    // clear the preview.
    void UpdateBySkinItem(ItemSkin* item);
};
