// Deal generation: from the six sequence values to a board.
#include <set>

#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

// Deals boards through Game::deal and compares them with worked values, with the board's rules or
// with a second deal that must look the same. The tests lean on one piece of arithmetic: with
// layout period p, the counter stands for arrangement number counter / p - 1, which is split into
// one digit per column, the last column least significant. A new deal overwrites the board and the
// engine's fields, so a test reads or copies what it needs before dealing again.
struct WorkedDeal {
    const char* name;
    int size;
    DealState state;
    std::int32_t period;
    std::vector<std::int32_t> digits;
    // Each column reads from the bottom up as (size, colour) pairs. The last pair of column 0 is
    // the extra block, whose size equals the rotation: (1, 2) for rotation 1, (3, 1) for rotation
    // 3.
    const char* columns;
};

class WorkedDealTest : public ::testing::TestWithParam<WorkedDeal> {};

TEST_P(WorkedDealTest, BoardFromTheSixValues) {
    const WorkedDeal& w = GetParam();
    Game g(w.size);
    g.deal(w.state);
    EXPECT_EQ(g.deals.layoutPeriod, w.period);
    for (int c = 0; c < g.board.columnCount; ++c) EXPECT_EQ(g.deals.arrangementDigits[c], w.digits[c]) << c;
    EXPECT_EQ(columnsText(g.board), w.columns);
    EXPECT_TRUE(boardOk(g.board));
}

// Size3: 6 / 2 - 1 = 2 is split from the last column back. Column 3 has one order and gives 0,
// column 2 has two and gives 2 % 2 = 0, column 1 gives 1. Size4: counter 10 is no multiple of
// period 4, and 10 / 4 - 1 = 1 in whole numbers goes to the last column.
INSTANTIATE_TEST_SUITE_P(
    DealGeneration, WorkedDealTest,
    ::testing::Values(
        WorkedDeal{"Size3", 3, {1, 6, 1, 2, 1, 0}, 2, {0, 1, 0, 0},
                   "(2, 2)* (0, 1) (1, 2) | (0, 2) (2, 0)* | (2, 1)* (0, 0) | (1, 0) (1, 1)"},
        WorkedDeal{"Size4", 4, {5, 10, 3, 7, 2, 4}, 4, {0, 0, 0, 0, 1},
                   "(3, 2)* (0, 1) (2, 3) (3, 1)* | (1, 0) (0, 2) (2, 0) | (2, 1) (2, 2) (0, 3) | "
                   "(1, 1) (1, 2) (3, 3)* | (3, 0)* (0, 0) (1, 3)"}),
    [](const auto& info) { return info.param.name; });

// Each digit of an expected string counts one kind, kind 0 first. Three columns of 011 give kinds
// 1 and 2 three blocks each; 200 gives kind 0 two, and the extra block, not counted here, is its
// third.
TEST(DealGeneration, KindCountsFollowTheShift) {
    Game g(3);
    g.deal({1, 6, 1, 2, 1, 0});
    const char* expected[] = {"011", "011", "011", "200"};
    for (int c = 0; c < 4; ++c) {
        std::string counts;
        for (int j = 0; j < 3; ++j) counts += std::to_string(g.deals.sequence(3).kindCounts[c][j]);
        EXPECT_EQ(counts, expected[c]) << "column " << c;
    }
}

// Every deal holds each size-colour pair exactly once and keeps the board's
// invariants, over states spread through every layout of every size.
TEST(DealGeneration, EveryPairDealtOnceInEveryLayout) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        for (const DealState& s : sampleStates(n, n == 5 ? 3 : 40)) {
            g.deal(s);
            const Board& b = g.board;
            int blocks = 0;
            for (int c = 0; c < b.columnCount; ++c) blocks += b.columnTop[c] + 1;
            ASSERT_EQ(blocks, n * n);
            ASSERT_TRUE(boardOk(b)) << "size " << n << " layout " << s.layout << " counter " << s.counter
                                    << " rotation " << s.rotation << " turn " << s.turn << " shift " << s.shift
                                    << " shuffle " << s.shuffle;
            for (int c = 0; c < b.columnCount; ++c) ASSERT_EQ(b.columnTop[c], c == 0 ? n - 1 : n - 2);
        }
    }
}

// A saved layout number equal to the size's layout count deals the table's
// last row for sizes 3 and 5, and entry 63 (a repeat of 61) for size 4.
TEST(DealGeneration, LayoutNumberAtTheCountDealsTheLastRow) {
    // Indexed by n - 3. The middle value is not the count less one: size 4 counts 63 layouts but
    // its table has 64 rows, so 63 reads a real row that repeats 61. Sizes 3 and 5 have no row at
    // the count and must fall back to the one before it.
    const int lastRow[] = {5, 61, 2962};
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        const std::int32_t count = g.deals.sequence(n).layoutCount;
        g.deal({count, g.deals.dealCount, 1, 2, 1, 0});
        const std::string atCount = columnsText(g.board);
        EXPECT_TRUE(boardOk(g.board));
        EXPECT_GT(g.deals.layoutPeriod, 0);
        g.deal({lastRow[n - 3], g.deals.dealCount, 1, 2, 1, 0});
        EXPECT_EQ(atCount, columnsText(g.board)) << n;
    }
}

TEST(DealGeneration, LayOutDealPutsTheSameDealBack) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        for (const DealState& s : sampleStates(n, n == 5 ? 1 : 10)) {
            g.deal(s);
            const Board dealt = g.board;
            // Disturb both the blocks and the selection, so that the checks below can pass only if
            // layOutDeal restores the columns and clears the selection to -1.
            g.board.removeFreeBlocks();
            g.board.selectedColumn = 1;
            g.deals.layOutDeal(g.board);
            ASSERT_EQ(columnsText(g.board), columnsText(dealt));
            for (int c = 0; c < g.board.columnCount; ++c) ASSERT_EQ(g.board.liftExtra[c], dealt.liftExtra[c]);
            ASSERT_EQ(g.board.selectedColumn, -1);
            ASSERT_TRUE(boardOk(g.board));
        }
    }
}

TEST(DealGeneration, LayoutZeroCountsArrangementsFromTheCounter) {
    Game g(4);
    g.deal({0, 100, 0, 0, 0, 0});
    EXPECT_EQ(g.deals.layoutPeriod, 1);
    // t = 99 = 2 * 36 + 4 * 6 + 3, in base 6 with the last column least significant.
    const std::int32_t digits[] = {0, 0, 2, 4, 3};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.deals.arrangementDigits[c], digits[c]) << c;
}

TEST(DealGeneration, CounterAtDealCountGivesEveryLayoutsLastArrangement) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        for (int layout = 0; layout < g.deals.sequence(n).layoutCount; layout += n == 5 ? 37 : 1) {
            g.deal({layout, g.deals.dealCount, 0, 0, 0, 0});
            for (int c = 0; c < g.board.columnCount; ++c)
                ASSERT_EQ(g.deals.arrangementDigits[c],
                          g.deals.arrangementCounts[g.deals.arrangementType[c]] - 1)
                    << "size " << n << " layout " << layout << " column " << c;
        }
    }
}

TEST(DealGeneration, LargestRotationMakesTheExtraBlockFree) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        g.deal({0, 1, n - 1, 0, 0, 0});
        // A reference into the board, not a copy: its size and nextUp must be checked before the
        // deal with rotation 0 writes over the same cell.
        const Cell& extra = g.board.cells[0][n - 1];
        EXPECT_EQ(extra.size, n - 1);
        EXPECT_TRUE(extra.nextUp);
        g.deal({0, 1, 0, 0, 0, 0});
        EXPECT_EQ(g.board.cells[0][n - 1].size, 0);
    }
}

// Over the counter values that are multiples of its period, a layout runs
// through all its arrangements, each a different board.
TEST(DealGeneration, EveryArrangementOfALayoutIsADifferentBoard) {
    struct Sweep {
        int size;
        int firstLayout, lastLayout;
    };
    // Sizes 3 and 4 whole; size 5 its last layouts, whose products are small
    // but which mix every arrangement type.
    for (const Sweep& sweep : {Sweep{3, 0, 5}, Sweep{4, 0, 62}, Sweep{5, 2958, 2962}}) {
        Game g(sweep.size);
        for (int layout = sweep.firstLayout; layout <= sweep.lastLayout; ++layout) {
            g.deal({layout, g.deals.dealCount, 0, 0, 0, 0});
            const std::int32_t period = g.deals.layoutPeriod;
            const std::int32_t product = g.deals.dealCount / period;
            std::set<std::string> boards;
            for (std::int32_t t = 0; t < product; ++t) {
                // Counters start at 1, so arrangement t needs (t + 1) periods, and the last one
                // lands exactly on dealCount. Size 3, layout 1: period 2 and dealCount 16 give
                // counters 2, 4, up to 16, hence 8 boards.
                g.deal({layout, (t + 1) * period, 0, 0, 0, 0});
                boards.insert(columnsText(g.board));
            }
            ASSERT_EQ(static_cast<std::int32_t>(boards.size()), product)
                << "size " << sweep.size << " layout " << layout;
        }
    }
}

}  // namespace
}  // namespace quorvel::test
