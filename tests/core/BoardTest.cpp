// The board queries, the move-up data step, the silent removal of free
// blocks and the invariant checker.
#include <functional>

#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

struct LiftCase {
    const char* name;
    std::vector<Block> column;  // bottom up
    int flaggedRow;             // -1: no flag
    int liftExtra;
};

class ComputeLiftTest : public ::testing::TestWithParam<LiftCase> {};

TEST_P(ComputeLiftTest, RunOfTheColumn) {
    const LiftCase& c = GetParam();
    Board board{};
    board.setGameSize(5);
    board.clear();
    for (const Block& block : c.column) board.cells[0][++board.columnTop[0]] = Cell{block.size, block.colour, 0};
    if (c.flaggedRow >= 0) board.cells[0][c.flaggedRow].nextUp = 1;
    board.liftExtra[0] = 99;
    board.computeLift(0);
    EXPECT_EQ(board.liftExtra[0], c.liftExtra);
}

INSTANTIATE_TEST_SUITE_P(
    Board, ComputeLiftTest,
    ::testing::Values(LiftCase{"EmptyColumn", {}, -1, 0},
                      LiftCase{"FullSequence", {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}, -1, 4},
                      LiftCase{"FlagEndsTheRun", {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}, 2, 1},
                      LiftCase{"FlaggedTopIsARunOfOne", {{3, 1}, {2, 1}}, 1, 0},
                      LiftCase{"SizesMustFollowExactly", {{2, 0}, {0, 0}}, -1, 0},
                      LiftCase{"ColoursMayMix", {{3, 0}, {2, 4}, {1, 0}}, -1, 2},
                      LiftCase{"SingleBlock", {{1, 2}}, -1, 0}),
    [](const auto& info) { return info.param.name; });

TEST(BoardQueries, EmptyBoardCountsEveryColumnInPlay) {
    for (int n = 3; n <= 5; ++n) {
        Board board{};
        board.setGameSize(n);
        board.clear();
        EXPECT_EQ(board.sumTops(), -board.columnCount) << n;
        EXPECT_EQ(board.emptyColumnsLess1(), board.columnCount - 1) << n;
        EXPECT_EQ(board.columnCapacity, 2 * n - 1);
        EXPECT_EQ(board.dealDepth, n - 1);
    }
}

// A size change empties a played board: the runs it had must go with it,
// or the empty columns keep lifts that computeLift would not give them.
TEST(BoardQueries, EmptiedBoardKeepsNoRuns) {
    Game g(4);
    g.place({{{3, 0}, {2, 0}, {1, 0}}});
    ASSERT_GT(g.board.liftExtra[0], 0);
    g.board.setGameSize(5);
    g.board.clear();
    for (int c = 0; c < kMaxColumns; ++c) EXPECT_EQ(g.board.liftExtra[c], 0) << c;
    EXPECT_TRUE(boardOk(g.board));
}

TEST(BoardQueries, ColumnsOutOfPlayNeverCount) {
    Game g(3);
    g.deal({0, 1, 0, 0, 0, 0});
    g.board.columnTop[4] = 7;  // whatever lies beyond the game's columns
    g.board.columnTop[5] = -1;
    EXPECT_EQ(g.board.sumTops(), 2 + 1 + 1 + 1);
    EXPECT_EQ(g.board.emptyColumnsLess1(), -1);
}

struct MarkCase {
    int below, above;  // sizes of the buried block and of the one on it
    int pyramids, blocks, cylinders;
};

TEST(BoardQueries, HintMarkPointsBySizeAndShape) {
    const MarkCase cases[] = {
        {1, 1, 3, 4, 4},  // equal sizes: the two flat shapes differ
        {0, 1, 3, 3, 4},
        {2, 1, 4, 4, 4},
    };
    for (const MarkCase& c : cases) {
        Board board{};
        board.setGameSize(3);
        board.clear();
        board.cells[0][0] = Cell{c.below, 0, 0};
        board.cells[0][1] = Cell{c.above, 1, 0};
        board.columnTop[0] = 1;
        EXPECT_EQ(board.hintMarkPoints(0, 0, kPyramids), c.pyramids) << c.below << " under " << c.above;
        EXPECT_EQ(board.hintMarkPoints(0, 0, kBlocks), c.blocks) << c.below << " under " << c.above;
        EXPECT_EQ(board.hintMarkPoints(0, 0, kCylinders), c.cylinders) << c.below << " under " << c.above;
        for (int shape : {kPyramids, kBlocks, kCylinders}) EXPECT_EQ(board.hintMarkPoints(0, 1, shape), 4);
    }
}

// A move-up as the game makes it: the data step, the top lowered, the run
// of the column recomputed.
CellPos moveUp(Board& b, int column) {
    const CellPos flagged = b.releaseTopBlock(column);
    --b.columnTop[column];
    b.computeLift(column);
    return flagged;
}

// Size 3, colours red 0, lime 1, yellow 2. Red 2 stands on red 1 in column 0;
// red 0 is buried in column 2 under lime 1.
class MoveUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.place({{{1, 0}, {2, 0}}, {{2, 1}, {1, 2}, {0, 1}}, {{2, 2}, {0, 0}, {1, 1}}, {{0, 2}}});
        ASSERT_TRUE(boardOk(g.board));
    }
    Game g{3};
};

TEST_F(MoveUpTest, ReleasePassesTheFlagAndRecomputesEveryRun) {
    Board& b = g.board;
    ASSERT_EQ(columnsText(b), "(1, 0) (2, 0)* | (2, 1)* (1, 2) (0, 1) | (2, 2)* (0, 0) (1, 1) | (0, 2)");
    const CellPos flagged = b.releaseTopBlock(0);
    EXPECT_EQ(flagged.column, 0);
    EXPECT_EQ(flagged.row, 0);
    EXPECT_EQ(b.columnTop[0], 1);  // the caller lowers it
    EXPECT_EQ(b.cells[0][1].size, -1);
    EXPECT_FALSE(b.cells[0][1].nextUp);
    EXPECT_TRUE(b.cells[0][0].nextUp);
    EXPECT_EQ(b.blockWhere[2][0].column, -1);
    --b.columnTop[0];
    b.computeLift(0);
    EXPECT_TRUE(boardOk(b));
}

TEST_F(MoveUpTest, FlagReachingABuriedBlockEndsTheRunAboveIt) {
    Board& b = g.board;
    // Column 1: lime 0 on yellow 1 is a run of two until yellow 1 is flagged.
    g.place({{{0, 0}, {1, 0}, {2, 0}}, {{2, 1}, {1, 2}, {0, 1}}, {{1, 1}, {2, 2}}, {{0, 2}}});
    ASSERT_EQ(b.liftExtra[1], 1);
    moveUp(b, 2);  // yellow 2 up: yellow 1 in column 1 gets the flag
    EXPECT_TRUE(b.cells[1][1].nextUp);
    EXPECT_EQ(b.liftExtra[1], 0);
    EXPECT_TRUE(boardOk(b));
}

TEST(MoveUp, SmallestBlockPassesNoFlag) {
    Game g(3);
    Board& b = g.board;
    g.place({{{1, 0}, {2, 0}}, {{2, 1}, {1, 2}, {0, 1}}, {{2, 2}, {1, 1}}, {{0, 2}, {0, 0}}});
    moveUp(b, 0);
    moveUp(b, 0);
    ASSERT_TRUE(b.cells[3][1].nextUp);
    EXPECT_EQ(moveUp(b, 3).column, -1);  // red 0 was the last red block
    EXPECT_TRUE(boardOk(b));
}

TEST_F(MoveUpTest, RemoveFreeBlocksTakesTheCascade) {
    Board& b = g.board;
    b.removeFreeBlocks();
    // Red 2 and red 1 leave column 0; red 0 is then flagged but buried.
    EXPECT_EQ(b.columnTop[0], -1);
    EXPECT_EQ(b.columnTop[1], 2);
    EXPECT_EQ(b.columnTop[2], 2);
    EXPECT_TRUE(b.cells[2][1].nextUp);
    EXPECT_EQ(b.sumTops(), -1 + 2 + 2 + 0);
}

TEST(RemoveFreeBlocks, NothingFreeRemovesNothing) {
    Game g(3);
    g.place({{{2, 0}, {1, 1}, {0, 2}}, {{2, 1}, {0, 0}}, {{2, 2}, {1, 0}}, {{1, 2}, {0, 1}}});
    const std::string before = columnsText(g.board);
    g.board.removeFreeBlocks();
    EXPECT_EQ(columnsText(g.board), before);
}

struct Corruption {
    const char* name;
    std::function<void(Board&)> apply;
    const char* reason;  // the start of the reason text
};

class InvariantCheckTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(InvariantCheckTest, NamesTheBrokenInvariant) {
    Game g(4);
    g.deal({5, 10, 3, 7, 2, 4});
    ASSERT_TRUE(boardOk(g.board));
    GetParam().apply(g.board);
    char why[200] = "unchanged";
    EXPECT_FALSE(checkBoardInvariants(g.board, why, sizeof why));
    EXPECT_EQ(std::string(why).rfind(GetParam().reason, 0), 0u) << why;
    EXPECT_FALSE(checkBoardInvariants(g.board));  // no text asked for
}

// The deal: column 0 (3, 2)* (0, 1) (2, 3) (3, 1)*; column 1 (1, 0) (0, 2)
// (2, 0); column 2 (2, 1) (2, 2) (0, 3); column 3 (1, 1) (1, 2) (3, 3)*;
// column 4 (3, 0)* (0, 0) (1, 3).
INSTANTIATE_TEST_SUITE_P(
    Board, InvariantCheckTest,
    ::testing::Values(
        Corruption{"TopTooHigh", [](Board& b) { b.columnTop[1] = 7; }, "invariant 1"},
        Corruption{"HoleUnderTheTop", [](Board& b) { b.cells[2][1].size = -1; }, "invariant 1"},
        Corruption{"BlockAboveTheTop", [](Board& b) { b.cells[1][3] = Cell{0, 0, 0}; }, "invariant 1"},
        Corruption{"ColumnOutOfPlay", [](Board& b) { b.columnTop[5] = 0; }, "invariant 1"},
        Corruption{"BlockWhereAstray", [](Board& b) { b.blockWhere[2][0] = CellPos{2, 0}; }, "invariant 2"},
        Corruption{"BlockTwiceOnTheBoard",
                   [](Board& b) {
                       b.cells[1][2] = b.cells[2][0];  // (2, 1) again, where (2, 0) stood
                       b.blockWhere[2][0].column = -1;
                   },
                   "invariant 2"},
        Corruption{"SecondFlagInAColour", [](Board& b) { b.cells[0][2].nextUp = 1; }, "invariant 3"},
        Corruption{"LargestLacksTheFlag", [](Board& b) { b.cells[4][0].nextUp = 0; }, "invariant 3"},
        Corruption{"FlagOnAnEmptyCell", [](Board& b) { b.cells[1][5].nextUp = 1; }, "invariant 3"},
        Corruption{"SmallBlockGoneFirst",
                   [](Board& b) {
                       // (1, 3) on top of column 4 leaves while (2, 3) and (3, 3) stay.
                       b.cells[4][2].size = -1;
                       b.blockWhere[1][3].column = -1;
                       --b.columnTop[4];
                   },
                   "invariant 4"},
        Corruption{"StaleRun", [](Board& b) { b.liftExtra[2] = 1; }, "invariant 5"},
        Corruption{"SelectionOutOfPlay", [](Board& b) { b.selectedColumn = 5; }, "selectedColumn"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel::test
