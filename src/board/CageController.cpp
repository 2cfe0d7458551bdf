/*
 * Reads one cage's seats for the rules, passes its presses to the CagePlayer and runs the timed
 * effect that empties a full cage. The empty, full and run queries turn the cached seats into a
 * CageSeats array and let board_rules judge it, so they are only as fresh as the last seat
 * refresh. Filling sets clearing_; later the cats fly off, then the flag drops and the player is
 * told to refresh.
 */
#include "board/CageController.h"

#include "board/CatController.h"
#include "board/CustomButton.h"

namespace Tweens = engine::Tweens;

void CageController::Start() {
    // The listener holds a Ref, not a bare pointer, so a press that arrives after the cage is
    // destroyed does nothing.
    if (btnCage) btnCage->DownEvents.AddListener([self = engine::Ref<CageController>(this)] {
        if (CageController* c = self.Get()) c->onClickCage();
    });
}

board_rules::CageSeats CageController::Seats() const {
    board_rules::CageSeats out{};
    for (std::size_t i = 0; i < out.size() && i < StandPositionLists.size(); ++i) {
        if (const StandPos* s = StandPositionLists[i].Get()) out[i] = SeatKind(s->TYPE_CAT);
    }
    return out;
}

bool CageController::IsEmptyCage() const { return board_rules::Empty(Seats()); }

bool CageController::CheckFullCage() const { return board_rules::EmptySeats(Seats()) == 0; }

bool CageController::IsFullCats() const { return board_rules::FullOfOneKind(Seats()); }

bool CageController::CheckDoingAnim() const {
    for (const auto& s : StandPositionLists) {
        if (!s) continue;
        // A cat still waiting out its take-off delay does not count: DoAnimJump keeps isDoJump off
        // until the flight starts.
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
    const board_rules::SeatList run = board_rules::RunOf(Seats());
    for (int i = 0; i < run.n; ++i) out.push_back(StandPositionLists[run.seat[i]]);
}

const StandPosList& CageController::DetermineTheSameCats() {
    listStandPos.clear();
    CollectRun(listStandPos);
    return listStandPos;
}

// Old outlines go off before new ones come on, so a cat in both runs ends up outlined. If `picked`
// is `list` itself, the last loop reads the refilled list.
void CageController::DetermineTheSameCats(StandPosList& list, const StandPosList& picked) {
    for (const auto& s : list) {
        if (s && s->AssignedCat) s->AssignedCat->ActiveColor(false);
    }
    list.clear();
    CollectRun(list);
    for (const auto& s : picked) {
        if (s && s->AssignedCat) s->AssignedCat->ActiveColor(true);
    }
}

void CageController::SetPlatform(engine::Sprite spr) {
    if (platform) platform->sprite = std::move(spr);
}

void CageController::DoAnimPlatform() {
    if (!platform) return;
    engine::Node* p = platform->node();
    // Stops a bump still running from an earlier landing, which would otherwise move the node
    // against the new one.
    Tweens::Kill(static_cast<const engine::Object*>(p));
    engine::Vec3 low = PlatformInitialPos - engine::Vec3{0, kPlatformDrop, 0};
    p->SetLocalPosition(low);
    Tweens::LocalMove(p, PlatformInitialPos, kPlatformBumpTime).From(low);
}

// With four cats the last one takes off at 1.5 + 3 * 0.05 = 1.65 s and vanishes 0.9 s later, at
// about 2.55 s, ahead of the refresh at 3.0 s.
void CageController::DoActionFullCats() {
    if (clearing_) return;  // one effect per filling: one undo entry, one sound
    clearing_ = true;
    if (CagePlayer* p = Player()) p->OnCageFilled(*this);
    // Both steps die with the cage, so a rebuilt board never sees them.
    Tweens::DelayedCall(kFullCageLeaveAt, [this] { LeaveNow(); }).SetLink(this);
    Tweens::DelayedCall(kFullCageRefreshAt, [this] {
        // Must drop before OnCageCleared, because the seat refresh skips a cage that is still
        // clearing.
        clearing_ = false;
        if (CagePlayer* p = Player()) p->OnCageCleared(*this);
    }).SetLink(this);
}

void CageController::LeaveNow() {
    std::vector<StandPos*> work;
    for (std::size_t i = 0; i < 4 && i < StandPositionLists.size(); ++i) {
        if (StandPos* s = StandPositionLists[i].Get()) work.push_back(s);
    }
    float d = 0;
    for (int pass = 0; pass < 4 && !work.empty(); ++pass) {
        // Draws from the seats not yet used, so the cats leave in random order, with delays of 0,
        // 0.05, 0.10 and 0.15 s for four.
        int k = engine::Random::Range(0, static_cast<int>(work.size()));
        CatController* cat = work[static_cast<std::size_t>(k)]->SeatedCat();
        if (!cat) continue;  // the pass is used up all the same
        cat->DoAnimEnd(d);
        work.erase(work.begin() + k);
        d += kLeaveStagger;
    }
    if (CagePlayer* p = Player()) p->OnCageLeaving(*this);
}

void CageController::onClickCage() {
    if (CagePlayer* p = Player()) p->OnCagePressed(*this);
}
