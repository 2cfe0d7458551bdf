/*
 * Drives the level editor inside a simulated world and checks the board it builds, its buttons and
 * step field, the moves played by tapping cages, and the options read from the command line. Each
 * test that needs a board creates a TestWorld first and an Editor on top of it, then presses nodes
 * through the world and steps time forward so that jumps can play out. Tests that compare columns
 * as letter strings call Learn on the freshly solved board before anything moves. Move history and
 * the pending pick live in the GameManager singleton, which the editor registers with as host.
 */
#include <set>

#include "EditorFixture.h"

using namespace engine;
using editortest::Editor;
using editortest::Opts;

namespace {
// Jump starts are only noticed on frame boundaries, so a measured gap can be off by up to one
// frame; the small extra absorbs floating-point rounding.
constexpr double kTol = TestWorld::kFrame + 1e-6;
using Seats = std::vector<std::string>;
}  // namespace

TEST(MapMaker, BuildsTheSolvedBoardRightColumnFirst) {
    struct Case {
        int cages, kinds;
        Seats left, right;
    };
    // The left column gets the odd cage, so 11 cages split 6 and 5. The right column gets half the
    // kinds, rounded down, and the left the rest: 3 kinds put A on the right and B and C on the
    // left, and a single kind goes left. Cages without a kind stay empty at the end of their
    // column.
    const Case cases[] = {
        {3, 2, {"BBBB", "...."}, {"AAAA"}},                          // the defaults
        {5, 4, {"CCCC", "DDDD", "...."}, {"AAAA", "BBBB"}},
        {4, 3, {"BBBB", "CCCC"}, {"AAAA", "...."}},
        {4, 1, {"AAAA", "...."}, {"....", "...."}},
        {11, 10, {"FFFF", "GGGG", "HHHH", "IIII", "JJJJ", "...."}, {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cages) + " cages, " + std::to_string(c.kinds) + " kinds");
        TestWorld w;
        Editor e(w, Opts(c.cages, c.kinds));
        e.Learn();
        EXPECT_EQ(e.Left(), c.left);
        EXPECT_EQ(e.Right(), c.right);
        ASSERT_EQ(e.m->ListUsedTypeCat.size(), static_cast<std::size_t>(c.kinds));
        // Kinds differ as the board shows them, and none is the empty-seat kind.
        std::set<TYPE_CAT> shown;
        for (std::size_t i = 0; i < e.m->ListUsedTypeCat.size(); ++i) shown.insert(e.Kind(i));
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(c.kinds));
        EXPECT_EQ(shown.count(TYPE_CAT::NULL_), 0u);
        // Cages are numbered within their column, left column first in the board order.
        ASSERT_EQ(e.m->CageList.size(), static_cast<std::size_t>(c.cages));
        for (std::size_t i = 0; i < e.m->ListLeftCages.size(); ++i) {
            EXPECT_EQ(e.m->ListLeftCages[i]->Index, static_cast<int>(i));
            EXPECT_EQ(e.m->CageList[i].Get(), e.m->ListLeftCages[i].Get());
        }
        for (std::size_t i = 0; i < e.m->ListRightCages.size(); ++i) {
            EXPECT_EQ(e.m->ListRightCages[i]->Index, static_cast<int>(i));
        }
        EXPECT_TRUE(e.RecordsCurrent());
        // The editor must be the registered host and start with an empty history, or Back could
        // act on moves that do not belong to this board.
        EXPECT_EQ(GameManager::Instance()->Host(), e.m);
        EXPECT_TRUE(GameManager::Instance()->BackStepsList.empty());
    }
}

TEST(MapMaker, DrawnKindsFollowTheEditorsTemplateTable) {
    // A kind the editor knows by name seats itself, any other the berry hat; two drawn kinds
    // never look alike on the board.
    const std::set<TYPE_CAT> named = {
        TYPE_CAT::BLACK,   TYPE_CAT::CALICO,      TYPE_CAT::CLEVER,       TYPE_CAT::DAIRY_HAT, TYPE_CAT::ELECTRIC,
        TYPE_CAT::GREY,    TYPE_CAT::KITSUNE,     TYPE_CAT::KITSUNEMASK,  TYPE_CAT::MANEKI_NEKO,
        TYPE_CAT::CLEVER_NYLON, TYPE_CAT::PERSIAN, TYPE_CAT::PERSIAN_HAT, TYPE_CAT::PINK,      TYPE_CAT::SIAMESE,
        TYPE_CAT::WHITE_SPIDER,
    };
    // Counts how often the berry hat is expected over all seeds. The check after the loop needs at
    // least one, otherwise the fallback branch of the table would pass without ever having been
    // exercised.
    int berryHats = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        TestWorld::Options o;
        o.seed = seed;
        TestWorld w(o);
        Editor e(w, Opts(11, 10));
        std::set<TYPE_CAT> shown;
        for (std::size_t i = 0; i < e.m->ListUsedTypeCat.size(); ++i) {
            TYPE_CAT drawn = e.m->ListUsedTypeCat[i];
            ASSERT_NE(drawn, TYPE_CAT::NULL_);
            TYPE_CAT expected = named.count(drawn) ? drawn : TYPE_CAT::CALICO_BERRY;
            EXPECT_EQ(e.Kind(i), expected) << "seed " << seed << ", drawn " << ToInt(drawn);
            berryHats += expected == TYPE_CAT::CALICO_BERRY;
            shown.insert(e.Kind(i));
        }
        // Every kind outside the table shows as the same berry hat, so ten different looks mean
        // that at most one such kind was drawn for this board.
        EXPECT_EQ(shown.size(), 10u) << "seed " << seed;
    }
    EXPECT_GT(berryHats, 0);
}

TEST(MapMaker, TooManyKindsLogsTheErrorAndBuildsNothing) {
    struct Case {
        int cages, kinds;
        const char* error;
    };
    // Kinds must be fewer than cages: 4 kinds in 4 cages are refused, while 3 kinds in 4 cages
    // build in the test above. The last row satisfies that rule with 17 kinds in 20 cages and runs
    // into the separate limit of 16, which has its own message.
    const Case cases[] = {
        {4, 4, pfb_MapMaker::kTooManyKindsError},
        {3, 7, pfb_MapMaker::kTooManyKindsError},
        {20, 17, "at most 16 different kinds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TestWorld w;
        // The error is logged while the Editor is being constructed, so the log is cleared just
        // before it; the count of one then belongs to this row alone.
        Log::Clear();
        Editor e(w, Opts(c.cages, c.kinds));
        EXPECT_EQ(Log::Count(LogLevel::Error, c.error), 1u);
        EXPECT_TRUE(e.m->CageList.empty());
        EXPECT_TRUE(e.m->ListLeftCages.empty());
        EXPECT_TRUE(e.m->ListRightCages.empty());
        // The buttons stay wired and act on the empty board without harm.
        w.Press(e.m->btnAutoSort->node());
        w.Press(e.m->btnEndSort->node());
        w.Press(e.m->btnBack->node());
        EXPECT_TRUE(e.m->btnAutoSort->interactable);
        // Zero cages on both sides is a tie, and a tie goes to the left column, so the first added
        // cage lands there even when the build was refused.
        w.Press(e.m->btnAddCage->node());
        EXPECT_EQ(e.m->ListLeftCages.size(), 1u);
    }
}

TEST(MapMaker, AddCageBalancesTheColumnsUpToElevenCages) {
    TestWorld w;
    Editor e(w);  // 2 cages left, 1 right
    w.Press(e.m->btnAddCage->node());
    ASSERT_EQ(e.m->ListRightCages.size(), 2u);
    EXPECT_EQ(e.m->ListRightCages[1]->Index, 1);
    EXPECT_EQ(e.m->CageList.back().Get(), e.m->ListRightCages[1].Get());
    EXPECT_TRUE(e.m->ListRightCages[1]->IsEmptyCage());

    w.Press(e.m->btnAddCage->node());  // 2 and 2: to the left
    ASSERT_EQ(e.m->ListLeftCages.size(), 3u);
    EXPECT_EQ(e.m->ListLeftCages[2]->Index, 2);
    // Cages in a column share a touch height of 1350: three on the left get 450 each, two on the
    // right get 675. Adding a cage must therefore resize the ones already in that column too.
    for (auto& c : e.m->ListLeftCages) EXPECT_EQ(c->TouchZone->size(), (Vec2{610, 450}));
    for (auto& c : e.m->ListRightCages) EXPECT_EQ(c->TouchZone->size(), (Vec2{610, 675}));

    // The board holds five cages here, so only the first six of these ten presses add one; the
    // remaining four must leave the columns at 6 and 5.
    for (int i = 0; i < 10; ++i) w.Press(e.m->btnAddCage->node());
    EXPECT_EQ(e.m->CageList.size(), 11u);
    EXPECT_EQ(e.m->ListLeftCages.size(), 6u);
    EXPECT_EQ(e.m->ListRightCages.size(), 5u);
    EXPECT_TRUE(e.RecordsCurrent());
}

// A board built bigger than eleven cages (the largest the game lays out has eight on the
// left, seven on the right) takes added cages until a column holds eight.
TEST(MapMaker, AddCageOnABiggerBoardStopsAtEightCagesAColumn) {
    TestWorld w;
    Editor e(w, Opts(15, 12));
    ASSERT_EQ(e.m->ListLeftCages.size(), 8u);
    ASSERT_EQ(e.m->ListRightCages.size(), 7u);
    w.Press(e.m->btnAddCage->node());
    EXPECT_EQ(e.m->ListRightCages.size(), 8u);
    // Both columns now hold eight, so these presses must change nothing.
    for (int i = 0; i < 3; ++i) w.Press(e.m->btnAddCage->node());
    EXPECT_EQ(e.m->ListLeftCages.size(), 8u);
    EXPECT_EQ(e.m->ListRightCages.size(), 8u);
    EXPECT_EQ(e.m->CageList.size(), 16u);
}

TEST(MapMaker, StepFieldTakesSignedWholeNumbersOnly) {
    struct Case {
        const char* text;
        int expected;  // NumberStep after the edit, starting from 100
    };
    // Text that is not entirely an optional sign followed by ASCII digits leaves the old value in
    // place. Both ends of the 32-bit range are accepted, and one past the upper end, 2147483648,
    // is refused rather than wrapped or clamped.
    const Case cases[] = {
        {"-5", -5}, {"+7", 7},   {"0", 0},      {"", 100},    {"-", 100},  {"+", 100},          {"12a", 100},
        {" 5", 100}, {"5 ", 100}, {"1.5", 100}, {"--3", 100}, {"0x10", 100}, {"2147483647", 2147483647},
        {"-2147483648", -2147483648}, {"2147483648", 100}, {"99999999999", 100}, {"٣", 100},
    };
    TestWorld w;
    Editor e(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // Starting each row from 100 makes a refused edit visible as an unchanged value and keeps
        // an accepted one from leaking into the next row.
        e.m->NumberStep = 100;
        e.m->StepNumberField->SetText("x");  // so that the edit below is a change
        e.m->StepNumberField->SetText(c.text);
        EXPECT_EQ(e.m->NumberStep, c.expected);
    }
}

TEST(MapMaker, TapsOnTheEditorsCagesPlayMovesThatBackTakesBack) {
    TestWorld w;
    Editor e(w, Opts(5, 2));  // left: full, empty, empty; right: full, empty
    e.Learn();
    auto L = [&](std::size_t i) { return e.m->ListLeftCages[i].Get(); };
    auto R = [&](std::size_t i) { return e.m->ListRightCages[i].Get(); };
    GameManager* gm = GameManager::Instance();

    // Back with an empty history does nothing.
    w.Press(e.m->btnBack->node());
    EXPECT_EQ(e.Left(), (Seats{"BBBB", "....", "...."}));

    // Two cats of the right cage into the second left cage, by hand, for a run of two.
    for (int s : {3, 2}) {
        R(0)->StandPositionLists[static_cast<std::size_t>(s)]->SeatedCat()->node()->SetParent(
            L(1)->StandPositionLists[static_cast<std::size_t>(3 - s)]->node());
    }
    // The cats were moved by reparenting their nodes, behind the editor's back, so the cages have
    // to be reloaded before their contents are read or tapped.
    e.m->ReloadAllCages();
    ASSERT_EQ(e.Left(), (Seats{"BBBB", "AA..", "...."}));

    // The first tap picks the run on top of the cage and the second drops it, moving both A cats
    // together.
    e.PressCage(L(1));
    e.PressCage(L(2));
    EXPECT_EQ(e.Left(), (Seats{"BBBB", "....", "AA.."}));
    EXPECT_EQ(e.Right(), (Seats{"AA..", "...."}));
    // A move leaves one record however many cats it carried. CurrentCage is where the run landed
    // and BackCage is where it came from, which is the cage Back returns it to.
    ASSERT_EQ(gm->BackStepsList.size(), 1u);
    EXPECT_EQ(gm->BackStepsList[0].CurrentCage.Get(), L(2));
    EXPECT_EQ(gm->BackStepsList[0].BackCage.Get(), L(1));
    w.Step(1);
    EXPECT_TRUE(e.RecordsCurrent());

    // Back: the top of the run into the lowest empty seat, the second 0.15 s later.
    CatController* top = L(2)->StandPositionLists[1]->SeatedCat();
    CatController* second = L(2)->StandPositionLists[0]->SeatedCat();
    e.PressCage(L(2));  // a pending pick is dropped by Back
    w.Press(e.m->btnBack->node());
    // The seating is already final right after the press; the jumps that show it are timed in the
    // loop below. The pair comes back in reversed order, since the top cat leaves first and takes
    // the lowest seat.
    EXPECT_EQ(e.Left(), (Seats{"BBBB", "AA..", "...."}));
    EXPECT_EQ(L(1)->StandPositionLists[0]->SeatedCat(), top);
    EXPECT_EQ(L(1)->StandPositionLists[1]->SeatedCat(), second);
    EXPECT_EQ(gm->CURRENT_STEP(), STEP::START);
    EXPECT_TRUE(gm->FirstChosenList.empty());
    double t0 = -1, t1 = -1;
    const double start = w.Now();
    // Polls both cats frame by frame for at most 60 frames and keeps the first time each is seen
    // jumping. A value of -1 means not seen yet, which the two assertions after the loop turn into
    // a failure.
    for (int f = 0; f < 60 && t1 < 0; ++f) {
        if (t0 < 0 && top->isDoJump) t0 = w.Now() - start;
        if (t1 < 0 && second->isDoJump) t1 = w.Now() - start;
        w.StepFrames(1);
    }
    ASSERT_GE(t0, 0);
    ASSERT_GE(t1, 0);
    EXPECT_NEAR(t1 - t0, 0.15, kTol);
    w.Step(1);
    EXPECT_TRUE(e.RecordsCurrent());
    EXPECT_EQ(gm->BackStepsList.size(), 1u);  // the record stays

    // A second Back finds the destination empty: nothing moves.
    w.Press(e.m->btnBack->node());
    EXPECT_EQ(e.Left(), (Seats{"BBBB", "AA..", "...."}));
}

TEST(MapMaker, BackMovesOnlyAsManyCatsAsTheBackCageHasRoomFor) {
    TestWorld w;
    Editor e(w, Opts(5, 2));
    e.Learn();
    auto L = [&](std::size_t i) { return e.m->ListLeftCages[i].Get(); };
    auto R = [&](std::size_t i) { return e.m->ListRightCages[i].Get(); };
    // Moves the top `n` cats of one cage onto another by hand, as a designer's setup.
    auto shift = [&](CageController* from, CageController* to, int n) {
        // Each pass looks up the top cat and the free seat afresh, which is why the cages are
        // reloaded after every single cat. Callers keep n within the cats of the source and the
        // free seats of the target.
        for (int i = 0; i < n; ++i) {
            StandPos* top = nullptr;
            // Seats run from the bottom up, so the last occupied one found is the top.
            for (auto& s : from->StandPositionLists) {
                if (s->SeatedCat()) top = s.Get();
            }
            top->SeatedCat()->node()->SetParent(to->GetEmptyPos()->node());
            e.m->ReloadAllCages();
        }
    };
    shift(R(0), L(1), 3);
    ASSERT_EQ(e.Left(), (Seats{"BBBB", "AAA.", "...."}));
    e.PressCage(L(1));
    e.PressCage(L(2));
    w.Step(1);
    // Refills the cage the run came from after the move was recorded. With BBB. there is one free
    // seat, so Back returns only one of the three A cats, giving BBBA, and the other two stay
    // where they are.
    shift(L(0), L(1), 3);
    ASSERT_EQ(e.Left(), (Seats{"B...", "BBB.", "AAA."}));
    w.Press(e.m->btnBack->node());
    EXPECT_EQ(e.Left(), (Seats{"B...", "BBBA", "AA.."}));
    w.Step(1);
    EXPECT_TRUE(e.RecordsCurrent());
}

TEST(MapMaker, StartValuesComeFromTheCommandLine) {
    std::vector<std::string> args = {"--editor", "--cages", "5", "--kinds", "4", "--steps", "30", "--level", "12", "--seed", "9"};
    EditorOptions o;
    std::string error;
    ASSERT_TRUE(EditorOptions::Take(args, o, &error)) << error;
    // Take removes the options it understands together with their values and leaves the others in
    // their order for whoever parses next.
    EXPECT_EQ(args, (std::vector<std::string>{"--editor", "--seed", "9"}));
    TestWorld w;
    Editor e(w, o);
    EXPECT_EQ(e.m->CageList.size(), 5u);
    EXPECT_EQ(e.m->ListUsedTypeCat.size(), 4u);
    EXPECT_EQ(e.m->NumberStep, 30);
    EXPECT_EQ(e.m->SaveFileName(), "Level_12");

    // Covers a missing value, text that is not a number, trailing characters, an empty value,
    // negative numbers and a cage count that is too large. A negative step count is refused here
    // although the step field in the editor accepts one.
    const std::vector<std::vector<std::string>> bad = {{"--cages"}, {"--kinds", "two"}, {"--level", "3x"}, {"--steps", ""},
                                                       {"--kinds", "-3"}, {"--steps", "-1"}, {"--cages", "-5"},
                                                       {"--cages", "100000"}};
    // Take edits the list it is given, so each row is copied out of the const table.
    for (auto b : bad) {
        EditorOptions d;
        EXPECT_FALSE(EditorOptions::Take(b, d, &error)) << b[0];
        EXPECT_FALSE(error.empty());
    }
    EditorOptions defaults;
    std::vector<std::string> none;
    // Without arguments Take succeeds and keeps the built-in values, and the error pointer may be
    // omitted. Three cages and two kinds are the board the other tests get from an Editor made
    // without options.
    ASSERT_TRUE(EditorOptions::Take(none, defaults));
    EXPECT_EQ(defaults.NumberCage, 3);
    EXPECT_EQ(defaults.NumberCat, 2);
    EXPECT_EQ(defaults.NumberStep, 100);
    EXPECT_EQ(defaults.Level, 0);
}
