// The game screen: its six buttons (extra cage, undo, skip, restart, settings, shop).
#include "screens/pfb_GamePlay.h"

#include <string>

#include "ads/FirebaseManager.h"
#include "board/CageController.h"  // before the move engine, whose history holds cages
#include "board/GameManager.h"
#include "progress/PlayerData.h"
#include "screens/ScreenHelpers.h"
#include "screens/UIManager.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"

namespace {

using screen::Click;
using screen::Player;

}  // namespace

// ---------------------------------------------------------------- buttons

void pfb_GamePlay::OnClickAddCage() {
    // A press counts as activity, so a visible hint hand fades and the countdown restarts. No cage
    // is added here: the callback given with the request only logs the event.
    ResetTimeDelay(kHandFadeTime, kIdleCountDown);
    Click();
    screen::RequestRewardedOrNotice(ADRewardConfig::R_ADD_CAGE, btnAddCage, [this] {
        FirebaseManager::LogEvent(FirebaseManager::m_Reward_morewall, "level", FirebaseManager::LevelParam(CurrentLevel()));
    });
}

// Reverses the dimming done by AddCage. CreateMap calls it, so a new board can have its extra cage
// again.
void pfb_GamePlay::ResetBtnAddCage() {
    if (!btnAddCage) return;
    if (auto* img = btnAddCage->GetComponent<engine::Image>()) img->color.a = 1;
    btnAddCage->interactable = true;
}

void pfb_GamePlay::UpdateUIUndo() {
    const int n = Player() ? Player()->NumberUndo() : 0;
    // With no advertisement mark (no ad network) the refill, paid at once, is offered as "+".
    const bool refill = n <= 0 && !iconUndoAds;
    if (iconUndoAds) iconUndoAds->node()->SetActive(n <= 0);
    if (iconUndoNum) iconUndoNum->node()->SetActive(n > 0 || refill);
    if (UndoNum) UndoNum->text = refill ? "+" : std::to_string(n);
    ResetBtnUndo();
}

void pfb_GamePlay::OnClickBtnUndo() {
    ResetTimeDelay(kHandFadeTime, kIdleCountDown);
    Click();
    ::PlayerData* p = Player();
    if (p && p->NumberUndo() > 0) {
        // Charged only when a cat goes back: a press that could move nothing costs nothing.
        if (GameManager::Instance()->UndoStep()) p->NumberUndo(p->NumberUndo() - 1);
        ResetBtnUndo();
    } else {
        screen::RequestRewardedOrNotice(ADRewardConfig::R_UNDO, btnBack, [this] {
            FirebaseManager::LogEvent(FirebaseManager::m_Reward_backstep, "level",
                                      FirebaseManager::LevelParam(CurrentLevel()));
        });
    }
    UpdateUIUndo();
}

void pfb_GamePlay::ResetBtnUndo() {
    if (!btnBack) return;
    // Pressable exactly when a press would move a cat back, or with no undo left to offer
    // more for an advertisement.
    const bool undoable = GameManager::HasInstance() && GameManager::Instance()->CanUndo();
    const int undos = Player() ? Player()->NumberUndo() : 0;
    btnBack->interactable = undoable || undos < 1;
}

void pfb_GamePlay::OnClickSkipLevel() {
    ResetTimeDelay(kHandFadeTime, kIdleCountDown);
    screen::RequestRewardedOrNotice(ADRewardConfig::R_SKIP, btnSkipLevel, [this] {
        FirebaseManager::LogEvent(FirebaseManager::m_Reward_nextlevel, "level", FirebaseManager::LevelParam(CurrentLevel()));
    });
}

void pfb_GamePlay::SkipLevel() {
    // The level must be raised first, since CreateMap reads it to choose the board.
    if (::PlayerData* p = Player()) p->CurrentLevel(CurrentLevel() + 1);
    CreateMap();
}

void pfb_GamePlay::Restart() {
    FirebaseManager::LogEvent(FirebaseManager::m_lose_level, "level", FirebaseManager::LevelParam(CurrentLevel()));
    // The kinds are drawn anew, so the same level can come back with other cats.
    CreateMap();
}

void pfb_GamePlay::Settings() {
    if (!UIManager::HasInstance()) return;
    UIManager* ui = UIManager::Instance();
    // Settings and the shop exclude one another: neither button opens its popup while the other
    // popup is shown.
    if (ui->pfb_Settings && !(ui->pfb_Shop && ui->pfb_Shop->IsShown())) ui->pfb_Settings->ActiveNormalPopup(true);
}

void pfb_GamePlay::Shopping() {
    if (!UIManager::HasInstance()) return;
    UIManager* ui = UIManager::Instance();
    if (ui->pfb_Shop && !(ui->pfb_Settings && ui->pfb_Settings->IsShown())) ui->pfb_Shop->ActiveNormalPopup(true);
}

bool pfb_GamePlay::IsWin() { return BoardHost::IsWin(); }
