#include "board/GameManager.h"

#include <algorithm>

#include "board/BoardHost.h"
#include "board/CageController.h"
#include "board/CatController.h"

namespace Tweens = engine::Tweens;

namespace {

// Moves a cat under another seat, keeping its place on screen so its flight starts there.
// The two seats are refreshed at once, so even a cage missing from the host's list (or no
// host at all) can never get two cats in one seat.
void Reseat(CatController* cat, StandPos* from, StandPos* to) {
    cat->node()->SetParent(to->node(), true);
    if (from) from->UpdateCatType();
    to->UpdateCatType();
}

}  // namespace

void GameManager::CURRENT_STEP(STEP) {
    if (!FirstChosenList.empty()) {
        m_currentstep = STEP::END;
        UpdateCurrentCage();
    } else {
        m_currentstep = STEP::START;
    }
}

void GameManager::SetHost(BoardHost* host) {
    if (host != Host()) DeoutlineChosenCats();
    host_ = host;
    auto* obj = dynamic_cast<const engine::Object*>(host);
    hostIsSceneObject_ = obj != nullptr;
    hostLife_ = obj ? std::weak_ptr<engine::ObjectLife>(obj->Life()) : std::weak_ptr<engine::ObjectLife>();
}

BoardHost* GameManager::Host() const {
    if (!host_) return nullptr;
    if (hostIsSceneObject_) {
        auto life = hostLife_.lock();
        if (!life || !life->alive) return nullptr;
    }
    return host_;
}

void GameManager::OnBoardBuilt() {
    BackStepsList.clear();
    ResetStep();
}

void GameManager::UpdateCurrentCage() {
    if (FirstChosenList.empty() || !FirstChosenList.front()) return;
    engine::Node* parent = FirstChosenList.front()->node()->parent();
    CurrentCage = parent ? parent->GetComponentInParent<CageController>() : nullptr;
}

void GameManager::DetermineSecondPosList(const StandPosList& standList) {
    SecondChosenList.clear();
    for (std::size_t i = 0; i < 4 && i < standList.size(); ++i) SecondChosenList.push_back(standList[i]);
}

void GameManager::DetermineEmptyCatList() { EmptyCatList = GetEmptyCatList(SecondChosenList); }

StandPosList GameManager::GetEmptyCatList(const StandPosList& listStandPos) const {
    StandPosList out;
    for (const auto& s : listStandPos) {
        if (s && s->IsEmpty()) out.push_back(s);
    }
    return out;
}

StandPos* GameManager::GetEmptyPosFromEmptyList(const StandPosList& EmptyList) const {
    for (const auto& s : EmptyList) {
        if (s && s->IsEmpty()) return s.Get();
    }
    return nullptr;
}

void GameManager::UpdateAllTypeCat() {
    if (BoardHost* host = Host()) {
        for (CageController* cage : host->GetCageList()) {
            // A refresh while a full cage's cats are leaving must not catch it half empty.
            if (!cage || cage->IsClearing()) continue;
            for (const auto& s : cage->StandPositionLists) {
                if (s) s->UpdateCatType();
            }
        }
        host->ResetBtnUndo();  // what an undo could take back follows the seats
    }
    Tweens::DelayedCall(kWinCheckDelay, [this] { CheckWin(); }).SetLink(this);
}

void GameManager::CheckWin() {
    BoardHost* host = Host();
    if (!host || !host->IsWin()) return;
    host->OpenResultScreen();
    host->ResetTimeDelay(0, 100);
}

void GameManager::CheckFullAllCage() {
    BoardHost* host = Host();
    if (!host) return;
    for (CageController* cage : host->GetCageList()) {
        if (cage && cage->IsFullCats()) cage->DoActionFullCats();
    }
}

void GameManager::RemoveCatFromFirstList() {
    std::erase_if(FirstChosenList, [](const engine::Ref<StandPos>& s) { return !s || s->IsEmpty(); });
    CURRENT_STEP(STEP::START);
}

void GameManager::AddBackStep(CageController* _CurrentCage, CageController* _BackCage) {
    BackStepsList.emplace_back(static_cast<std::int32_t>(BackStepsList.size()), _CurrentCage, _BackCage);
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

void GameManager::RemoveNewestBackStep() {
    if (BackStepsList.empty()) return;
    BackStepsList.pop_back();
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

void GameManager::RemoveBackStepsInto(const CageController* cage) {
    std::erase_if(BackStepsList, [cage](const BackStep& e) { return e.CurrentCage.Get() == cage; });
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

void GameManager::ResetStep() {
    CancelWaitingDrop();
    FirstChosenList.clear();
    SecondChosenList.clear();
    EmptyCatList.clear();
    CURRENT_STEP(STEP::START);
}

void GameManager::DeoutlineChosenCats() {
    CancelWaitingDrop();
    for (const StandPosList* list : {&FirstChosenList, &SecondChosenList}) {
        for (const auto& s : *list) {
            if (s && s->AssignedCat) s->AssignedCat->ActiveColor(false);
        }
    }
    FirstChosenList.clear();
    SecondChosenList.clear();
    CURRENT_STEP(STEP::START);
}

void GameManager::WaitToDrop(CageController* cage) {
    if (!cage || FirstChosenList.empty() || WaitingDrop.Get() == cage) return;
    CancelWaitingDrop();
    WaitingDrop = cage;
    waitingDrop_ = true;
    for (const auto& s : FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ShowWaiting(true);
    }
}

void GameManager::CancelWaitingDrop() {
    if (!waitingDrop_) return;
    waitingDrop_ = false;
    WaitingDrop = nullptr;
    for (const auto& s : FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ShowWaiting(false);
    }
}

void GameManager::OnCageCleared(CageController* cage) {
    if (!cage || WaitingDrop.Get() != cage) return;
    CancelWaitingDrop();
    cage->onClickCage();
}

void GameManager::DropDestroyedSeats() {
    auto dead = [](const engine::Ref<StandPos>& s) { return !s; };
    bool stale = std::erase_if(FirstChosenList, dead) > 0;
    std::erase_if(SecondChosenList, dead);
    std::erase_if(EmptyCatList, dead);
    if (m_currentstep == STEP::END && !CurrentCage) stale = true;
    if (stale) {
        // Part of the picked run vanished with its board: nothing of it may move now.
        DeoutlineChosenCats();
    }
}

void GameManager::MoveChosenCats(CageController* D, bool withFullCageCheck) {
    AddBackStep(D, CurrentCage.Get());
    CurrentCage = D;
    DetermineSecondPosList(D->StandPositionLists);
    DetermineEmptyCatList();
    D->timeCallAnim = 0;
    const StandPosList run = FirstChosenList;  // the refresh below must not disturb the walk
    ReseatRun(run, EmptyCatList, D->timeCallAnim);
    if (withFullCageCheck && D->IsFullCats()) D->DoActionFullCats();
    RemoveCatFromFirstList();
}

void GameManager::ReseatRun(const StandPosList& run, const StandPosList& empties, float& delay) {
    for (const auto& S : run) {
        StandPos* T = GetEmptyPosFromEmptyList(empties);
        // No room left: the cat stays picked. (Into an empty cage everything always fits.)
        if (!T) continue;
        CatController* cat = S ? S->AssignedCat.Get() : nullptr;
        if (!cat) continue;
        Reseat(cat, S.Get(), T);
        cat->DoAnimJump(delay);
        UpdateAllTypeCat();
        delay += kTakeOffStagger;
    }
}

int GameManager::UndoableStep() {
    for (int i = static_cast<int>(BackStepsList.size()) - 1; i >= 0; --i) {
        const BackStep& e = BackStepsList[static_cast<std::size_t>(i)];
        CageController* to = e.CurrentCage.Get();
        CageController* back = e.BackCage.Get();
        if (!to || !back) continue;  // a cage of an old board
        if (to->DetermineTheSameCats().empty()) continue;
        if (to->IsFullCats() || to->IsClearing() || back->IsClearing()) return -1;
        if (!GetEmptyPosFromEmptyList(back->StandPositionLists)) continue;
        return i;
    }
    return -1;
}

bool GameManager::UndoStep() {
    const int i = UndoableStep();
    if (i < 0) return false;
    DeoutlineChosenCats();
    ResetStep();
    BackStepsList.erase(BackStepsList.begin() + i + 1, BackStepsList.end());
    CageController* to = BackStepsList.back().CurrentCage.Get();
    CageController* back = BackStepsList.back().BackCage.Get();
    const StandPosList R = to->DetermineTheSameCats();
    const StandPosList F = GetEmptyCatList(back->StandPositionLists);
    float d = 0;
    ReseatRun(R, F, d);
    if (back->IsFullCats()) back->DoActionFullCats();
    RemoveNewestBackStep();
    return true;
}
