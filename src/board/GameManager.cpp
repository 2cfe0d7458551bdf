/*
 * Turns presses on cages into picks, drops and undos. Each press or undo copies the live cages
 * into a board_rules::Board, lets the rules decide on that copy, then plays the outcome on the
 * real seats and cats. FirstChosenList holds the picked run and decides the step: END while it has
 * seats, START when it is empty. Cage numbers in an outcome index readCages_ and hold only until
 * the next ReadBoard. After a move the seats are refreshed and a win check is scheduled; the host
 * may be absent throughout.
 */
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
void MoveCat(CatController* cat, StandPos* from, StandPos* to) {
    cat->node()->SetParent(to->node(), true);
    if (from) from->UpdateCatType();
    to->UpdateCatType();
}

}  // namespace

// The argument is ignored: the step follows from FirstChosenList alone, so callers must update
// that list first. Asking for START with seats still picked gives END.
void GameManager::CURRENT_STEP(STEP) {
    if (!FirstChosenList.empty()) {
        m_currentstep = STEP::END;
        UpdateCurrentCage();
    } else {
        m_currentstep = STEP::START;
    }
}

// A change of host drops the selection while the old host is still set; setting the same host
// again keeps it.
void GameManager::SetHost(BoardHost* host) {
    if (host != Host()) DeoutlineChosenCats();
    host_.Set(host);
}

BoardHost* GameManager::Host() const { return host_.Get(); }

// The history goes first, since its entries name cages of the board that was replaced.
void GameManager::OnBoardBuilt() {
    BackStepsList.clear();
    ResetStep();
}

// Finds the cage by walking up from the first picked seat. With no live first seat, CurrentCage
// keeps its old value.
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
    // Runs even without a host; CheckWin then simply returns. The link ends the wait if this
    // object goes first.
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
        // A cage already clearing still reads as full here, but DoActionFullCats ignores the
        // repeated call.
        if (cage && cage->IsFullCats()) cage->DoActionFullCats();
    }
}

void GameManager::RemoveCatFromFirstList() {
    std::erase_if(FirstChosenList, [](const engine::Ref<StandPos>& s) { return !s || s->IsEmpty(); });
    CURRENT_STEP(STEP::START);
}

// _CurrentCage is where the cats went and _BackCage where they came from. The entry's number is
// the list size before it is added, so the first entry gets 0.
void GameManager::AddBackStep(CageController* _CurrentCage, CageController* _BackCage) {
    BackStepsList.emplace_back(static_cast<std::int32_t>(BackStepsList.size()), _CurrentCage, _BackCage);
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

void GameManager::RemoveNewestBackStep() {
    if (BackStepsList.empty()) return;
    BackStepsList.pop_back();
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

// Only moves that ended in this cage are dropped, since their cats are gone. Moves out of it stay
// in the history.
void GameManager::RemoveBackStepsInto(const CageController* cage) {
    std::erase_if(BackStepsList, [cage](const BackStep& e) { return e.CurrentCage.Get() == cage; });
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

void GameManager::ResetStep() {
    // Must come before the lists are cleared: it finds the hovering cats through FirstChosenList,
    // and they would go on bobbing otherwise.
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
    // Pressing the same cage again leaves the hover as it is; another cage takes over the wait.
    if (!cage || FirstChosenList.empty() || WaitingDrop.Get() == cage) return;
    CancelWaitingDrop();
    WaitingDrop = cage;
    waitingDrop_ = true;
    for (const auto& s : FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ShowWaiting(true);
    }
}

void GameManager::CancelWaitingDrop() {
    // The flag is kept apart from the WaitingDrop reference, which reads as null once its cage is
    // destroyed. The flag still tells that cats are hovering and must settle.
    if (!waitingDrop_) return;
    waitingDrop_ = false;
    WaitingDrop = nullptr;
    for (const auto& s : FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ShowWaiting(false);
    }
}

void GameManager::DropDestroyedSeats() {
    auto dead = [](const engine::Ref<StandPos>& s) { return !s; };
    bool stale = std::erase_if(FirstChosenList, dead) > 0;
    std::erase_if(SecondChosenList, dead);
    std::erase_if(EmptyCatList, dead);
    // A picked run whose cage has died is stale even if its seats still resolve.
    if (m_currentstep == STEP::END && !CurrentCage) stale = true;
    if (stale) {
        // Part of the picked run vanished with its board: nothing of it may move now.
        DeoutlineChosenCats();
    }
}

// Fills read_ and readCages_ afresh, so the returned reference and its indices last only until the
// next call. Without wholeBoard, only `also` and the picked, waiting and history cages are read,
// which is enough for an undo. `also` brings in a pressed cage that the host's list lacks.
board_rules::Board& GameManager::ReadBoard(bool wholeBoard, CageController* also) {
    board_rules::Board& b = read_;
    b.cages.clear();
    b.clearing.clear();
    b.history.clear();
    b.picked = -1;
    b.run = {};
    b.waiting = -1;
    readCages_.clear();
    if (wholeBoard) {
        if (BoardHost* host = Host()) {
            for (CageController* c : host->GetCageList()) {
                if (c) ReadIndex(c);
            }
        }
    }
    if (also) ReadIndex(also);
    if (m_currentstep == STEP::END) {
        if (CageController* picked = CurrentCage.Get()) {
            b.picked = ReadIndex(picked);
            for (const auto& s : FirstChosenList) {
                const auto& seats = picked->StandPositionLists;
                for (std::size_t i = 0; i < seats.size() && i < board_rules::kSeats; ++i) {
                    if (s && seats[i].Get() == s.Get()) b.run.push(static_cast<int>(i));
                }
            }
            // None of the picked seats belongs to this cage, so the rules are told that nothing is
            // picked.
            if (b.run.empty()) b.picked = -1;
        }
    }
    if (waitingDrop_) {
        if (CageController* w = WaitingDrop.Get()) b.waiting = ReadIndex(w);
    }
    for (const BackStep& e : BackStepsList) {
        CageController* to = e.CurrentCage.Get();
        CageController* from = e.BackCage.Get();
        // A destroyed cage becomes -1 but its entry stays, so history positions match
        // BackStepsList one for one. UndoStep relies on that when it erases by u.entry.
        b.history.push_back({to ? ReadIndex(to) : -1, from ? ReadIndex(from) : -1});
    }
    return b;
}

// Returns the cage's index, adding the cage on first sight. readCages_, read_.cages and
// read_.clearing grow together, so one index serves all three: with four cages read, a new one
// gets 4.
int GameManager::ReadIndex(CageController* cage) {
    for (std::size_t i = 0; i < readCages_.size(); ++i) {
        if (readCages_[i] == cage) return static_cast<int>(i);
    }
    readCages_.push_back(cage);
    read_.cages.push_back(cage->Seats());
    read_.clearing.push_back(cage->IsClearing() ? 1 : 0);
    return static_cast<int>(readCages_.size()) - 1;
}

CageController* GameManager::ReadCage(int index) const {
    return index >= 0 && index < static_cast<int>(readCages_.size()) ? readCages_[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

void GameManager::Press(CageController* cage) {
    if (!cage) return;
    DropDestroyedSeats();  // a board rebuilt under a live selection: nothing stale may move
    board_rules::Board& b = ReadBoard(true, cage);
    // Taken before the rules run, while b.picked still names the cage picked before this press.
    CageController* source = ReadCage(b.picked);
    const board_rules::Outcome o = board_rules::Press(b, ReadIndex(cage));
    using board_rules::Pressed;
    if (o.what == Pressed::Ignored) return;
    if (o.what == Pressed::Waits) {
        WaitToDrop(cage);
        return;
    }
    // Comes before any outcome that replaces or clears FirstChosenList, so the hovering cats can
    // still be found and settled.
    CancelWaitingDrop();
    BoardHost* host = Host();
    if (o.hand && host) host->MoveHandTut(BoardHost::kTutorialGlide);
    switch (o.what) {
        case Pressed::Nothing: return;
        case Pressed::Picked:
            if (o.vibrate && host) host->Vibrate();
            CurrentCage = cage;
            PlayPick(cage, b.run);
            // Comes after PlayPick, since the step is read from the list it has just filled.
            CURRENT_STEP(STEP::END);
            return;
        case Pressed::Unpicked: DeoutlineChosenCats(); return;
        default: break;
    }
    // A second press on another cage.
    if (o.idleReset && host) host->ResetTimeDelay(BoardHost::kHandFadeTime, BoardHost::kIdleCountDown);
    // Loads the pressed cage's run while the cats are still in their old seats, and lights the
    // picked run again.
    cage->DetermineTheSameCats(SecondChosenList, FirstChosenList);
    if (o.what == Pressed::Repicked) {
        // Refused drop: the pressed cage's run becomes the picked run.
        if (o.vibrate && host) host->Vibrate();
        CurrentCage = cage;
        // Clears the old run and sets the step to START; PlayPick and the call after it bring in
        // the new run and END.
        DeoutlineChosenCats();
        SecondChosenList.clear();
        PlayPick(cage, b.run);
        CURRENT_STEP(STEP::END);
        return;
    }
    PlayDrop(cage, o, source);
}

void GameManager::PlayPick(CageController* cage, const board_rules::SeatList& run) {
    for (const auto& s : FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ActiveColor(false);
    }
    FirstChosenList.clear();
    for (int i = 0; i < run.n; ++i) FirstChosenList.push_back(cage->StandPositionLists[run.seat[i]]);
    for (const auto& s : FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ActiveColor(true);
    }
}

// The order matters: the cats are reseated before the full-cage effect starts, and the picked list
// is pruned last, when the seat caches are fresh. If two cats of a picked run of three move, the
// third seat stays picked, the step stays END and CurrentCage goes back to the source.
void GameManager::PlayDrop(CageController* D, const board_rules::Outcome& o, CageController* source) {
    AddBackStep(D, source);
    CurrentCage = D;
    DetermineSecondPosList(D->StandPositionLists);
    DetermineEmptyCatList();
    D->timeCallAnim = 0;
    Reseat(source, D, o.seats.data(), o.moved, D->timeCallAnim);
    if (o.filled) D->DoActionFullCats();
    RemoveCatFromFirstList();
}

void GameManager::Reseat(CageController* from, CageController* to, const board_rules::SeatMove* moves, int count,
                         float& delay) {
    for (int i = 0; i < count; ++i) {
        StandPos* S = from->StandPositionLists[moves[i].from].Get();
        StandPos* T = to->StandPositionLists[moves[i].to].Get();
        CatController* cat = S ? S->AssignedCat.Get() : nullptr;
        if (!cat || !T) continue;
        // Done before the jump is ordered, because the flight takes its start from the cat's
        // position under its new seat.
        MoveCat(cat, S, T);
        cat->DoAnimJump(delay);
        UpdateAllTypeCat();
        // Only a cat that really moves adds to the delay, so a skipped move leaves no gap in the
        // take-offs.
        delay += kTakeOffStagger;
    }
}

int GameManager::UndoableStep() { return board_rules::Undoable(ReadBoard(false)); }

bool GameManager::UndoStep() {
    board_rules::Board& b = ReadBoard(false);
    const board_rules::Undone u = board_rules::Undo(b);
    if (!u.done) return false;
    // Both cages are looked up now, since another ReadBoard would renumber them.
    CageController* to = ReadCage(u.to);
    CageController* back = ReadCage(u.from);
    DeoutlineChosenCats();
    ResetStep();
    // Drops the entries newer than the undone one, leaving it last for RemoveNewestBackStep. With
    // five entries and u.entry 2, entries 3 and 4 go here and 2 goes below, which leaves two.
    BackStepsList.erase(BackStepsList.begin() + u.entry + 1, BackStepsList.end());
    float d = 0;
    Reseat(to, back, u.seats.data(), u.moved, d);
    if (u.filled) back->DoActionFullCats();
    RemoveNewestBackStep();
    return true;
}

void GameManager::OnCageFilled(CageController&) {
    // Its cats can no longer be taken back, nor can cats go back into it, until it clears.
    if (BoardHost* host = Host()) host->ResetBtnUndo();
}

void GameManager::OnCageLeaving(CageController& cage) {
    // The entries go when the cats leave, not when the cage fills; until then ReadBoard passes the
    // rules its clearing flag.
    RemoveBackStepsInto(&cage);
    if (BoardHost* host = Host()) host->PlayFullCageSound();
}

void GameManager::OnCageCleared(CageController& cage) {
    // The refresh comes first, so that the waiting press reads the emptied seats and not the old
    // full ones.
    UpdateAllTypeCat();
    if (WaitingDrop.Get() != &cage) return;
    // The drop that waited for it lands now, as the press it was.
    CancelWaitingDrop();
    Press(&cage);
}
