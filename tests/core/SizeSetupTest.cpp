// Size set-up: per-size parameters, the correction of saved records and the
// board reset.
#include <algorithm>
#include <array>

#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

using Record = std::array<std::int32_t, kRecordLength>;

// One row holds what setUpSize must leave in the engine for one board size. The layout, colour
// turn and kind shuffle figures are highest allowed values, not counts: the correction cases below
// keep layout 63 with size 4 and reject 64.
struct Parameters {
    int size;
    std::int32_t dealCount, layoutCount, colourTurnMax, kindShuffleMax;
    // Lists just the slots the size writes, so its length matters: two for size 3, three for size
    // 4, five for size 5.
    std::vector<std::int32_t> arrangementCounts;
    std::int32_t easyLimit, sweepLimit, unitWide, unitStep, unitHalf;
};

TEST(SizeSetup, WritesTheSizeParameters) {
    const Parameters expected[] = {
        {3, 16, 6, 5, 0, {1, 2}, 0, 1, 24, 6, 12},
        {4, 7776, 63, 23, 5, {1, 3, 6}, 3, 3, 20, 5, 10},
        {5, 191102976, 2963, 15, 23, {1, 4, 6, 12, 24}, 8, 4, 16, 4, 8},
    };
    for (const Parameters& p : expected) {
        Game g(p.size);
        // 77 is in none of the rows, so a slot that still holds it after the set-up was not
        // written. The fill must come before the explicit setUpSize call, which then has to write
        // the size's own slots again.
        std::fill(std::begin(g.deals.arrangementCounts), std::end(g.deals.arrangementCounts), 77);
        g.deals.setUpSize(g.board);
        const DealEngine& d = g.deals;
        SCOPED_TRACE(p.size);
        EXPECT_EQ(d.dealCount, p.dealCount);
        EXPECT_EQ(d.sequence(p.size).layoutCount, p.layoutCount);
        EXPECT_EQ(d.colourTurnMax, p.colourTurnMax);
        EXPECT_EQ(d.kindShuffleMax, p.kindShuffleMax);
        for (int t = 0; t < 5; ++t) {
            // With size 3 the row has two entries, so slots 0 and 1 must be 1 and 2 and slots 2 to
            // 4 must still be 77.
            const std::int32_t want = t < static_cast<int>(p.arrangementCounts.size()) ? p.arrangementCounts[t] : 77;
            EXPECT_EQ(d.arrangementCounts[t], want) << "slot " << t;  // the rest are left as they were
        }
        EXPECT_EQ(d.easyLimit, p.easyLimit);
        EXPECT_EQ(d.sweepLimit, p.sweepLimit);
        EXPECT_EQ(d.unitWide, p.unitWide);
        EXPECT_EQ(d.unitStep, p.unitStep);
        EXPECT_EQ(d.unitHalf, p.unitHalf);
    }
}

// Ties dealCount to the arrangement counts, so that neither can be changed alone. Every column may
// take any order of its blocks, which gives 2^4 = 16 for size 3, 6^5 = 7776 for size 4 and 24^6 =
// 191102976 for size 5.
TEST(SizeSetup, DealCountIsTheOrdersOfTheMostVariedColumns) {
    const int mostVaried[] = {1, 2, 4};  // the type of a column of N - 1 different kinds
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        // 64 bits keep a wrong product from wrapping: one column too many with size 5 would give
        // 24^7, which is past 32 bits.
        std::int64_t orders = 1;
        for (int c = 0; c < g.board.columnCount; ++c) orders *= g.deals.arrangementCounts[mostVaried[n - 3]];
        EXPECT_EQ(orders, g.deals.dealCount) << n;
    }
}

struct CorrectionCase {
    int size;
    RecordValue value;
    std::int32_t saved;
    std::int32_t corrected;
};

// Each case runs as a test of its own, with a fresh Game, so one correction cannot hide another.
class RecordCorrectionTest : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(RecordCorrectionTest, BothRecordsComeIntoRange) {
    const CorrectionCase& c = GetParam();
    Game g(c.size);
    SizeSequence& seq = g.deals.sequence(c.size);
    // Both records start from the size's defaults, so the value under test is the one put out of
    // place on purpose.
    std::copy_n(defaultCurrRecord(c.size), kRecordLength, seq.savedCurr);
    std::copy_n(defaultPrevRecord(c.size), kRecordLength, seq.savedPrev);
    seq.savedCurr[c.value] = c.saved;
    seq.savedPrev[c.value] = c.saved;
    g.deals.setUpSize(g.board);
    EXPECT_EQ(seq.savedCurr[c.value], c.corrected);
    EXPECT_EQ(seq.savedPrev[c.value], c.corrected);
}

// Two rules show here. A layout, rotation, colour turn or column shift out of range goes to 0,
// while a deal counter or kind shuffle goes to its highest value. The deal counter starts at 1, so
// a saved 0 becomes 7776 with size 4. Pairs such as 63 and 64 pin the edges.
INSTANTIATE_TEST_SUITE_P(
    SizeSetup, RecordCorrectionTest,
    ::testing::Values(CorrectionCase{4, kLayoutNumber, 64, 0}, CorrectionCase{4, kLayoutNumber, 63, 63},
                      CorrectionCase{4, kLayoutNumber, -1, 0}, CorrectionCase{3, kLayoutNumber, 6, 6},
                      CorrectionCase{3, kLayoutNumber, 7, 0}, CorrectionCase{5, kLayoutNumber, 2963, 2963},
                      CorrectionCase{5, kLayoutNumber, 2964, 0}, CorrectionCase{4, kDealCounter, 0, 7776},
                      CorrectionCase{4, kDealCounter, -5, 7776}, CorrectionCase{4, kDealCounter, 8000, 7776},
                      CorrectionCase{4, kDealCounter, 1, 1}, CorrectionCase{3, kDealCounter, 17, 16},
                      CorrectionCase{3, kSizeRotation, 3, 0}, CorrectionCase{3, kSizeRotation, -1, 0},
                      CorrectionCase{5, kSizeRotation, 4, 4}, CorrectionCase{5, kColourTurn, 16, 0},
                      CorrectionCase{5, kColourTurn, 15, 15}, CorrectionCase{4, kColourTurn, -2, 0},
                      CorrectionCase{5, kColumnShift, 6, 0}, CorrectionCase{5, kColumnShift, 5, 5},
                      CorrectionCase{3, kColumnShift, -1, 0}, CorrectionCase{5, kKindShuffle, -1, 23},
                      CorrectionCase{5, kKindShuffle, 30, 23}, CorrectionCase{4, kKindShuffle, 6, 5},
                      CorrectionCase{3, kKindShuffle, 1, 0}, CorrectionCase{3, kKindShuffle, -7, 0}));

// With size 3 the range is 1 to 36, and anything outside it, above or below, becomes 1.
TEST(SizeSetup, Track3ComesIntoRangeOnlyWithSize3) {
    const std::int32_t cases[][2] = {{0, 1}, {37, 1}, {1, 1}, {36, 36}, {-4, 1}};
    for (const auto& c : cases) {
        Game g(3);
        g.deals.track3 = c[0];
        g.deals.setUpSize(g.board);
        EXPECT_EQ(g.deals.track3, c[1]) << c[0];
        for (int n : {4, 5}) {
            g.setSize(n);
            // Written again because the size 3 set-up has already changed it, 37 to 1 for
            // instance.
            g.deals.track3 = c[0];
            g.deals.setUpSize(g.board);
            EXPECT_EQ(g.deals.track3, c[0]) << "size " << n;
        }
    }
}

TEST(SizeSetup, LeavesTheOtherSizesRecordsAlone) {
    Game g(3);
    // The negative entries would not survive a correction in any position of the record, so a
    // set-up that touched these sizes would show.
    const Record wild = {-9, 99999, 17, -3, 44, 1000};
    for (int n : {3, 5}) {
        std::copy(wild.begin(), wild.end(), g.deals.sequence(n).savedCurr);
        std::copy(wild.begin(), wild.end(), g.deals.sequence(n).savedPrev);
    }
    // Changing the size runs the set-up for size 4. Size 3, the one being left, must keep its
    // record too.
    g.setSize(4);
    for (int n : {3, 5}) {
        EXPECT_TRUE(std::equal(wild.begin(), wild.end(), g.deals.sequence(n).savedCurr)) << n;
        EXPECT_TRUE(std::equal(wild.begin(), wild.end(), g.deals.sequence(n).savedPrev)) << n;
    }
}

TEST(SizeSetup, DefaultRecordsPassTheCorrection) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        SizeSequence& seq = g.deals.sequence(n);
        std::copy_n(defaultCurrRecord(n), kRecordLength, seq.savedCurr);
        std::copy_n(defaultPrevRecord(n), kRecordLength, seq.savedPrev);
        g.deals.setUpSize(g.board);
        Record curr;
        std::copy_n(defaultCurrRecord(n), kRecordLength, curr.begin());
        // The highest kind shuffle is 0 with size 3, so the expected record is adjusted. The
        // previous record's default needs no such change.
        if (n == 3) curr[kKindShuffle] = 0;  // size 3 has one kind shuffle
        EXPECT_TRUE(std::equal(curr.begin(), curr.end(), seq.savedCurr)) << n;
        EXPECT_TRUE(std::equal(seq.savedPrev, seq.savedPrev + kRecordLength, defaultPrevRecord(n))) << n;
    }
}

TEST(SizeSetup, InitDealTablesEmptiesTheBoard) {
    Game g(5);
    g.deal({0, 7, 2, 3, 4, 5});
    DealEngine& d = g.deals;
    // These leftovers give the reset something to clear, and slot 4 something to keep.
    d.arrangementCounts[4] = 24;
    d.arrangementDigits[3] = 9;
    g.board.selectedColumn = 2;
    d.initDealTables(g.board);
    const Board& b = g.board;
    // Goes over the whole arrays, not just the columns the current size uses, since a later size
    // may use more.
    for (int c = 0; c < kMaxColumns; ++c) {
        EXPECT_EQ(b.columnTop[c], -1);
        EXPECT_EQ(d.arrangementDigits[c], 0);
        for (int r = 0; r < kMaxRows; ++r) EXPECT_EQ(b.cells[c][r].size, -1);
    }
    // blockWhere is the way back from a block to its cell, so it has to be emptied together with
    // the cells or it would point at blocks that are gone.
    for (const auto& sizeRow : b.blockWhere)
        for (const CellPos& where : sizeRow) EXPECT_EQ(where.column, -1);
    EXPECT_EQ(b.selectedColumn, -1);
    // The reset stops at slot 3. Slot 4 keeps its 24, as the next check shows.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(d.arrangementCounts[t], 1);
    EXPECT_EQ(d.arrangementCounts[4], 24);
}

}  // namespace
}  // namespace quorvel::test
