// How alike two levels are: the fewest differing seats under the best matching of cages and
// kinds, and the shape a player sees.
#include <gtest/gtest.h>

#include "editor/Likeness.h"

namespace {

constexpr int E = SolverBoard::kEmpty;

// Each inner array is one cage read from the bottom seat up, so in {1, 3, 1, E} the free seat is
// the top one.
SolverBoard Board(std::vector<std::array<int, 4>> cages) { return SolverBoard{std::move(cages)}; }

}  // namespace

TEST(Likeness, TheDistanceIgnoresLabelsAndCageOrderAndCountsDifferingSeats) {
    const SolverBoard level = Board({{1, 3, 1, 4}, {4, 3, 3, 1}, {E, E, E, E}, {4, 1, 4, 3}});
    struct Case {
        const char* what;
        SolverBoard other;
        int distance;
    };
    // The relabelled row renames 1, 3 and 4 to 8, 7 and 5 and shuffles the cages: {1, 3, 1, 4}
    // comes back as {8, 7, 8, 5}, so no seat differs.
    const Case cases[] = {
        {"itself", level, 0},
        {"relabelled, cages in another order", Board({{E, E, E, E}, {8, 7, 8, 5}, {5, 8, 5, 7}, {5, 7, 7, 8}}), 0},
        {"two cats swapped", Board({{3, 1, 1, 4}, {4, 3, 3, 1}, {E, E, E, E}, {4, 1, 4, 3}}), 2},
        {"two cats swapped between cages", Board({{1, 3, 1, 3}, {4, 3, 4, 1}, {E, E, E, E}, {4, 1, 4, 3}}), 2},
        {"a cat moved up to another cage", Board({{1, 3, 1, E}, {4, 3, 3, 1}, {4, E, E, E}, {4, 1, 4, 3}}), 2},
        {"a whole cage turned round", Board({{4, 1, 3, 1}, {4, 3, 3, 1}, {E, E, E, E}, {4, 1, 4, 3}}), 3},
        {"another cage count", Board({{1, 3, 1, 4}, {4, 3, 3, 1}, {E, E, E, E}, {4, 1, 4, 3}, {E, E, E, E}}), 3},
    };
    // The default budget stops the count at 3. Turning {1, 3, 1, 4} into {4, 1, 3, 1} changes all
    // four seats, yet that row expects 3, the same figure as for a different cage count, so a 3
    // from the default call need not be an exact distance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Likeness::Distance(level, c.other), c.distance);
        EXPECT_EQ(Likeness::Distance(c.other, level), c.distance) << "both ways";
    }
    // With a larger budget the search goes on to the true distance.
    EXPECT_EQ(Likeness::Distance(level, Board({{4, 1, 3, 1}, {4, 3, 3, 1}, {E, E, E, E}, {4, 1, 4, 3}}), 8), 4);
}

TEST(Likeness, AShapeIsTheWallsTheKindsAndHowTheEmptySeatsLie) {
    // Twelve cats under three labels make three groups of four. Spread seats are the free ones in
    // cages that hold a cat: one above {1, 3, 1} and three above {4} give 4. The wholly empty cage
    // counts only in emptyCages.
    const SolverBoard board = Board({{1, 3, 1, E}, {4, 3, 3, 1}, {E, E, E, E}, {4, 1, 4, 3}, {4, E, E, E}});
    const Likeness::Shape s = Likeness::ShapeOf(3, board);
    EXPECT_EQ(s, (Likeness::Shape{.left = 3, .right = 2, .kinds = 3, .groups = 3, .emptyCages = 1, .spreadSeats = 4}));
    EXPECT_EQ(s.Text(), "3+2 cages, 3 kinds, 1 empty cage, 4 seats spread");
    // Eight cats of one kind: two groups under one label.
    EXPECT_EQ(Likeness::ShapeOf(2, Board({{1, 1, 1, 3}, {1, 1, 1, E}, {3, 3, 3, 1}, {1, E, E, E}})).Text(),
              "2+2 cages, 2 kinds in 3 groups, 0 empty cages, 4 seats spread");
    EXPECT_EQ(Likeness::ShapeOf(1, Board({{1, 1, 1, E}, {1, E, E, E}})).Text(), "1+1 cages, 1 kind, 0 empty cages, 4 seats spread");
    // Without a partly filled cage the text drops its clause about spread seats, whereas a zero
    // count of empty cages is still written out.
    EXPECT_EQ(Likeness::ShapeOf(2, Board({{1, 1, 1, 3}, {E, E, E, E}, {3, 3, 3, 1}})).Text(),
              "2+1 cages, 2 kinds, 1 empty cage");
}
