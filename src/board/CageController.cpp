#include "board/CageController.h"

#include "board/BoardHost.h"
#include "board/CatController.h"
#include "board/CustomButton.h"
#include "board/GameManager.h"

namespace Tweens = engine::Tweens;

void CageController::Start() {
    if (btnCage) btnCage->DownEvents.AddListener([self = engine::Ref<CageController>(this)] {
        if (CageController* c = self.Get()) c->onClickCage();
    });
}

bool CageController::IsEmptyCage() const {
    for (const auto& s : StandPositionLists) {
        if (s && !s->IsEmpty()) return false;
    }
    return true;
}

bool CageController::CheckFullCage() const {
    for (const auto& s : StandPositionLists) {
        if (!s || s->IsEmpty()) return false;
    }
    return true;
}

bool CageController::IsFullCats() const {
    if (StandPositionLists.empty() || !StandPositionLists[0] || StandPositionLists[0]->IsEmpty()) return false;
    ::TYPE_CAT kind = StandPositionLists[0]->TYPE_CAT;
    for (const auto& s : StandPositionLists) {
        if (!s || s->TYPE_CAT != kind) return false;
    }
    return true;
}

bool CageController::CheckDoingAnim() const {
    for (const auto& s : StandPositionLists) {
        if (!s) continue;
        if (CatController* cat = s->AssignedCat.Get(); cat && (cat->isDoJump || cat->isDoEnd)) return true;
    }
    return false;
}

StandPos* CageController::GetEmptyPos() const {
    for (const auto& s : StandPositionLists) {
        if (s && s->IsEmpty()) return s.Get();
    }
    return nullptr;
}

bool CageController::IsOwnedTheCat(const CatController* _cat) const {
    if (!_cat) return false;
    for (const auto& s : StandPositionLists) {
        if (s && !s->IsEmpty() && s->AssignedCat.Get() == _cat) return true;
    }
    return false;
}

std::vector<::TYPE_CAT> CageController::GetTypeCats() const {
    std::vector<::TYPE_CAT> out;
    out.reserve(StandPositionLists.size());
    for (const auto& s : StandPositionLists) out.push_back(s ? s->TYPE_CAT : ::TYPE_CAT::NULL_);
    return out;
}

void CageController::CollectRun(StandPosList& out) const {
    // From the open end down: empty seats are skipped, the first other kind ends the run.
    StandPos* first = nullptr;
    for (auto i = static_cast<std::ptrdiff_t>(StandPositionLists.size()) - 1; i >= 0; --i) {
        StandPos* s = StandPositionLists[static_cast<std::size_t>(i)].Get();
        if (!s || s->IsEmpty()) continue;
        if (!first) {
            first = s;
        } else if (s->TYPE_CAT != first->TYPE_CAT) {
            break;
        }
        out.emplace_back(s);
    }
}

const StandPosList& CageController::DetermineTheSameCats() {
    listStandPos.clear();
    CollectRun(listStandPos);
    return listStandPos;
}

void CageController::DetermineTheSameCats(StandPosList& list) {
    for (const auto& s : list) {
        if (s && s->AssignedCat) s->AssignedCat->ActiveColor(false);
    }
    list.clear();
    CollectRun(list);
    for (const auto& s : GameManager::Instance()->FirstChosenList) {
        if (s && s->AssignedCat) s->AssignedCat->ActiveColor(true);
    }
}

void CageController::SetPlatform(engine::Sprite spr) {
    if (platform) platform->sprite = std::move(spr);
}

void CageController::DoAnimPlatform() {
    if (!platform) return;
    engine::Node* p = platform->node();
    Tweens::Kill(static_cast<const engine::Object*>(p));
    engine::Vec3 low = PlatformInitialPos - engine::Vec3{0, kPlatformDrop, 0};
    p->SetLocalPosition(low);
    Tweens::LocalMove(p, PlatformInitialPos, kPlatformBumpTime).From(low);
}

void CageController::DoActionFullCats() {
    if (clearing_) return;  // one effect per filling: one undo entry, one sound
    clearing_ = true;
    // Its cats can no longer be taken back, nor can cats go back into it, until it clears.
    if (BoardHost* host = GameManager::Instance()->Host()) host->ResetBtnUndo();
    // Both steps die with the cage, so a rebuilt board never sees them.
    Tweens::DelayedCall(kFullCageLeaveAt, [this] { LeaveNow(); }).SetLink(this);
    Tweens::DelayedCall(kFullCageRefreshAt, [this] {
        clearing_ = false;
        GameManager* gm = GameManager::Instance();
        gm->UpdateAllTypeCat();
        gm->OnCageCleared(this);
    }).SetLink(this);
}

void CageController::LeaveNow() {
    GameManager* gm = GameManager::Instance();
    gm->RemoveBackStepsInto(this);

    std::vector<StandPos*> work;
    for (std::size_t i = 0; i < 4 && i < StandPositionLists.size(); ++i) {
        if (StandPos* s = StandPositionLists[i].Get()) work.push_back(s);
    }
    float d = 0;
    for (int pass = 0; pass < 4 && !work.empty(); ++pass) {
        int k = engine::Random::Range(0, static_cast<int>(work.size()));
        CatController* cat = work[static_cast<std::size_t>(k)]->SeatedCat();
        if (!cat) continue;  // the pass is used up all the same
        cat->DoAnimEnd(d);
        work.erase(work.begin() + k);
        d += kLeaveStagger;
    }
    if (BoardHost* host = gm->Host()) host->PlayFullCageSound();
}

void CageController::onClickCage() {
    GameManager* gm = GameManager::Instance();
    if (IsFullCats()) {
        // A run dropped on a cage whose cats are leaving waits, and lands once it is empty.
        if (IsClearing() && gm->CURRENT_STEP() == STEP::END && gm->CurrentCage.Get() != this) {
            gm->DropDestroyedSeats();
            if (gm->CURRENT_STEP() == STEP::END) gm->WaitToDrop(this);
        }
        return;
    }
    gm->CancelWaitingDrop();  // a press elsewhere: the player changed their mind
    gm->DropDestroyedSeats();
    BoardHost* host = gm->Host();
    if (host) host->MoveHandTut(BoardHost::kTutorialGlide);

    if (gm->CURRENT_STEP() == STEP::START) {
        if (IsEmptyCage()) return;
        if (host) host->Vibrate();
        gm->CurrentCage = this;
        DetermineTheSameCats(gm->FirstChosenList);
        gm->CURRENT_STEP(STEP::END);
        return;
    }
    if (gm->CurrentCage.Get() == this) {
        gm->DeoutlineChosenCats();
        return;
    }

    if (host) host->ResetTimeDelay(BoardHost::kHandFadeTime, BoardHost::kIdleCountDown);
    DetermineTheSameCats(gm->SecondChosenList);
    if (gm->SecondChosenList.empty()) {
        gm->MoveChosenCats(this, /*withFullCageCheck=*/false);
        return;
    }
    ::TYPE_CAT picked = gm->FirstChosenList.front()->TYPE_CAT;
    ::TYPE_CAT top = gm->SecondChosenList.front()->TYPE_CAT;
    if (picked != top || CheckFullCage()) {
        // Refused drop: the pressed cage's run becomes the picked run.
        if (host) host->Vibrate();
        if (picked != top) gm->CurrentCage = this;
        gm->DeoutlineChosenCats();
        gm->SecondChosenList.clear();
        DetermineTheSameCats(gm->FirstChosenList);
        gm->CURRENT_STEP(STEP::END);
        return;
    }
    gm->MoveChosenCats(this, /*withFullCageCheck=*/true);
    gm->CURRENT_STEP(STEP::END);
}
