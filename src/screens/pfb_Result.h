#pragma once
// The result screen, over the board when a level is won. Each showing refreshes it, then
// vibrates and logs the win of the level just played. It shows how close the next locked
// cat skin is (a preview under a veil that recedes as the unlock level nears, a bar and a
// percentage) and offers one way on:
//   still short of the skin      next level (pulsing)
//   the skin's level reached     claim it for a rewarded ad; a skip button slides in late
//   level 5 with its skin        claim it free
//   no locked skin left          three undos for a rewarded ad; the late skip button
// Going on to the next level asks for an interstitial from level 4 on.

#include <string>

#include "progress/Facade.h"
#include "screens/UIBehavior.h"

class pfb_Result : public UIBehavior {
public:
    static constexpr float kPopInTime = 0.3f;
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseTime = 0.55f;
    static constexpr float kSkipStartX = -600;  // world units of the screen's camera
    static constexpr float kSkipDelay = 2.5f;
    static constexpr float kSkipSlideTime = 3.f;
    static constexpr int kLevelsShown = 5;      // the bar spans the last five levels before a skin
    static constexpr int kFreeClaimLevel = 5;
    static constexpr int kFirstInterstitialLevel = 4;
    static inline const std::string kUndoOffer = "Get more undo!";

    engine::Button* btnNextLevel = nullptr;
    engine::Button* btnClaim = nullptr;
    engine::Button* btnSkip = nullptr;
    engine::Button* btnClaimFree = nullptr;
    engine::Image* FilledImg = nullptr;  // the veil over the preview: its fill is the part still to go
    engine::Text* RatioTxt = nullptr;
    engine::Node* PreviewZone = nullptr;
    Facade::CatEntry LockCat;  // the locked cat skin advertised, or none
    const engine::Template* Item_Undo = nullptr;
    engine::Image* ProgressFill = nullptr;  // the bar: its fill is the part done
    engine::Node* VeiledPreviewZone = nullptr;  // under the veil: a greyed copy of the preview

    void Start() override;
    void OnShown() override;
    void OnDisable() override;
    void UpdateUI() override;

    void onClickBtnNextLevel();
    void onclickBtnClaim();
    void OnClickBtnClaimFree();

    // The share of the way to a skin unlocking `distance` levels ahead: 1 - distance / 5,
    // shown no lower than 0 for a distance past 5.
    static float Progress(int distance);
    // p x 100 with at most seven significant digits, then "%".
    static std::string PercentText(float p);

private:
    void PopIn(engine::Button* b);
    void LateSkip();
    // A frozen, greyed copy of the preview under the veil.
    void VeilPreview();
    void StopButtonAnimations();
    // Makes LockCat's shop tile the shop's chosen skin; false when the shop has none.
    bool ChooseLockCat();
    static void SetShown(engine::Button* b, bool shown);
};
