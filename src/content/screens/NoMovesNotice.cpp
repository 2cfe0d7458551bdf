/*
 * Watches the board and shows a notice once it has stood without a legal move for kShowDelay.
 * Update compares a digest of the cages with the last one and looks for moves only when it
 * differs, which also hides the notice and restarts the delay. A press hides it too, and gone_
 * then keeps it away until the board changes.
 */
#include "content/screens/NoMovesNotice.h"

#include "board/BoardRules.h"
#include "board/CageController.h"
#include "board/StandPos.h"
#include "editor/Solver.h"
#include "screens/pfb_GamePlay.h"

namespace {

// What the seats hold, and which cages are clearing: any change shows in the digest.
std::uint64_t Digest(const std::vector<CageController*>& cages) {
    // FNV-1a style: multiplying after each xor makes the order count, so two different cats that
    // swap seats give another digest.
    std::uint64_t h = 0xCBF29CE484222325ull ^ cages.size();
    for (const CageController* c : cages) {
        if (!c) continue;
        h = (h ^ (c->IsClearing() ? 1u : 2u)) * 0x100000001B3ull;
        for (const auto& s : c->StandPositionLists) {
            const auto kind = s ? static_cast<std::uint32_t>(ToInt(s->TYPE_CAT)) : 0xFFFFu;
            h = (h ^ kind) * 0x100000001B3ull;
        }
    }
    return h;
}

}  // namespace

bool NoMovesNotice::NoMoveLeft(const std::vector<CageController*>& cages) {
    SolverBoard board;
    bool anyCat = false;
    for (const CageController* c : cages) {
        if (!c) continue;
        std::array<int, SolverBoard::kSeats> seats;
        seats.fill(SolverBoard::kEmpty);
        // A clearing cage is empty in a moment, and then there is room again.
        if (!c->IsClearing()) {
            for (std::size_t i = 0; i < seats.size() && i < c->StandPositionLists.size(); ++i) {
                if (const StandPos* s = c->StandPositionLists[i].Get()) seats[i] = ToInt(s->TYPE_CAT);
            }
        }
        for (int k : seats) anyCat = anyCat || k != SolverBoard::kEmpty;
        board.cages.push_back(seats);
    }
    board_rules::State st;
    // A board without cats, or one that cannot be turned into a rules state, counts as not stuck,
    // so no notice comes up for it.
    if (!anyCat || !board_rules::ToState(board.cages, SolverBoard::kEmpty, false, st)) return false;
    return !board_rules::HasMove(st);
}

void NoMovesNotice::Awake() {
    if (panel) panel->SetActive(false);
}

bool NoMovesNotice::Showing() const { return panel && panel->activeSelf(); }

void NoMovesNotice::Show() {
    if (!panel) return;
    // Presses made before this moment must not close the notice; Update hides it when the count
    // differs from this one.
    presses_ = engine::Engine::Current().input().pressCount();
    panel->SetActive(true);
    for (engine::Graphic* g : faded) {
        engine::Color c = g->color;
        c.a = 0;
        g->color = c;
        engine::Tweens::Fade(g, 1, kFadeIn);
    }
}

void NoMovesNotice::Hide() {
    if (!panel || !panel->activeSelf()) return;
    // A fade still running would go on changing the colours of the hidden panel.
    for (engine::Graphic* g : faded) engine::Tweens::Kill(g);
    panel->SetActive(false);
}

void NoMovesNotice::Update() {
    if (!game) return;
    engine::Engine& e = engine::Engine::Current();
    if (Showing() && e.input().pressCount() != presses_) {
        Hide();
        // Without this the last line of Update would show the notice again at once, as the delay
        // has already passed.
        gone_ = true;
    }
    const std::uint64_t board = Digest(game->CageList);
    if (board != board_) {
        board_ = board;
        gone_ = false;
        Hide();
        stuck_ = NoMoveLeft(game->CageList);
        stuckSince_ = e.clock().time;
    }
    if (stuck_ && !gone_ && !Showing() && e.clock().time - stuckSince_ >= kShowDelay) Show();
}
