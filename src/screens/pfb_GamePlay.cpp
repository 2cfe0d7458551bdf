// The game screen: its hooks and what it does as the host of the board being played.
// Board building, the buttons, the tutorial hand and the developer toggles have files
// of their own (pfb_GamePlay_*.cpp).
#include "screens/pfb_GamePlay.h"

#include "board/CageController.h"
#include "progress/Facade.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_Result.h"

namespace {

using screen::Click;
using screen::Player;

}  // namespace

// ---------------------------------------------------------------- screen hooks

void pfb_GamePlay::OnCreated() {
    UIBehavior::OnCreated();
    LoadLevel();
    unbuiltLevel_ = CurrentLevel();
}

void pfb_GamePlay::Start() {
    CreateMap();
    WireButton(btnAddCage, &pfb_GamePlay::OnClickAddCage);
    WireButton(btnBack, &pfb_GamePlay::OnClickBtnUndo);
    WireButton(btnSkipLevel, &pfb_GamePlay::OnClickSkipLevel);
    WireButton(btnSettings, &pfb_GamePlay::Settings);
    WireButton(btnShop, &pfb_GamePlay::Shopping);
    WireButton(btnRestart, &pfb_GamePlay::Restart);
    UpdateUIUndo();
    engine::Scheduler::Start(this, IdleHint());
}

void pfb_GamePlay::WireButton(engine::Button* b, void (pfb_GamePlay::*handler)()) {
    if (!b) return;
    b->onClick.AddListener([this, handler] { (this->*handler)(); });
    b->onClick.AddListener([] { Click(); });
}

int pfb_GamePlay::CurrentLevel() const {
    ::PlayerData* p = Player();
    return p ? p->CurrentLevel() : 1;
}

// ---------------------------------------------------------------- BoardHost

std::vector<CageController*> pfb_GamePlay::GetCageList() { return CageList; }

void pfb_GamePlay::OpenResultScreen() {
    // Kept before anything else: a game closed on the result screen has still won the level.
    if (::PlayerData* p = Player(); p && p->LevelWon() != CurrentLevel()) p->LevelWon(CurrentLevel());
    if (UIManager::HasInstance()) {
        if (pfb_Result* r = UIManager::Instance()->pfb_Result) r->ActiveNormalPopup(true);
    }
}

void pfb_GamePlay::Vibrate() { Facade::Instance()->Vibrate(); }

void pfb_GamePlay::PlayFullCageSound() {
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::FULL_4CAT, true);
}
