// The player models that measure how hard a level plays.
#include <gtest/gtest.h>

#include "editor/Difficulty.h"

namespace {

constexpr int E = SolverBoard::kEmpty;
constexpr int P = 15;  // pink
constexpr int G = 8;   // grey

SolverBoard Board(std::vector<std::array<int, 4>> cages) { return SolverBoard{std::move(cages)}; }

// Three pink over one pink beside an empty cage: of the four legal moves, the two between
// the pink cages win at once and the two into the empty cage give the same board again
// (three pink beside one). So the random player wins within m moves with chance 1 - 2^-m.
SolverBoard HalfAMove() { return Board({{P, P, P, E}, {P, E, E, E}, {E, E, E, E}}); }

}  // namespace

TEST(Difficulty, TheRandomPlayerWinsATinyBoardAsOftenAsItsOddsSay) {
    struct Case {
        int maxMoves;
        double chance;
    };
    for (const Case c : {Case{1, 0.5}, Case{2, 0.75}, Case{3, 0.875}, Case{400, 1.0}}) {
        SCOPED_TRACE(c.maxMoves);
        const int playouts = 20000;
        const int wins = Difficulty::Wins(HalfAMove(), Difficulty::Player::Random,
                                          {.playouts = playouts, .maxMoves = c.maxMoves, .seed = 3});
        // Four standard deviations of the binomial count at p = 1/2 are under 1.5 %.
        EXPECT_NEAR(static_cast<double>(wins) / playouts, c.chance, 0.015);
    }
    // The greedy player sees the winning move.
    EXPECT_EQ(Difficulty::Wins(HalfAMove(), Difficulty::Player::Greedy, {.playouts = 50, .maxMoves = 1, .seed = 3}), 50);
}

TEST(Difficulty, BoardsWithoutAMoveOrWonAlreadyAreLostOrWonByBoth) {
    // Both cages full of mixed kinds: no legal move.
    struct Case {
        const char* what;
        SolverBoard board;
        int wins;
    };
    const Case cases[] = {
        {"both cages full of mixed kinds: no legal move", Board({{P, G, P, G}, {G, P, G, P}}), 0},
        {"a cage full of one kind never clears", Board({{P, P, P, P}, {E, E, E, E}}), 0},
        {"won before the first move", Board({{E, E, E, E}, {E, E, E, E}}), Difficulty::kPlayouts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Difficulty::Figures f = Difficulty::Measure(c.board);
        EXPECT_EQ(f.playouts, Difficulty::kPlayouts);
        EXPECT_EQ(f.randomWins, c.wins);
        EXPECT_EQ(f.greedyWins, c.wins);
        EXPECT_EQ(f.carefulWins, c.wins);
    }
}

TEST(Difficulty, FiguresAreReproducibleUnderASeedAndDrawnAfresh) {
    // Five cages, four kinds, one cage's worth of empty seats spread over three cages (a
    // level once shipped): neither player always wins, nor always loses.
    constexpr int S = 16, K = 10, A = 0;
    const SolverBoard board = Board({{S, S, K, P}, {K, P, S, K}, {E, E, E, E}, {P, A, P, A}, {A, A, K, S}});
    const Difficulty::Figures a = Difficulty::Measure(board, {.seed = 11});
    const Difficulty::Figures again = Difficulty::Measure(board, {.seed = 11});
    EXPECT_EQ(a.randomWins, again.randomWins);
    EXPECT_EQ(a.greedyWins, again.greedyWins);
    EXPECT_GT(a.randomWins, 0);
    EXPECT_LT(a.randomWins, a.playouts);
    // A playout's stream depends on its number, not on how many came before.
    const int ten = Difficulty::Wins(board, Difficulty::Player::Random, {.playouts = 10, .seed = 11});
    const int twenty = Difficulty::Wins(board, Difficulty::Player::Random, {.playouts = 20, .seed = 11});
    EXPECT_LE(ten, twenty);
    EXPECT_LE(twenty - ten, 10);
    // Other seeds draw other games.
    bool differs = false;
    for (std::uint64_t seed = 12; seed < 20 && !differs; ++seed) {
        differs = Difficulty::Measure(board, {.seed = seed}).randomWins != a.randomWins;
    }
    EXPECT_TRUE(differs);
    // Playing well pays: the greedy player wins more than the blind one over many games.
    const Difficulty::Options many{.playouts = 2000, .seed = 5};
    EXPECT_GT(Difficulty::Wins(board, Difficulty::Player::Greedy, many),
              Difficulty::Wins(board, Difficulty::Player::Random, many));
}

// Four cages, three kinds: one first move (either cat at the top of the second cage... into
// the empty cage) walks into a board whose every next move leaves no move at all. The greedy
// player, looking one move ahead, takes it now and then; the careful one never does, and
// there is no other way to lose.
TEST(Difficulty, TheCarefulPlayerNeverWalksIntoADeadEndItCanSeeTwoMovesAhead) {
    constexpr int C = 3, B = 1, K = 4;
    const SolverBoard board = Board({{E, E, E, E}, {C, C, B, K}, {K, B, B, K}, {B, C, K, C}});
    const Difficulty::Options many{.playouts = 400, .seed = 9};
    EXPECT_EQ(Difficulty::Wins(board, Difficulty::Player::Careful, many), 400);
    const int greedy = Difficulty::Wins(board, Difficulty::Player::Greedy, many);
    EXPECT_LT(greedy, 320);
    EXPECT_GT(greedy, 160);
    // The spread over seeds: the careful player's is none; the others' is what the draws give.
    const Difficulty::Spread careful = Difficulty::Over(board, Difficulty::Player::Careful, {1, 2, 3, 4, 5});
    EXPECT_EQ(careful.perSeed, std::vector<double>(5, 100.0));
    const Difficulty::Spread random = Difficulty::Over(board, Difficulty::Player::Random, {1, 2, 3, 4, 5});
    ASSERT_EQ(random.perSeed.size(), 5u);
    EXPECT_LE(random.min, random.mean);
    EXPECT_LE(random.mean, random.max);
    EXPECT_LT(random.min, random.max) << "five seeds, five draws";
    EXPECT_DOUBLE_EQ(random.perSeed[2], Difficulty::Wins(board, Difficulty::Player::Random, {.seed = 3}));
}
