// The solver against the real move engine: moves it plays on a board of real cages, pressed
// through the test world, must give the boards it predicts, and its wins must win.
#include <gtest/gtest.h>

#include <random>

#include "board/BoardFixture.h"
#include "editor/PressPlan.h"
#include "editor/Solver.h"

using boardtest::FakeBoard;

namespace {

using Moves = std::vector<std::pair<int, int>>;

// Cages keep their index, so a cage number means the same to the solver, to PressPlan and to the
// game board. Each text needs at least four letters, one for each seat from the lowest up.
SolverBoard ToSolver(const std::vector<std::string>& cages) {
    SolverBoard b;
    for (const auto& c : cages) {
        std::array<int, 4> seats;
        for (std::size_t s = 0; s < 4; ++s) seats[s] = ToInt(boardtest::KindOf(c[s]));
        b.cages.push_back(seats);
    }
    return b;
}

// The way back from ToSolver, so that a predicted board can be compared as text with what the
// fixture reads from the game.
std::vector<std::string> FromSolver(const SolverBoard& b) {
    std::vector<std::string> out;
    for (const auto& c : b.cages) {
        std::string s;
        for (int k : c) s += boardtest::LetterOf(ToTypeCat(k));
        out.push_back(s);
    }
    return out;
}

// Nothing in flight and no full cage still on its way out.
bool Quiet(FakeBoard& board) {
    for (CageController* c : board.GetCageList()) {
        if (c->IsClearing() || c->CheckDoingAnim()) return false;
    }
    return true;
}

// Presses the plan of `moves` on the game board, waiting for the board to settle after each
// destination press, as a patient player would.
void Play(FakeBoard& board, const SolverBoard& start, const Moves& moves) {
    // The plan is made once, from the board before the first move, so `start` must describe the
    // same cages as `board`, in the same order.
    const std::vector<int> presses = PressPlan::FromMoves(start, moves);
    // A plan comes back empty when a move in the list moves nothing; an empty list of moves with
    // an empty plan is fine. The assertion returns from Play only, so the caller still runs its
    // own checks on the board.
    ASSERT_FALSE(moves.size() && presses.empty());
    for (int p : presses) {
        board.Press(static_cast<std::size_t>(p));
        // The wait follows source presses as well as destination ones, so a cage still clearing or
        // animating gets time to finish before the next press.
        boardtest::StepUntil(board.world, [&] { return Quiet(board); }, 5);
    }
}

// Random moves that the solver's rules allow, from `b`.
Moves RandomLegalMoves(SolverBoard b, std::mt19937& rng, int count) {
    // `b` is a private copy that advances with each accepted move. A pair is therefore legal at
    // its place in the list, though perhaps not on the starting board.
    Moves out;
    const int n = static_cast<int>(b.cages.size());
    // The cap on tries ends the loop when few or no legal moves are left, as on a board already
    // won. The list can then be shorter than `count`, or empty.
    for (int tries = 0; tries < 2000 && static_cast<int>(out.size()) < count; ++tries) {
        int f = std::uniform_int_distribution<int>(0, n - 1)(rng);
        int t = std::uniform_int_distribution<int>(0, n - 1)(rng);
        if (Solver::ApplyMove(b, f, t)) out.push_back({f, t});
    }
    return out;
}

// Deals four cats of each of the first `kinds` letters. It needs kinds to be at most 6, the number
// of letters, and at most `cages`, or the cats would not fit.
std::vector<std::string> RandomBoard(std::mt19937& rng, int cages, int kinds, bool gaps) {
    std::vector<char> cats;
    const char letters[] = "PGBCSW";
    for (int k = 0; k < kinds; ++k) cats.insert(cats.end(), 4, letters[k]);
    std::vector<std::string> out(static_cast<std::size_t>(cages), "....");
    std::shuffle(cats.begin(), cats.end(), rng);
    std::vector<int> fill(static_cast<std::size_t>(cages), 0);
    for (char c : cats) {
        // Draws again until the cat has a seat. This ends because the callers ask for fewer kinds
        // than cages: 4 kinds in 6 cages are 16 cats for 24 seats.
        for (;;) {
            int i = std::uniform_int_distribution<int>(0, cages - 1)(rng);
            if (fill[static_cast<std::size_t>(i)] == 4) continue;
            if (gaps) {
                int s = std::uniform_int_distribution<int>(0, 3)(rng);
                // A taken seat sends the draw back to the choice of the cage, not just of the
                // seat.
                if (out[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] != '.') continue;
                out[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] = c;
            } else {
                // Without gaps the count of cats is also the lowest free seat: with two cats
                // inside, the next goes to seat 2.
                out[static_cast<std::size_t>(i)][static_cast<std::size_t>(fill[static_cast<std::size_t>(i)])] = c;
            }
            ++fill[static_cast<std::size_t>(i)];
            break;
        }
    }
    return out;
}

// A cage full of one kind before the first move cannot be picked, so the solver calls such a board
// unwinnable. The random tests leave these boards out.
bool StartsWithAFullCage(const SolverBoard& b) {
    for (const auto& c : b.cages) {
        if (Solver::IsFullOfOneKind(c)) return true;
    }
    return false;
}

}  // namespace

TEST(SolverOnTheGameBoard, RandomMoveSequencesLeaveTheBoardTheSolverPredicts) {
    std::mt19937 rng(7);
    for (int round = 0; round < 24; ++round) {
        // Rounds 2, 5, 8 and so on scatter the cats with gaps. Cages run from 4 to 8 and kinds
        // from 2 to 5, capped so that one cage's worth of seats stays free: round 15 has 4 cages
        // and would get 5 kinds, but the cap makes it 3.
        const bool gaps = round % 3 == 2;
        const int cages = 4 + round % 5;
        auto cagesText = RandomBoard(rng, cages, std::min(cages - 1, 2 + round % 4), gaps);
        SolverBoard start = ToSolver(cagesText);
        if (StartsWithAFullCage(start)) continue;
        const Moves moves = RandomLegalMoves(start, rng, 12);
        SolverBoard predicted = start;
        // Replaying from `start` must accept each generated move, otherwise the comparison below
        // would rest on a wrong prediction.
        for (auto [f, t] : moves) ASSERT_TRUE(Solver::ApplyMove(predicted, f, t));

        SCOPED_TRACE("round " + std::to_string(round));
        TestWorld w;
        FakeBoard board(w, cagesText);
        Play(board, start, moves);
        EXPECT_EQ(board.AllSeats(), FromSolver(predicted));
        // The fixture gives two views of a cage, and they must agree too: right seats with a wrong
        // scene still fail.
        for (std::size_t i = 0; i < board.list.size(); ++i) EXPECT_EQ(board.SceneSeats(i), board.Seats(i));
    }
}

TEST(SolverOnTheGameBoard, ShortestSolutionsPressedOnTheGameBoardWinIt) {
    std::vector<std::vector<std::string>> boards = {
        {"PPP.", "P...", "...."},                 // one move from solved
        {"PGPG", "GPGP", "....", "...."},
        {"GPPP", "GP..", "GG..", "...."},         // a partial drop, then its leftover moves on
        {"BGPB", "PGBG", "GPBP", "....", "...."},
        {"PG.P", "G.PG", ".P.G", "...."},         // gaps from a hand-written file
    };
    std::mt19937 rng(11);
    // Nine random boards join the five written by hand. Only those the solver can win are kept,
    // since the loop below requires a solution for each.
    while (boards.size() < 14) {
        auto b = RandomBoard(rng, 6, 4, false);
        SolverBoard s = ToSolver(b);
        if (!StartsWithAFullCage(s) && Solver::Solve(s).solvable) boards.push_back(b);
    }
    for (const auto& cages : boards) {
        SCOPED_TRACE(::testing::PrintToString(cages));
        SolverBoard start = ToSolver(cages);
        SolveResult r = Solver::Solve(start);
        ASSERT_TRUE(r.solvable);
        TestWorld w;
        FakeBoard board(w, cages);
        Play(board, start, r.solution);
        // Play stops once the cages are quiet, which says nothing about the result. Four more
        // seconds run before it is looked for.
        w.Step(4);
        for (std::size_t i = 0; i < board.list.size(); ++i) EXPECT_EQ(board.SceneSeats(i), "....");
        EXPECT_GT(board.resultOpened, 0);
    }
}

TEST(SolverOnTheGameBoard, WinsWithTheExtraCageUseItAsTheGameAddsIt) {
    // The extra cage comes last in the board order, after both columns.
    const std::vector<std::string> cages = {"BGPB", "BGPB", "GGPP", "...."};
    SolverBoard start = ToSolver(cages);
    ASSERT_FALSE(Solver::Solve(start).solvable);
    // The same board has no win without the extra cage, so this solution has to use cage number 4,
    // the one after the last.
    SolveResult r = Solver::Solve(start, {.extraCage = true});
    ASSERT_TRUE(r.solvable);
    SolverBoard extended = start;
    // The plan needs the longer board, because the moves name a cage that `start` does not have.
    // The game board gets its cage at the end as well, so both number it 4.
    extended.cages.push_back({19, 19, 19, 19});
    TestWorld w;
    FakeBoard board(w, cages);
    board.AddCage("....");
    board.ReloadAllCages();
    w.StepFrames(1);
    Play(board, extended, r.solution);
    w.Step(4);
    EXPECT_GT(board.resultOpened, 0);
}

TEST(PressPlan, PressesTheSourceOnlyWhenTheSelectionNeedsIt) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        Moves moves;
        std::vector<int> presses;
    };
    // In the second case two of three pinks fit into cage 1 and the third stays picked, so
    // pressing 2 is enough to move it on. In the third case pressing 2 at that point would drop
    // the leftover there, so 0 is pressed first to put it down. In the fourth, cage 2 shows grey,
    // cannot take the pink and becomes the new selection without an extra press.
    const Case cases[] = {
        {"two plain moves", {"GP..", "....", "G..."}, {{0, 1}, {0, 2}}, {0, 1, 0, 2}},
        {"the leftover of a partial drop moves on from its picked cage", {"GPPP", "GP..", "...."}, {{0, 1}, {0, 2}},
         {0, 1, 2}},
        {"a leftover is put down before a cage that could take it is picked",
         {"GPPP", "GP..", "P...", "...."}, {{0, 1}, {2, 3}}, {0, 1, 0, 2, 3}},
        {"a cage of another top kind simply takes the selection over", {"GPPP", "GP..", "G...", "...."},
         {{0, 1}, {2, 3}}, {0, 1, 2, 3}},
        {"a move that moves nothing: no plan", {"P...", "G..."}, {{0, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case expects an empty plan for a move that is not possible, the sign that Play
        // checks for.
        EXPECT_EQ(PressPlan::FromMoves(ToSolver(c.board), c.moves), c.presses);
    }
}
