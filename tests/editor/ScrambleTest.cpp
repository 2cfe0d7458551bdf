/*
 * Checks the two automatic operations of the editor: the timed scramble started by btnAutoSort and
 * the instant clean-up done by EndSort. A scramble makes one move more than the step number, 0.15
 * s apart in real time, and its controls stay locked until the last interval is over. The tests
 * watch it frame by frame, comparing each cat's seat with the frame before. EndSort is checked
 * straight after the call, with no frames stepped. The number of cats must come out the same in
 * each test that scrambles or cleans up, and no cage may have a gap.
 */
#include "EditorFixture.h"

using namespace engine;
using editortest::Editor;
using editortest::Opts;

namespace {

constexpr double kTol = TestWorld::kFrame + 1e-6;
using Seats = std::vector<std::string>;

// Relies on the scene layout: a seat's node is a direct child of the node that carries its
// CageController.
CageController* CageOf(const StandPos* s) { return s->node()->parent()->GetComponent<CageController>(); }

// Seats of a cage from the scene: the highest occupied one and the lowest empty one.
int TopSeat(const CageController* c) {
    // Stays -1 for an empty cage, so that "top + 1" is still the lowest empty seat, 0. The seats
    // must be listed in rising Index order, as the last occupied one wins.
    int top = -1;
    for (auto& s : c->StandPositionLists) {
        if (s->SeatedCat()) top = s->Index;
    }
    return top;
}

// Cats must fill a cage from seat 0 up: "AA.." passes, "A.A." fails, and wholly empty or full
// cages pass.
bool Gapless(const CageController* c) {
    bool emptySeen = false;
    for (auto& s : c->StandPositionLists) {
        if (!s->SeatedCat()) {
            emptySeen = true;
        } else if (emptySeen) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(Scramble, AutoSortMakesStepsPlusOneMovesAndLocksItsControlsMeanwhile) {
    struct Case {
        const char* field;  // typed into the step field; "" keeps the default 100
        int moves;
        bool locks;
        double unlocksAt;  // seconds after the press
    };
    // The unlock time is moves x 0.15 s: 101 moves give 15.15 and 4 give 0.6. With a count of 0 or
    // less the single move ends the run within the press, so a lock is not seen at all.
    const Case cases[] = {
        {"", 101, true, 15.15},
        {"3", 4, true, 0.6},
        {"0", 1, false, 0},
        {"-5", 1, false, 0},  // a negative count ends the run at once instead of never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("steps '") + c.field + "'");
        TestWorld w;
        Editor e(w, Opts(5, 3));
        if (*c.field) e.m->StepNumberField->SetText(c.field);
        const int cats = e.CatCount();
        auto before = e.Places();
        int moves = 0, ontoOtherKind = 0;
        bool everLocked = false;
        double unlockedAt = -1;
        const double start = w.Now();
        w.Press(e.m->btnAutoSort->node());
        // Runs a second past the expected unlock, so that surplus moves would be counted too.
        while (w.Now() - start < c.unlocksAt + 1) {
            auto after = e.Places();
            for (auto& [cat, seat] : after) {
                const StandPos* old = before.at(cat);
                if (old == seat) continue;
                ++moves;
                // The top cat of its cage, into the lowest empty seat of another cage.
                EXPECT_NE(CageOf(old), CageOf(seat));
                // Read after the move: the cage left behind now tops out one seat below the
                // vacated one, so the cat was its top. A cat leaving seat 0 gives -1 + 1 = 0. The
                // next check shows that it became the top of its new cage.
                EXPECT_EQ(old->Index, TopSeat(CageOf(old)) + 1);
                EXPECT_EQ(seat->Index, TopSeat(CageOf(seat)));
                // Counts landings on a different kind. A scramble needs them, as it could not mix
                // the kinds otherwise.
                if (seat->Index > 0 && CageOf(seat)->StandPositionLists[static_cast<std::size_t>(seat->Index - 1)]
                                               ->SeatedCat()->TYPE_CAT != cat->TYPE_CAT) {
                    ++ontoOtherKind;
                }
            }
            before = std::move(after);
            const bool locked = !e.m->btnAutoSort->interactable;
            EXPECT_EQ(locked, !e.m->btnEndSort->interactable);
            EXPECT_EQ(locked, !e.m->btnSaveData->interactable);
            EXPECT_EQ(locked, !e.m->StepNumberField->interactable);
            EXPECT_TRUE(e.m->btnAddCage->interactable);
            EXPECT_TRUE(e.m->btnBack->interactable);
            everLocked = everLocked || locked;
            if (everLocked && !locked && unlockedAt < 0) unlockedAt = w.Now() - start;
            w.StepFrames(1);
        }
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(everLocked, c.locks);
        if (c.locks) {
            EXPECT_NEAR(unlockedAt, c.unlocksAt, kTol);
        }
        EXPECT_FALSE(e.m->IsAutoSorting());
        EXPECT_EQ(e.m->count(), 0);
        // A short run may happen to have no mixed landing, so only the long one is required to
        // show some.
        if (c.moves > 50) {
            EXPECT_GT(ontoOtherKind, 0);
        }
        EXPECT_EQ(e.CatCount(), cats);
        EXPECT_TRUE(e.RecordsCurrent());
        for (auto& cage : e.m->CageList) EXPECT_TRUE(Gapless(cage.Get()));
        EXPECT_TRUE(GameManager::Instance()->BackStepsList.empty());  // scramble moves are not recorded
    }
}

TEST(Scramble, KeepsItsRealTimePaceAndAWholeBoardWhenTheGameClockIsSlowed) {
    TestWorld w;
    Editor e(w, Opts(4, 3, 30));
    const int cats = e.CatCount();
    // A slide runs on game time and now takes four times as long in real time, so a new move can
    // start while earlier cats are still travelling.
    w.engine().clock().timeScale = 0.25f;  // slides now outlast the pace between moves
    const double realStart = w.engine().clock().realtime;
    w.Press(e.m->btnAutoSort->node());
    // Seats are sampled each frame, since two cats under one seat could be a passing state that
    // the final board no longer shows.
    std::size_t crowded = 0;  // most cats ever seen in one seat
    while (e.m->IsAutoSorting() && w.engine().clock().realtime - realStart < 10) {
        w.StepFrames(1);
        for (auto& cage : e.m->CageList) {
            for (auto& s : cage->StandPositionLists) crowded = std::max(crowded, s->node()->ChildCount());
        }
    }
    // 30 steps make 31 moves, thus 4.65 s on the real clock in spite of the slowed game clock. The
    // loop's limit of 10 s only keeps a stuck run from hanging the test.
    EXPECT_NEAR(w.engine().clock().realtime - realStart, 31 * 0.15, kTol);
    EXPECT_EQ(crowded, 1u);
    w.Step(2);
    EXPECT_EQ(e.CatCount(), cats);
    EXPECT_TRUE(e.RecordsCurrent());
    for (auto& cage : e.m->CageList) {
        EXPECT_TRUE(Gapless(cage.Get()));
        for (auto& s : cage->StandPositionLists) EXPECT_LE(s->node()->ChildCount(), 1u);
    }
}

TEST(Scramble, EndSortEmptiesTheReserveCagesFromTheColumnEnds) {
    struct Case {
        int cages, kinds, steps;  // steps < 0: no scramble first
        Seats left, right;        // for an unscrambled board
        std::vector<std::pair<char, int>> reserve;  // ('L' or 'R', index)
    };
    // There are cages - kinds reserve cages, and the expected ones follow from taking the end of
    // the longer column, the left on a tie: with 11 cages (6 and 5) that is L5, then L4, then R4.
    // In the 4-cage, 3-kind row L1 holds CCCC at first, which must move to the free R1.
    const Case cases[] = {
        {3, 2, 20, {}, {}, {{'L', 1}}},
        {4, 3, -1, {"BBBB", "...."}, {"AAAA", "CCCC"}, {{'L', 1}}},
        {4, 1, -1, {"....", "...."}, {"AAAA", "...."}, {{'L', 0}, {'L', 1}, {'R', 1}}},
        {11, 8, 60, {}, {}, {{'L', 5}, {'L', 4}, {'R', 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cages) + " cages, " + std::to_string(c.kinds) + " kinds");
        TestWorld w;
        Editor e(w, Opts(c.cages, c.kinds, c.steps));
        e.Learn();
        if (c.steps >= 0) {
            w.Press(e.m->btnAutoSort->node());
            while (e.m->IsAutoSorting()) w.StepFrames(1);
        }
        const int cats = e.CatCount();
        w.Press(e.m->btnEndSort->node());
        // After a scramble it is left open which kind ends in which cage, so those rows check only
        // which cages are empty and which are full.
        if (!c.left.empty()) {
            EXPECT_EQ(e.Left(), c.left);
            EXPECT_EQ(e.Right(), c.right);
        }
        auto isReserve = [&](CageController* cage) {
            for (auto [col, i] : c.reserve) {
                auto& list = col == 'L' ? e.m->ListLeftCages : e.m->ListRightCages;
                if (list[static_cast<std::size_t>(i)].Get() == cage) return true;
            }
            return false;
        };
        for (auto& cage : e.m->CageList) {
            if (isReserve(cage.Get())) {
                EXPECT_TRUE(cage->IsEmptyCage());
            } else {
                EXPECT_TRUE(cage->CheckFullCage());
            }
            // Moved cats sit at rest in their seats, facing the default way.
            for (auto& s : cage->StandPositionLists) {
                if (CatController* cat = s->SeatedCat()) {
                    EXPECT_EQ(cat->node()->localPosition(), cat->InitialPos);
                    EXPECT_GT(cat->node()->localScale().x, 0);
                }
            }
        }
        EXPECT_EQ(e.CatCount(), cats);
        EXPECT_TRUE(e.RecordsCurrent());
    }
}

TEST(Scramble, EndSortOnTheSolvedDefaultBoardChangesNothingAndDrawsNothing) {
    TestWorld w;
    Editor e(w);
    e.Learn();
    // The reserve cage is empty already, so there is no choice to make. An unneeded draw would
    // shift the random sequence and change later results for the same seed.
    const auto draws = w.engine().random().draws();
    e.m->EndSort();
    e.m->EndSort();
    EXPECT_EQ(w.engine().random().draws(), draws);
    EXPECT_EQ(e.Left(), (Seats{"BBBB", "...."}));
    EXPECT_EQ(e.Right(), (Seats{"AAAA"}));
}

TEST(Scramble, AMoveOnABoardWithoutCatsIsAbandoned) {
    TestWorld w;
    Editor e(w, Opts(3, 0));
    EXPECT_EQ(e.m->CageList.size(), 3u);
    // With no cat to move, Sort reports false, and the run has to end there rather than leave the
    // controls locked while waiting for moves.
    EXPECT_FALSE(e.m->Sort());
    w.Press(e.m->btnAutoSort->node());
    EXPECT_FALSE(e.m->IsAutoSorting());
    EXPECT_TRUE(e.m->btnAutoSort->interactable);
    w.Step(0.5f);
    EXPECT_TRUE(e.m->btnSaveData->interactable);
}
