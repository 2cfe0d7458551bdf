/*
 * Each click starts a file transfer whose callback reports the outcome through Tell, which closes
 * the settings screen and opens the card. An import must pass two stages, the file read and its
 * text accepted, before ShowRestored brings the switches, background and board in line with the
 * new data. The callbacks hold a bare `this`, so the component has to outlive a transfer under
 * way.
 */
#include "screens/ProgressButtons.h"

#include "progress/Facade.h"
#include "progress/ProgressTransfer.h"
#include "screens/ProgressCard.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Settings.h"

void ProgressButtons::Start() {
    if (btnExport) btnExport->onClick.AddListener([this] { OnClickExport(); });
    if (btnImport) btnImport->onClick.AddListener([this] { OnClickImport(); });
}

// Made as a sibling of the settings screen, so that hiding the settings does not hide the card
// too. A failed creation leaves card_ null, and the next call tries again.
ProgressCard* ProgressButtons::Card() {
    if (card_) return card_;
    engine::Node* parent = Settings && Settings->node()->parent() ? Settings->node()->parent() : node();
    if (engine::Node* n = engine::Resources::Instantiate("ProgressCard", parent)) card_ = n->GetComponent<ProgressCard>();
    return card_;
}

void ProgressButtons::Tell(bool ok, const char* okTitle, const char* failTitle, const std::string& words) {
    // The qualified call runs the base version and bypasses any override in the settings class.
    if (Settings && Settings->IsShown()) Settings->UIBehavior::ActiveNormalPopup(false);  // one click is enough
    if (ProgressCard* c = Card()) c->Show(ok ? okTitle : failTitle, words);
}

void ProgressButtons::OnClickExport() {
    screen::Click();
    engine::UserFiles::Current().Export(ProgressTransfer::kFileName, ProgressTransfer::Export(),
                                        [this](bool ok, std::string words) {
                                            if (ok) words += " Import it on another computer or browser to play on from here.";
                                            Tell(ok, "Progress exported", "Not exported", words);
                                        });
}

void ProgressButtons::OnClickImport() {
    screen::Click();
    engine::UserFiles::Current().Import(ProgressTransfer::kFileName, [this](bool ok, std::string text) {
        if (!ok) return Tell(false, "", "Nothing imported", text);
        ProgressTransfer::Result r = ProgressTransfer::Import(text);
        // Runs before Tell, so the board is already rebuilt when the card opens over it.
        if (r.ok) ShowRestored();
        Tell(r.ok, "Progress imported", "Nothing imported", r.message);
    });
}

void ProgressButtons::ShowRestored() {
    Facade* f = Facade::Instance();
    PlayerData* p = f->PlayerData;
    if (SoundManager* sound = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; sound && p) {
        // Only a stored 1 counts as on; any other value switches the source off.
        sound->SwitchMusic(p->MusicState() == 1);
        sound->SwitchSound(p->SoundState() == 1);
    }
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    pfb_GamePlay* game = ui ? ui->pfb_GamePlay : nullptr;
    if (!game) return;
    if (auto bg = f->UsedSkinBackground()) game->SetBackground(bg->spriteMain);
    game->CreateMap();  // the restored level, with the restored cats and cages
}
