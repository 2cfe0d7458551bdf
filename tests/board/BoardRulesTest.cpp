// The move rules on their own: boards of numbers, presses, undo and the full-cage effect's
// two moments, without a scene or a clock.
#include "board/BoardRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace board_rules;

namespace {

// A cage as its seats from 0 (closed end) to 3 (open end): a letter per kind, '.' empty.
CageSeats CageOf(const std::string& text) {
    // Exactly kSeats characters are read, so a text needs at least that many; a shorter one would
    // be read past its end.
    CageSeats c{};
    for (int s = 0; s < kSeats; ++s) {
        const char ch = text[static_cast<std::size_t>(s)];
        // 0 is kept for an empty seat, so letters count from 1: 'A' is 1, 'G' is 7, 'P' is 16.
        // Kinds must be capital letters for TextOf to give the same text back.
        c[s] = ch == '.' ? 0 : static_cast<std::uint8_t>(ch - 'A' + 1);
    }
    return c;
}

// The reverse of CageOf, so expected and actual boards are compared, and printed on a failure, in
// the same letters: 16 comes back as 'P', 0 as '.'.
std::string TextOf(const CageSeats& c) {
    std::string out;
    for (std::uint8_t k : c) out += k == 0 ? '.' : static_cast<char>('A' + k - 1);
    return out;
}

// Cages are added in list order, so a text's place in the list is the cage number that presses,
// history entries and the picked cage use.
Board BoardOf(const std::vector<std::string>& cages) {
    Board b;
    for (const auto& c : cages) b.add(CageOf(c));
    return b;
}

std::vector<std::string> Texts(const Board& b) {
    std::vector<std::string> out;
    for (const auto& c : b.cages) out.push_back(TextOf(c));
    return out;
}

// Only the first n entries belong to the run; whatever the array holds after them must not enter
// the comparison.
std::vector<int> Seats(const SeatList& l) { return {l.seat.begin(), l.seat.begin() + l.n}; }

// Pairs of seat numbers, from the giving cage to the receiving one, in the order the outcome lists
// them. Entries past `moved` are left out.
std::vector<std::pair<int, int>> Moves(const Outcome& o) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < o.moved; ++i) out.push_back({o.seats[i].from, o.seats[i].to});
    return out;
}

}  // namespace

TEST(BoardRules, CageQueries) {
    struct Case {
        const char* cage;
        bool empty, fullOfOneKind;
        int emptySeats;
        std::vector<int> run;  // top first
    };
    // The run starts at the topmost cat and goes down while the kind stays the same. In "GPP." it
    // takes seats 2 and 1 and stops at the G on seat 0; in "PPPG" the G on top ends it after seat
    // 3 alone.
    const Case cases[] = {
        {"....", true, false, 4, {}},
        {"PPPP", false, true, 0, {3, 2, 1, 0}},
        {"PPPG", false, false, 0, {3}},
        {"PPP.", false, false, 1, {2, 1, 0}},
        {"GPP.", false, false, 1, {2, 1}},
        {"P.P.", false, false, 2, {2, 0}},  // an empty seat inside a run does not end it
        {".PPP", false, false, 1, {3, 2, 1}},
        {"...P", false, false, 3, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cage);
        const CageSeats seats = CageOf(c.cage);
        EXPECT_EQ(Empty(seats), c.empty);
        EXPECT_EQ(FullOfOneKind(seats), c.fullOfOneKind);
        EXPECT_EQ(EmptySeats(seats), c.emptySeats);
        EXPECT_EQ(Seats(RunOf(seats)), c.run);
    }
}

TEST(BoardRules, PressTable) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<int> presses;
        // What the last press alone gave; the presses before it are judged only through the board
        // they leave behind.
        Pressed last;
        std::vector<std::string> after;
        // The cage picked after the last press, or -1 when none is.
        int picked;
        std::vector<int> run;
        std::vector<int> clearing;  // cages full of one kind now clearing
        // Totals over all presses of the case, not the last one's values.
        int vibrations, handMoves;
    };
    // Trace of the partial drop: in "PPP." the run is seats 2, 1, 0, and "GP.." has two empty
    // seats. The cats of seats 2 and 1 go over, giving "P..." and "GPPP", and seat 0 stays picked.
    // In the case of the ignored presses, only the middle press on cage 1 vibrates and moves the
    // hand, hence totals of 1 and 1.
    const Case cases[] = {
        {"nothing picked, an empty cage: only the hand moves", {"....", "P..."}, {0}, Pressed::Nothing,
         {"....", "P..."}, -1, {}, {}, 0, 1},
        {"a cage with cats: its run is picked", {"GPP.", "...."}, {0}, Pressed::Picked, {"GPP.", "...."}, 0, {2, 1},
         {}, 1, 1},
        {"the picked cage again: unpicked", {"GPP.", "...."}, {0, 0}, Pressed::Unpicked, {"GPP.", "...."}, -1, {}, {},
         1, 2},
        {"into an empty cage: the whole run", {"GPP.", "...."}, {0, 1}, Pressed::Dropped, {"G...", "PP.."}, -1, {},
         {}, 1, 2},
        {"onto another top kind: that run is picked instead", {"GPP.", "PG.."}, {0, 1}, Pressed::Repicked,
         {"GPP.", "PG.."}, 1, {1}, {}, 2, 2},
        {"onto a full cage of the same top kind: its run is picked", {".PPP", "GGPP"}, {0, 1}, Pressed::Repicked,
         {".PPP", "GGPP"}, 1, {3, 2}, {}, 2, 2},
        {"room for all: it fills with one kind and starts clearing", {"PPP.", "P..."}, {0, 1}, Pressed::Dropped,
         {"....", "PPPP"}, -1, {}, {1}, 1, 2},
        {"room for some: the rest stays picked", {"PPP.", "GP.."}, {0, 1}, Pressed::Dropped, {"P...", "GPPP"}, 0, {0},
         {}, 1, 2},
        {"a cage full of one kind ignores presses, picked or not", {"GGGG", "P..."}, {0, 1, 0}, Pressed::Ignored,
         {"GGGG", "P..."}, 1, {0}, {}, 1, 1},
        {"the rest of a partial drop goes elsewhere", {"PPP.", "GP..", "...."}, {0, 1, 2}, Pressed::Dropped,
         {"....", "GPPP", "P..."}, -1, {}, {}, 1, 3},
        {"a partial drop that fills a cage keeps the rest picked", {"PPP.", "PP.."}, {0, 1}, Pressed::Dropped,
         {"P...", "PPPP"}, 0, {0}, {1}, 1, 2},
        {"a gap in the destination is filled first", {"P.P.", "G.P."}, {0, 1}, Pressed::Dropped, {"....", "GPPP"},
         -1, {}, {}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b = BoardOf(c.board);
        Outcome o;
        int vibrations = 0, hands = 0;
        for (int p : c.presses) {
            // The board carries the selection from one press to the next, while `o` is
            // overwritten, so it ends up holding the last press's outcome.
            o = Press(b, p);
            vibrations += o.vibrate;
            hands += o.hand;
        }
        EXPECT_EQ(o.what, c.last);
        EXPECT_EQ(Texts(b), c.after);
        EXPECT_EQ(b.picked, c.picked);
        EXPECT_EQ(Seats(b.run), c.run);
        std::vector<int> clearing;
        for (int i = 0; i < b.size(); ++i) {
            // A full cage still shows its four cats in the texts while it clears, so the flag is
            // the only thing that tells "PPPP" clearing from "PPPP" at rest.
            if (b.clearing[i]) clearing.push_back(i);
        }
        EXPECT_EQ(clearing, c.clearing);
        EXPECT_EQ(vibrations, c.vibrations);
        EXPECT_EQ(hands, c.handMoves);
    }
}

TEST(BoardRules, ADropNamesEachCatsSeatsTopOfTheRunFirst) {
    Board b = BoardOf({"GPPP", "GP..", "...."});
    Press(b, 0);
    // The run of "GPPP" is seats 3, 2, 1, and "GP.." has seats 2 and 3 free. The top cat takes the
    // lowest free seat, so the moves are 3 to 2 and 2 to 3, and the cat on seat 1 stays picked.
    const Outcome o = Press(b, 1);
    ASSERT_EQ(o.what, Pressed::Dropped);
    EXPECT_EQ(o.from, 0);
    EXPECT_TRUE(o.checked);
    // The full-cage check was made, but "GPPP" holds two kinds, so the cage does not count as
    // filled.
    EXPECT_FALSE(o.filled);
    EXPECT_EQ(Moves(o), (std::vector<std::pair<int, int>>{{3, 2}, {2, 3}}));
    // An entry names the receiving cage first and the giving cage second: the move from 0 to 1 is
    // {1, 0}.
    EXPECT_EQ(b.history, (std::vector<Board::Entry>{{1, 0}}));
    // Into an empty cage no full-cage check is made (a run never fills one).
    const Outcome rest = Press(b, 2);
    EXPECT_FALSE(rest.checked);
    // The cat left on seat 1 was still picked, so this one press was enough to drop it, on the
    // lowest seat of the empty cage.
    EXPECT_EQ(Moves(rest), (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"G...", "GPPP", "P..."}));
}

TEST(BoardRules, AFullCageClearsInTwoMomentsAndADropOnItWaits) {
    // Cage 1 fills with G and clears; meanwhile the picked P run waits to drop into it.
    Board b = BoardOf({"G...", "GGG.", "PP..", "...."});
    Press(b, 0);
    const Outcome fill = Press(b, 1);
    ASSERT_TRUE(fill.filled);
    EXPECT_TRUE(fill.won == false);  // the P cats are still on the board
    EXPECT_EQ(Press(b, 1).what, Pressed::Ignored) << "nothing picked: a clearing cage ignores the press";
    // Picking the P run first is what makes the next press on cage 1 wait; with nothing picked,
    // the same press was ignored just above.
    Press(b, 2);
    EXPECT_EQ(Press(b, 1).what, Pressed::Waits);
    // Holds the number of the cage the drop waits for, and -1 when there is none.
    EXPECT_EQ(b.waiting, 1);
    EXPECT_EQ(Texts(b)[1], "GGGG") << "a clearing cage keeps its seats until it clears";
    // The first moment: the filling move's entry leaves the history, while the seats stay taken.
    // The waiting drop has no entry yet, so the history is empty here.
    Leave(b, 1);
    EXPECT_TRUE(b.history.empty()) << "the move into it has nothing left to take back";
    // The second moment: the seats are emptied first and the waiting run lands after that, so the
    // outcome returned is that of the drop, not of the clearing.
    const Outcome landed = Clear(b, 1);
    EXPECT_EQ(landed.what, Pressed::Dropped);
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"....", "PP..", "....", "...."}));
    EXPECT_EQ(b.waiting, -1);

    // A press elsewhere meanwhile: the wait is forgotten and the clear moves nothing.
    Board c = BoardOf({"G...", "GGG.", "PP..", "...."});
    Press(c, 0);
    Press(c, 1);
    Press(c, 2);
    Press(c, 1);
    // Pressing the picked cage again unpicks it, and that also ends the wait set by the press
    // before.
    EXPECT_EQ(Press(c, 2).what, Pressed::Unpicked);
    // With no drop waiting, Clear still empties cage 1 but reports Ignored, since no cat moved.
    EXPECT_EQ(Clear(c, 1).what, Pressed::Ignored);
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"....", "....", "PP..", "...."}));
}

TEST(BoardRules, WonOnceEveryCageIsEmptyOrClearing) {
    Board b = BoardOf({"PPP.", "P...", "...."});
    Press(b, 0);
    const Outcome o = Press(b, 1);
    // The win is reported by the filling press itself, while "PPPP" is still seated; it does not
    // wait for Clear. After Clear the board still counts as won.
    EXPECT_TRUE(o.won);
    EXPECT_TRUE(b.Won());
    Clear(b, 1);
    EXPECT_TRUE(b.Won());
    EXPECT_FALSE(BoardOf({"P...", "...."}).Won());
}

TEST(BoardRules, UndoTable) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<int> presses;
        // The newest entry is the last one, so undo reads this list from its back.
        std::vector<Board::Entry> history;  // replaces the presses' history when not empty
        bool done;
        std::vector<std::string> after;
        std::vector<int> clearing;
        std::vector<Board::Entry> historyAfter;
    };
    // Trace of the second case: the press leaves "GG.." and "GPPP". Undo takes the receiving
    // cage's run of three P, but the giving cage has only two empty seats, so it ends as "GGPP"
    // and "GP..". In the case with three entries, {1, 2} goes because cage 1 is empty, then {0, 2}
    // sends the G back on top of the P: the kinds need not match. {1, 0} stays.
    const Case cases[] = {
        {"the receiving cage's whole run goes back, the cat under the move's too", {"GP..", "P..."}, {0, 1}, {}, true,
         {"GPP.", "...."}, {}, {}},
        {"as far as the giving cage has room", {"GGP.", "GPP."}, {0, 1}, {}, true, {"GGPP", "GP.."}, {}, {}},
        {"the filling move cannot be taken back", {"PPP.", "P..."}, {0, 1}, {}, false, {"....", "PPPP"}, {1},
         {{1, 0}}},
        {"an undo that fills the giving cage starts it clearing", {"PPP.", "GP.."}, {0, 1, 0}, {}, true,
         {"PPPP", "G..."}, {0}, {}},
        {"entries with nothing left go on the way", {"G...", "....", "P..."}, {}, {{1, 0}, {0, 2}, {1, 2}}, true,
         {"....", "....", "PG.."}, {}, {{1, 0}}},
        {"a giving cage without room passes the entry over", {"GGGB", "P...", "...."}, {}, {{1, 2}, {1, 0}}, true,
         {"GGGB", "....", "P..."}, {}, {}},
        {"an empty history", {"P...", "...."}, {}, {}, false, {"P...", "...."}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b = BoardOf(c.board);
        for (int p : c.presses) Press(b, p);
        // An empty list here means "keep what the presses recorded", so the empty-history case
        // gets its empty history from having no presses.
        if (!c.history.empty()) b.history = c.history;
        // Read before Undo, which unpicks when it succeeds; a refused one must leave this as it
        // was.
        const bool picked = b.picked >= 0;
        const Undone u = Undo(b);
        EXPECT_EQ(u.done, c.done);
        EXPECT_EQ(Texts(b), c.after);
        std::vector<int> clearing;
        for (int i = 0; i < b.size(); ++i) {
            if (b.clearing[i]) clearing.push_back(i);
        }
        EXPECT_EQ(clearing, c.clearing);
        EXPECT_EQ(b.history, c.historyAfter);
        if (u.done) {
            EXPECT_EQ(b.picked, -1) << "an undo unpicks";
        } else {
            EXPECT_EQ(b.picked >= 0, picked) << "a refused undo leaves the selection alone";
        }
    }
}

TEST(BoardRules, UndoWaitsForAClearingCageAndForgetsOldBoards) {
    // The newest move's giving cage is clearing: nothing goes back into it, nor does any
    // older move come back meanwhile.
    Board b = BoardOf({"P...", "PPP.", "G...", "...."});
    Press(b, 2);
    Press(b, 3);  // an older move, G from 2 to 3
    Press(b, 0);
    Press(b, 1);  // P fills cage 1
    b.history.push_back({3, 1});  // a move out of cage 1, as if made before it filled
    // Undoable gives the index of the entry an undo would use, or -1. Without the stop at the
    // clearing cage, the older entry {3, 2} would be found, as the G in cage 3 could go back to
    // the empty cage 2.
    EXPECT_EQ(Undoable(b), -1);
    EXPECT_FALSE(Undo(b).done);

    // Entries naming cages no longer on the board (-1) are passed over.
    Board c = BoardOf({"P...", "...."});
    Press(c, 0);
    Press(c, 1);
    c.history.push_back({-1, 0});
    // Index 0 is the real move {1, 0}; the entry with -1 sits after it at index 1 and is skipped.
    EXPECT_EQ(Undoable(c), 0);
}

// The press machine and the settled drop the solver searches with agree on every pair of
// cages: a press pair drops exactly when Movable says so, and leaves the same seats once a
// filled cage has cleared.
TEST(BoardRules, PressPairsAgreeWithTheSettledDrop) {
    // A fixed seed, so a failing pair comes up again on the next run.
    std::mt19937 rng(33);
    const char letters[] = "ABC.";
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> cages(2);
        for (auto& c : cages) {
            // The empty seat is drawn as often as each letter, so gaps below and between cats come
            // up too.
            for (int s = 0; s < kSeats; ++s) c += letters[std::uniform_int_distribution<int>(0, 3)(rng)];
        }
        SCOPED_TRACE(cages[0] + " -> " + cages[1]);
        CageSeats src = CageOf(cages[0]), dst = CageOf(cages[1]);
        // Movable has to be asked before Drop, which changes both cages in place; afterwards they
        // hold the expected seats for the comparison below.
        const int expected = Movable(src, dst);
        const int settled = Drop(src, dst);
        EXPECT_EQ(settled, expected);

        Board b = BoardOf(cages);
        Press(b, 0);
        const Outcome o = Press(b, 1);
        EXPECT_EQ(o.what == Pressed::Dropped, expected > 0);
        // Without a drop there are no moved seats to compare: the first press may have found
        // nothing to pick, or the second had no room or another kind on top.
        if (o.what != Pressed::Dropped) continue;
        EXPECT_EQ(o.moved, expected);
        // With "AAA." onto "A..." the press leaves "AAAA" seated, while the settled drop already
        // has the cage empty; Clear brings the two together.
        if (o.filled) Clear(b, 1);
        EXPECT_EQ(TextOf(b.cages[0]), TextOf(src));
        EXPECT_EQ(TextOf(b.cages[1]), TextOf(dst));
    }
}

TEST(BoardRules, StateFromLevelKindsRenumbersThemAndRefusesTooMany) {
    State st;
    // 19 is the kind of an empty seat here. The other kinds are numbered in order of first
    // appearance, 15 as A and 8 as B, and `true` adds an empty cage, which makes three.
    ASSERT_TRUE(ToState({{15, 8, 19, 19}, {8, 15, 15, 19}}, 19, true, st));
    EXPECT_EQ(st.n, 3);
    EXPECT_EQ(TextOf(st.cages[0]), "AB..");
    EXPECT_EQ(TextOf(st.cages[1]), "BAA.");
    EXPECT_EQ(TextOf(st.cages[2]), "....");

    std::vector<std::array<int, kSeats>> many;
    for (int i = 0; i < 8; ++i) many.push_back({4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});  // 32 kinds
    EXPECT_FALSE(ToState(many, 200, false, st));
    // These cages hold no cats at all, so it is the number of cages alone that gets them refused.
    EXPECT_FALSE(ToState(std::vector<std::array<int, kSeats>>(kMaxCages + 1, {19, 19, 19, 19}), 19, false, st));
}
