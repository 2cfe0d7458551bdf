/*
 * Plays the game by itself, through the same pointer input a person would use. Each Tick looks at
 * what is on screen and queues at most one press, which the following engine frame delivers. An ad
 * is dealt with first, then the gift popup, then the result screen, and the board only when none
 * of them is up. A board is solved once, before its first press, and the resulting list of cage
 * presses is worked off one by one whenever the board has come to rest. The handlers share a few
 * time stamps: the last progress, the earliest next action and the start of the board's rest. The
 * first failure ends the run.
 */
#include "autoplay/AutoPlayer.h"

#include <cmath>

#include <fmt/format.h>

#include "board/CageController.h"
#include "editor/PressPlan.h"
#include "editor/Solver.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "services/SimAdOverlay.h"
#include "progress/Facade.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"

using namespace engine;

namespace {

bool Shown(const UIBehavior* screen) { return screen && screen->IsShown(); }

bool Active(const Button* b) { return b && b->node()->activeInHierarchy(); }

}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, Options options) : engine_(engine), options_(options) {}

// Tick runs before the frame, so a press it queues is handled in the same round of the loop. The
// limit is measured in game time and starts again when a win is added to the stats, whereas Tick
// measures its stall in the clock's realtime. Returns false if the player failed.
bool AutoPlayer::PlayHeadless(Engine& engine, AutoPlayer& player, float frameSeconds, double maxSeconds) {
    double levelStart = engine.clock().time;
    std::size_t won = player.stats().won.size();
    while (!player.done() && !player.failed()) {
        if (player.stats().won.size() != won) {
            won = player.stats().won.size();
            levelStart = engine.clock().time;
        }
        if (engine.clock().time - levelStart > maxSeconds) {
            player.Fail(fmt::format("still playing one level after {:.0f} s of game time", maxSeconds));
            break;
        }
        player.Tick();
        engine.backend().PumpEvents(engine);
        engine.Frame(frameSeconds);
    }
    return player.done();
}

int AutoPlayer::CurrentLevel() const {
    Facade* f = Facade::HasInstance() ? Facade::Instance() : nullptr;
    return f && f->PlayerData ? f->PlayerData->CurrentLevel() : 0;
}

void AutoPlayer::Fail(std::string why) {
    // The first reason stays, with the scene as it was at that moment; a later call cannot
    // overwrite it.
    if (!error_.empty()) return;
    error_ = fmt::format("level {}: {} ({})", CurrentLevel(), why, Scene());
}

std::string AutoPlayer::Scene() const {
    std::string s;
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (!ui) return "no screens yet";
    auto add = [&s](const char* name, bool on) {
        if (!on) return;
        if (!s.empty()) s += ", ";
        s += name;
    };
    add("an ad", ad_.Get() != nullptr);
    add("result screen", Shown(ui->pfb_Result));
    add("gift popup", Shown(ui->pfb_GetGift));
    add("shop", Shown(ui->pfb_Shop));
    add("settings", Shown(ui->pfb_Settings));
    if (pfb_GamePlay* g = ui->pfb_GamePlay) {
        std::string board;
        for (CageController* c : g->CageList) {
            board += board.empty() ? "" : " ";
            for (const auto& seat : c->StandPositionLists) {
                // Each seat adds its kind and a comma, and the last comma is dropped after the
                // loop: seats of kind 3, kind 3 and empty become "3,3,_".
                board += seat && !seat->IsEmpty() ? std::to_string(ToInt(seat->TYPE_CAT)) + "," : "_,";
            }
            board.pop_back();
        }
        add(("board " + board).c_str(), true);
    }
    return s.empty() ? "nothing on screen" : s;
}

// ---- one step

void AutoPlayer::Tick() {
    if (done_ || failed()) return;
    now_ = engine_.clock().realtime;
    // Presses, ads on screen, new plans and wins move lastProgressAt_ forward. Waiting on anything
    // else counts towards the stall, so a screen that never lets go ends the run.
    if (now_ - lastProgressAt_ > options_.stallSeconds) {
        Fail(fmt::format("nothing to press for {:.0f} s", options_.stallSeconds));
        return;
    }
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    pfb_GamePlay* game = ui ? ui->pfb_GamePlay : nullptr;
    if (!game) return;  // the screens come on the first frame

    // The board's rest is tracked every frame, so a wait for it never starts late.
    if (BoardAtRest(game)) {
        // Holds the time at which the present rest began, so it is set only once per rest; -1
        // means the board is moving.
        if (restSince_ < 0) restSince_ = now_;
    } else {
        restSince_ = -1;
    }
    if (now_ < nextActionAt_) return;
    // Each handler returns true while its screen is up, even if it only waits, which keeps the
    // ones after it from pressing something underneath.
    if (HandleAd() || HandleGift() || HandleResult()) {
        idleSince_ = -1;
        return;
    }
    if (Shown(ui->pfb_Shop) || Shown(ui->pfb_Settings)) {
        return;  // someone at the window opened them; the stall limit covers a shop left open
    }
    HandleBoard(game);
}

// Taps the centre of target, but first asks the input system what a press there would hit. If that
// is neither expectedUnder nor something below it, the run fails instead of pressing the wrong
// thing. The two nodes differ for a cage, where the tap area is aimed at and the whole cage is
// accepted.
bool AutoPlayer::PressNode(Node* target, const Node* expectedUnder, const std::string& what) {
    Camera* cam = engine_.mainCamera();
    const Vec3 w = target->position();
    // Without a camera the world origin is taken as the middle of the canvas, so x = 0 becomes
    // kCanvasWidth / 2.
    const Vec3 s = cam ? cam->WorldToScreenPoint(w) : Vec3{w.x + kCanvasWidth / 2, w.y + kCanvasHeight / 2, 0};
    const Vec2 at{s.x, s.y};
    Node* hit = engine_.input().HitTest(engine_.root(), at);
    if (!hit || (hit != expectedUnder && !hit->IsChildOf(expectedUnder))) {
        Fail(fmt::format("a press on {} at ({:.0f}, {:.0f}) would reach {}", what, at.x, at.y,
                         hit ? "'" + hit->name() + "'" : std::string("nothing")));
        return false;
    }
    engine_.input().QueuePointerDown(at);
    engine_.input().QueuePointerUp(at);
    lastProgressAt_ = now_;
    nextActionAt_ = now_ + options_.pressGap;
    restSince_ = -1;  // the press lands in the next frame; wait for the board to settle again
    return true;
}

// A button has popped in when its scale is back to full.
bool AutoPlayer::Settled(const Node* button) { return button->localScale().x >= 0.99f; }

// ---- the full-screen ads of the simulator

bool AutoPlayer::HandleAd() {
    SimAdOverlay* ad = nullptr;
    // Looks only at direct children of the root. Overlays that are already being destroyed are
    // passed over, so an ad just closed is not pressed again.
    for (const auto& child : engine_.root().children()) {
        if (child->IsPendingDestroy() || !child->activeInHierarchy()) continue;
        if (auto* o = child->GetComponent<SimAdOverlay>()) ad = o;
    }
    if (!ad) {
        ad_ = nullptr;
        return false;
    }
    ad_ = ad;
    lastProgressAt_ = now_;  // an ad running its countdown is progress
    if (!ad->CountdownOver()) return true;
    Node* close = ad->node()->FindDeep("SimAdClose");
    if (!close || !close->activeInHierarchy()) return true;  // shown on the frame after the countdown
    if (!PressNode(close, close, "the ad's close control")) return true;
    // Counted only once the closing press has been queued, so an ad counts when it is closed, not
    // when it appears.
    switch (ad->kind()) {
        case SimAdOverlay::Kind::Rewarded: ++stats_.rewardedAds; break;
        case SimAdOverlay::Kind::Interstitial: ++stats_.interstitials; break;
        case SimAdOverlay::Kind::AppOpen: ++stats_.appOpenAds; break;
    }
    // Keep our hands off until the overlay is gone.
    nextActionAt_ = std::max(nextActionAt_, now_ + 1e-6);
    return true;
}

// ---- the gift popup: a press on its button, then it closes by itself

bool AutoPlayer::HandleGift() {
    pfb_GetGift* gift = UIManager::Instance()->pfb_GetGift;
    if (!Shown(gift)) {
        giftPressed_ = false;
        return false;
    }
    // giftPressed_ limits this to one press for each showing of the popup and is cleared when the
    // popup is hidden. Until then the result is true, so the board waits as well.
    if (giftPressed_ || !Active(gift->btnClaim) || !Settled(gift->btnClaim->node())) return true;
    if (!PressNode(gift->btnClaim->node(), gift->btnClaim->node(), "the gift popup's button")) return true;
    giftPressed_ = true;
    ++stats_.gifts;
    ++stats_.buttonPresses;
    return true;
}

// ---- the result screen's way on

bool AutoPlayer::HandleResult() {
    pfb_Result* result = UIManager::Instance()->pfb_Result;
    if (!Shown(result)) {
        resultSeen_ = false;
        claimTried_ = false;
        return false;
    }
    // Runs once per showing and turns the finished plan into a record. The screen stays up for
    // many ticks, and without the flag each of them would add another win.
    if (!resultSeen_) {
        resultSeen_ = true;
        LevelRecord r;
        r.level = CurrentLevel();
        r.moves = planMoves_;
        r.presses = static_cast<int>(nextPress_);
        r.seconds = now_ - levelStartedAt_;
        if (!planned_ || r.level != plannedLevel_) {
            Fail("the result screen came up on a board that was not played");
            return true;
        }
        stats_.won.push_back(r);
        // Dropping the plan makes BoardChanged report a new board next time, whatever cages it
        // finds.
        planned_ = false;
        if (onLevelWon) onLevelWon(r);
        lastProgressAt_ = now_;
    }
    auto press = [this](Button* b, const char* what) {
        // A button that is still popping in is left for a later tick; this is not a failure.
        if (!Settled(b->node())) return false;
        if (!PressNode(b->node(), b->node(), what)) return false;
        ++stats_.buttonPresses;
        return true;
    };
    if (Active(result->btnClaimFree)) {
        if (press(result->btnClaimFree, "the free claim")) ++stats_.freeClaims;
    } else if (Active(result->btnNextLevel)) {
        // Not counted under a name of its own, only among the button presses.
        press(result->btnNextLevel, "the next-level button");
    } else if (Active(result->btnClaim) && !claimTried_) {
        // Tried once per showing. After that this branch is passed over, which lets the skip
        // button below have its turn.
        if (press(result->btnClaim, "the claim button")) {
            claimTried_ = true;
            ++stats_.claims;
        }
    } else if (Active(result->btnSkip)) {
        // The claim found no ad (the screen stayed): the way out slides in late.
        Node* skip = result->btnSkip->node();
        // The button counts as arrived when its world x is within 1 of the centre.
        if (std::abs(skip->position().x) < 1 && press(result->btnSkip, "the late skip button")) {
            ++stats_.lateSkips;
            // Takes back the claim counted earlier on this screen: claims goes from 1 to 0 and
            // lateSkips from 0 to 1.
            if (claimTried_) --stats_.claims;
        }
    }
    return true;
}

// ---- the board

bool AutoPlayer::BoardAtRest(pfb_GamePlay* game) const {
    // A board without cages counts as at rest; HandleBoard tests for that case itself.
    for (CageController* c : game->CageList) {
        if (c->CheckDoingAnim()) return false;
    }
    return true;
}

bool AutoPlayer::BoardChanged(pfb_GamePlay* game) const {
    // Without a plan, or with one for another level or another number of cages, the old cage list
    // is of no use. Otherwise the cages are compared one by one, so a rebuilt board is noticed
    // even if it has the same level and size.
    if (!planned_ || plannedLevel_ != CurrentLevel() || cages_.size() != game->CageList.size()) return true;
    for (std::size_t i = 0; i < cages_.size(); ++i) {
        if (cages_[i].Get() != game->CageList[i]) return true;
    }
    return false;
}

// Reads the seats into a solver board, solves it and turns the moves into cage presses. The result
// is stored only if all of this works; on a failure planned_ is not set here.
bool AutoPlayer::Plan(pfb_GamePlay* game) {
    SolverBoard board;
    cages_.clear();
    for (CageController* c : game->CageList) {
        std::array<int, SolverBoard::kSeats> seats;
        seats.fill(SolverBoard::kEmpty);
        // Seats that a cage does not have stay kEmpty, and seats beyond kSeats are not read.
        for (std::size_t i = 0; i < seats.size() && i < c->StandPositionLists.size(); ++i) {
            if (StandPos* s = c->StandPositionLists[i].Get()) seats[i] = ToInt(s->TYPE_CAT);
        }
        board.cages.push_back(seats);
        // Filled in the same order as board.cages, so an index in presses_ means the same cage in
        // the solver's board, in cages_ and in the game's CageList.
        cages_.emplace_back(c);
    }
    const SolveResult r = Solver::Solve(board);
    stats_.solverStates += r.states;
    if (!r.solvable) {
        Fail(r.exhausted ? "the solver gave up on this board" : "the solver finds no win on this board");
        return false;
    }
    presses_ = PressPlan::FromMoves(board, r.solution);
    // An empty list is an error only if the solver did return moves; a board that needs none
    // passes.
    if (presses_.empty() && !r.solution.empty()) {
        Fail("the solver's win does not turn into presses");
        return false;
    }
    planMoves_ = r.moves;
    nextPress_ = 0;
    plannedLevel_ = CurrentLevel();
    planned_ = true;
    levelStartedAt_ = now_;
    lastProgressAt_ = now_;
    return true;
}

void AutoPlayer::HandleBoard(pfb_GamePlay* game) {
    // Rest has to last for settleSeconds: if that were 0.5 and the rest began at 10.0, the board
    // would be free from 10.5 on. Each press clears restSince_, so the wait starts over.
    const bool atRest = restSince_ >= 0 && now_ - restSince_ >= options_.settleSeconds;
    if (static_cast<int>(stats_.won.size()) >= options_.levels) {
        // The last level is won and the game has gone on: done once nothing else comes up.
        if (!atRest) {
            idleSince_ = -1;
        } else if (idleSince_ < 0) {
            idleSince_ = now_;
        } else if (now_ - idleSince_ >= 1.0) {
            done_ = true;
        }
        return;
    }
    if (game->CageList.empty() || !atRest) return;
    if (BoardChanged(game)) {
        // A new board: only a board that nobody has touched is planned from its start.
        if (planned_ && nextPress_ > 0 && plannedLevel_ == CurrentLevel()) {
            Fail("the board was rebuilt while it was being played");
            return;
        }
        // The first press comes on a later tick, which checks the board against this plan again.
        Plan(game);
        return;
    }
    if (nextPress_ >= presses_.size()) return;  // the last move is in; the win check opens the result screen
    const int index = presses_[nextPress_];
    CageController* cage = game->CageList[static_cast<std::size_t>(index)];
    if (cage->IsClearing()) return;  // a full cage keeps its seats until it has emptied
    if (!cage->TouchZone) {
        Fail(fmt::format("cage {} has no tap area", index));
        return;
    }
    // The plan moves on only if the press was queued. A refused press has already failed the run,
    // so it is not tried again.
    if (PressNode(cage->TouchZone, cage->node(), fmt::format("cage {}", index))) {
        ++nextPress_;
        ++stats_.cagePresses;
    }
}
