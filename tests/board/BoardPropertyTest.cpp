/*
 * Plays randomly filled boards with random cage presses, undos and presses anywhere on the screen,
 * and checks after each action that the board still agrees with itself. A tracker counts the cats
 * when a round starts, then compares the seats' caches, the scene and the current selection at
 * every check. Each action is checked twice, at once and after a random number of frames, so
 * states in the middle of an animation are covered too. The tracker has to be started after each
 * build, and it learns of departing cages only by seeing them full at one check and empty at a
 * later one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "BoardFixture.h"

using namespace engine;
using boardtest::FakeBoard;
using boardtest::Outlined;

namespace {

// A random board: 3 to 10 cages, up to five kinds of four cats each, at random seats
// (gaps inside a cage included), always at least one cage's worth of empty seats.
std::vector<std::string> RandomBoard(std::mt19937& rng) {
    int cages = std::uniform_int_distribution<int>(3, 10)(rng);
    // Fewer kinds than cages keeps at least four seats free: with 3 cages there are at most 2
    // kinds, so 8 cats in 12 seats.
    int kinds = std::uniform_int_distribution<int>(1, std::min(5, cages - 1))(rng);
    std::string slots(static_cast<std::size_t>(cages * 4), '.');
    // A shuffled list of all slot numbers: kind k takes entries k*4 to k*4+3, so no slot is given
    // out twice and each kind gets exactly four cats.
    std::vector<int> order(slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng);
    const char letters[] = "PGBCS";
    for (int k = 0; k < kinds; ++k) {
        for (int j = 0; j < 4; ++j) slots[static_cast<std::size_t>(order[static_cast<std::size_t>(k * 4 + j)])] = letters[k];
    }
    std::vector<std::string> out;
    // Cage c is the four slots from c*4, so cage 2 takes slots 8 to 11.
    for (int c = 0; c < cages; ++c) out.push_back(slots.substr(static_cast<std::size_t>(c * 4), 4));
    return out;
}

// Keeps the books for one round: for each kind, the cats on the board plus the cats that left must
// equal the cats at the start.
struct Tracker {
    std::map<TYPE_CAT, int> initial, departed;
    std::vector<TYPE_CAT> fullKind;  // per cage: its kind while the cache shows it full of one kind

    // Counts by the seats' caches, not by the scene; the later comparison of cache and scene is
    // what ties this count to real cats.
    static std::map<TYPE_CAT, int> Count(FakeBoard& b) {
        std::map<TYPE_CAT, int> m;
        for (CageController* c : b.GetCageList()) {
            for (auto& s : c->StandPositionLists) {
                if (!s->IsEmpty()) ++m[s->TYPE_CAT];
            }
        }
        return m;
    }
    void Start(FakeBoard& b) {
        initial = Count(b);
        departed.clear();
        // One entry per cage, so this must follow the build that sets the number of cages.
        fullKind.assign(b.list.size(), TYPE_CAT::NULL_);
    }
    // Checks every invariant; returns false (with failures recorded) at the first broken one.
    bool Check(FakeBoard& b, TestWorld& w, const std::string& when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < b.list.size(); ++i) {
            CageController* c = b.cage(i);
            // A cage seen full at the last check and empty now has sent its four cats away. The
            // old entry is read before the next line overwrites it, and the totals are compared
            // only after this loop; otherwise a normal departure would look like lost cats.
            if (fullKind[i] != TYPE_CAT::NULL_ && c->IsEmptyCage()) departed[fullKind[i]] += 4;
            fullKind[i] = c->IsFullCats() ? c->StandPositionLists[0]->TYPE_CAT : TYPE_CAT::NULL_;
        }
        // Cats of each kind are conserved until a full cage leaves.
        auto now = Count(b);
        // A kind that has left entirely is absent from the count and reads as 0 here, so 0 on the
        // board plus 4 departed still matches 4 at the start.
        for (auto& [kind, n] : initial) {
            if (now[kind] + departed[kind] != n) {
                ADD_FAILURE() << "kind " << ToInt(kind) << ": " << now[kind] << " on the board, " << departed[kind]
                              << " left, " << n << " at the start";
                return false;
            }
        }
        for (std::size_t i = 0; i < b.list.size(); ++i) {
            CageController* c = b.cage(i);
            for (auto& s : c->StandPositionLists) {
                int live = 0;
                // A cat pending destruction is still among the children, so it is left out of the
                // count.
                for (const auto& child : s->node()->children()) live += child->IsPendingDestroy() ? 0 : 1;
                if (live > 1) {
                    ADD_FAILURE() << "cage " << i << " seat " << s->Index << " holds " << live << " cats";
                    return false;
                }
                CatController* seated = s->SeatedCat();
                // A full cage keeps its cached kinds while its cats may already be gone from the
                // scene, so it is held only to this looser rule and skips the strict comparison
                // below.
                if (c->IsFullCats()) {
                    // Its cats may be leaving, but nothing else sits there.
                    if (seated && seated->TYPE_CAT != s->TYPE_CAT) {
                        ADD_FAILURE() << "full cage " << i << " seat " << s->Index << " holds another kind";
                        return false;
                    }
                    continue;
                }
                // Elsewhere the assigned cat, the cat in the scene and the cached kind must all
                // agree; for an empty seat that means no cat twice and NULL_.
                if (s->AssignedCat.Get() != seated || s->TYPE_CAT != (seated ? seated->TYPE_CAT : TYPE_CAT::NULL_)) {
                    ADD_FAILURE() << "cage " << i << " seat " << s->Index << ": cache " << b.Seats(i) << ", scene "
                                  << b.SceneSeats(i);
                    return false;
                }
            }
        }
        // Every cat sits in a seat; the selection and the outline agree.
        for (CatController* cat : w.engine().FindObjectsOfType<CatController>(true)) {
            if (!cat->node()->parent() || !cat->node()->parent()->GetComponent<StandPos>()) {
                ADD_FAILURE() << "a cat outside any seat";
                return false;
            }
        }
        GameManager* gm = b.gm;
        // The step must be END exactly when a run is picked; either one without the other fails.
        if ((gm->CURRENT_STEP() == STEP::END) != !gm->FirstChosenList.empty()) {
            ADD_FAILURE() << "step and picked run disagree";
            return false;
        }
        for (const auto& s : gm->FirstChosenList) {
            // A seat that is gone or has no assigned cat fails here as well, since Outlined is
            // false for a null cat.
            if (!s || !Outlined(s->AssignedCat.Get())) {
                ADD_FAILURE() << "a picked cat without its outline";
                return false;
            }
        }
        if (!gm->FirstChosenList.empty() &&
            gm->FirstChosenList[0]->node()->GetComponentInParent<CageController>() != gm->CurrentCage.Get()) {
            ADD_FAILURE() << "the current cage does not hold the picked run";
            return false;
        }
        return true;
    }
};

}  // namespace

// Any broken invariant ends the test at once, and the trace names the round, the step and the
// action that led to it.
TEST(BoardProperty, RandomPressesKeepEveryCatAndEverySeatConsistent) {
    TestWorld::Options opts;
    opts.seed = 2024;
    TestWorld w(opts);
    // Boards, actions and waits all draw from this one generator, so adding or removing a single
    // draw changes everything that follows.
    std::mt19937 rng(77);
    FakeBoard board(w);
    Tracker t;
    int presses = 0, departed = 0, moves = 0;
    for (int round = 0; round < 40; ++round) {
        board.Build(RandomBoard(rng));
        // Rounds 3, 7, 11 and so on skip the call, 10 of the 40.
        if (round % 4 != 3) board.gm->OnBoardBuilt();  // now and then a build leaves a stale selection
        t.Start(board);
        for (int step = 0; step < 100; ++step) {
            // Taken before the action, so that growth of the history afterwards marks a move.
            const std::size_t history = board.gm->BackStepsList.size();
            // Out of 100 values, 85 press a cage, 7 undo and 8 press some point of the screen.
            int action = std::uniform_int_distribution<int>(0, 99)(rng);
            std::string what;
            if (action < 85) {
                std::size_t c = std::uniform_int_distribution<std::size_t>(0, board.list.size() - 1)(rng);
                what = "press cage " + std::to_string(c);
                board.Press(c);
                ++presses;
            } else if (action < 92) {
                what = "undo";
                // An undo that could act moves a cat back; one that could not changes nothing.
                const bool could = board.gm->CanUndo();
                const auto before = board.AllSeats();
                const bool moved = board.gm->UndoStep();
                ASSERT_EQ(moved, could) << what;
                // The seats must differ exactly when the undo reports a move, so neither a silent
                // change nor an empty success gets through.
                EXPECT_EQ(board.AllSeats() != before, moved) << "round " << round << " step " << step;
                if (!moved) {
                    EXPECT_EQ(board.gm->BackStepsList.size(), history);
                }
            } else {
                // The point may lie on a cage, on the background or between them; no particular
                // effect is expected, only that the invariants hold.
                Vec2 p{std::uniform_real_distribution<float>(0, kCanvasWidth)(rng),
                       std::uniform_real_distribution<float>(0, kCanvasHeight)(rng)};
                what = "press the board at " + std::to_string(p.x) + "," + std::to_string(p.y);
                w.PressAt(p);
                ++presses;
            }
            std::string when = "round " + std::to_string(round) + " step " + std::to_string(step) + ": " + what;
            // No frame has run since the action, so the caches must already be right while the
            // cats are still on their way.
            ASSERT_TRUE(t.Check(board, w, when + " (at once)"));
            // An undo does not lengthen the history, so only forward moves are counted.
            moves += board.gm->BackStepsList.size() > history ? 1 : 0;
            // With 0 frames the next action follows immediately; one step in twenty waits 210
            // frames instead.
            int frames = std::uniform_int_distribution<int>(0, 40)(rng);
            if (std::uniform_int_distribution<int>(0, 19)(rng) == 0) frames = 210;  // long enough for full cages to go
            w.StepFrames(frames);
            ASSERT_TRUE(t.Check(board, w, when + " (later)"));
        }
        // Summed before the next round's Start clears the tally.
        for (auto& [kind, n] : t.departed) departed += n;
    }
    // The run exercised what it claims to: many moves and cages leaving.
    EXPECT_GE(presses, 3000);
    EXPECT_GE(moves, 300);
    // This counts cats, four to a cage, so 40 means at least ten full cages left.
    EXPECT_GE(departed, 40);
}
