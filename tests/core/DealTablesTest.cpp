// The constant deal tables: what the generation and the sequence rely on.
#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

// The kind counts of every column of a layout row.
std::vector<std::array<int, 5>> layoutColumns(int size, int row) {
    std::vector<std::array<int, 5>> columns;
    for (int k = 0; k <= size; ++k) {
        const TableEntry* kinds = layoutColumnKinds(size, row, k);
        // Zeroed first because the copy fills just the first size entries. For size 3 the last two
        // stay 0, so a sum over all five is still the column's height.
        std::array<int, 5> counts{};
        std::copy(kinds, kinds + size, counts.begin());
        columns.push_back(counts);
    }
    return columns;
}

TEST(DealTables, EveryColumnHoldsNMinus1Blocks) {
    for (int n = 3; n <= 5; ++n)
        for (int row = 0; row < layoutTableRows(n); ++row)
            for (const auto& column : layoutColumns(n, row))
                ASSERT_EQ(std::accumulate(column.begin(), column.end(), 0), n - 1) << n << " row " << row;
}

// Property 1 of every layout: kind 0 has N - 1 blocks in the columns (the
// extra block makes N), every other kind N.
TEST(DealTables, EveryLayoutHoldsEveryBlock) {
    for (int n = 3; n <= 5; ++n)
        for (int row = 0; row < layoutTableRows(n); ++row) {
            // Size 3, layout 4 has the columns 020, 002, 110 and 101. Kind 0 adds up to 0 + 0 + 1
            // + 1 = 2, kind 1 to 2 + 0 + 1 + 0 = 3 and kind 2 to 0 + 2 + 0 + 1 = 3.
            std::array<int, 5> total{};
            for (const auto& column : layoutColumns(n, row))
                for (int j = 0; j < n; ++j) total[j] += column[j];
            for (int j = 0; j < n; ++j) ASSERT_EQ(total[j], j == 0 ? n - 1 : n) << n << " row " << row;
        }
}

// The order matters to the step through the layouts: once a period is greater than the counter, no
// later layout's period can divide that counter either. Period 1 for layout 0 makes it fit any
// counter.
TEST(DealTables, PeriodsDivideDealCountAndNeverDecrease) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        std::int32_t previous = 0;
        for (int layout = 0; layout < g.deals.sequence(n).layoutCount; ++layout) {
            g.load({layout, 1, 0, 0, 0, 0});
            ASSERT_TRUE(g.deals.makeLayout(g.board));
            const std::int32_t period = g.deals.layoutPeriod;
            ASSERT_GT(period, 0);
            ASSERT_EQ(g.deals.dealCount % period, 0) << n << " layout " << layout;
            ASSERT_GE(period, previous) << n << " layout " << layout;
            previous = period;
        }
        g.load({0, 1, 0, 0, 0, 0});
        ASSERT_TRUE(g.deals.makeLayout(g.board));
        EXPECT_EQ(g.deals.layoutPeriod, 1) << "layout 0 of size " << n;
    }
}

// The shift moves whole columns, and the product of their arrangement counts is the same in any
// order. For size 3, counts 2, 2, 2 and 1 give 8 wherever the 1 stands, so the period stays 16 / 8
// = 2. Size 5 is sampled at each 101st layout.
TEST(DealTables, PeriodDoesNotDependOnTheShift) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        for (int layout = 0; layout < layoutTableRows(n); layout += n == 5 ? 101 : 1) {
            g.load({layout, 1, 0, 0, 0, 0});
            ASSERT_TRUE(g.deals.makeLayout(g.board));
            const std::int32_t period = g.deals.layoutPeriod;
            for (int shift = 1; shift <= n; ++shift) {
                g.load({layout, 1, 0, 0, shift, 0});
                ASSERT_TRUE(g.deals.makeLayout(g.board));
                ASSERT_EQ(g.deals.layoutPeriod, period);
            }
        }
    }
}

// This row lies past the 63 layouts the sequence counts, but a saved layout number equal to the
// count reads it, so it must stay a usable layout.
TEST(DealTables, Size4EntryRepeatsLayout61) {
    EXPECT_EQ(layoutTableRows(4), 64);
    EXPECT_TRUE(std::equal(std::begin(layoutTable4[63]), std::end(layoutTable4[63]), std::begin(layoutTable4[61])));
}

// A size 3 row is the kind counts themselves, 4 columns of 3, which sets the buffer's length.
// Sizes 4 and 5 give one number per column, so the later calls fill just the front and the
// comparisons stop at 5 and 6.
TEST(DealTables, HeadlessRowsAsTheDriverPrintsThem) {
    std::int32_t out[12];
    ASSERT_EQ(layoutTableRow(3, 4, out), 12);
    const std::int32_t row3[12] = {0, 2, 0, 0, 0, 2, 1, 1, 0, 1, 0, 1};
    EXPECT_TRUE(std::equal(out, out + 12, row3));
    ASSERT_EQ(layoutTableRow(4, 63, out), 5);
    const std::int32_t row4[5] = {0, 10, 13, 17, 19};
    EXPECT_TRUE(std::equal(out, out + 5, row4));
    ASSERT_EQ(layoutTableRow(5, 2962, out), 6);
    const std::int32_t row5[6] = {0, 35, 54, 55, 65, 69};
    EXPECT_TRUE(std::equal(out, out + 6, row5));
    EXPECT_EQ(layoutTableRows(3), 6);
    EXPECT_EQ(layoutTableRows(5), 2963);
}

// Every order table row is an order of the column's positions, no two rows
// alike, as many rows as the type has orders.
TEST(DealTables, OrderTablesHoldDistinctOrders) {
    struct Table {
        int size, type, rows;
    };
    // The row counts are the orders of n - 1 blocks when blocks of one kind are alike. For size 5,
    // four different kinds give 4! = 24, one pair 4! / 2! = 12, two pairs 6, and three alike with
    // one other 4. A column of a single kind has one order and is not listed.
    for (const Table t : {Table{3, 1, 2}, Table{4, 1, 3}, Table{4, 2, 6}, Table{5, 1, 4}, Table{5, 2, 6},
                          Table{5, 3, 12}, Table{5, 4, 24}}) {
        std::set<std::vector<int>> orders;
        for (int digit = 0; digit < t.rows; ++digit) {
            const TableEntry* row = orderTableRow(t.size, t.type, digit);
            std::vector<int> order(row, row + t.size - 1);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < t.size - 1; ++i) ASSERT_EQ(sorted[i], i) << t.size << "/" << t.type << " row " << digit;
            orders.insert(order);
        }
        EXPECT_EQ(static_cast<int>(orders.size()), t.rows) << t.size << "/" << t.type;
    }
}

TEST(DealTables, KindShufflesRenameKinds1ToNMinus1) {
    const int rows[] = {2, 6, 24};
    for (int n = 3; n <= 5; ++n) {
        std::set<std::vector<int>> seen;
        for (int r = 0; r < rows[n - 3]; ++r) {
            const TableEntry* row = kindShuffleRow(n, r);
            std::vector<int> kinds(row, row + n - 1);
            // Insert before sorting: the sort works in place, and afterwards all good rows would
            // read 1 to n - 1 and the set would hold just one.
            seen.insert(kinds);
            std::sort(kinds.begin(), kinds.end());
            for (int i = 0; i < n - 1; ++i) ASSERT_EQ(kinds[i], i + 1) << n << " row " << r;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), rows[n - 3]);
    }
}

TEST(DealTables, ShiftRowsMoveLayoutColumnsRoundTheBoard) {
    for (int n = 3; n <= 5; ++n) {
        const int columns = n + 1;
        const int offset = n == 5 ? 1 : 0;  // size 5 puts the first-column entry last
        // The remainder of a negative number is negative in C++, hence the second step. Size 3
        // with k = 0 and r = 1 gives -1, then 3. Size 5 unshifted begins with 5 and goes on 0, 1,
        // 2, 3, 4.
        for (int r = 0; r <= n; ++r)
            for (int k = 0; k < columns; ++k)
                ASSERT_EQ(shiftRow(n, r)[k], ((k - offset - r) % columns + columns) % columns) << n << " " << r;
    }
}

// ---- The generated size-5 table --------------------------------------------------

using Row5 = std::array<int, 6>;

// std::array compares entry by entry from the front, which is the row order that std::min and
// std::set use below.
Row5 rowOf5(int index) {
    Row5 row;
    std::copy(std::begin(layoutTable5[index]), std::end(layoutTable5[index]), row.begin());
    return row;
}

int indexOf(const TableEntry (*table)[5], int rows, const std::array<int, 5>& counts) {
    for (int r = 0; r < rows; ++r)
        if (std::equal(counts.begin(), counts.end(), table[r])) return r;
    return -1;
}

// The smallest row of the table's form that describes the same six columns
// up to a renaming of kinds 1 to 4, whichever column is taken as the first.
Row5 smallestOfClass(const Row5& row) {
    std::vector<std::array<int, 5>> columns;
    columns.push_back({});
    std::copy(firstColumnTable5[row[0]], firstColumnTable5[row[0]] + 5, columns[0].begin());
    for (int k = 1; k < 6; ++k) {
        columns.push_back({});
        std::copy(columnTable5[row[k]], columnTable5[row[k]] + 5, columns[k].begin());
    }
    Row5 best;
    best.fill(1000);
    // Must start in ascending order, or next_permutation would stop before all 24 renamings were
    // tried. Kind 0 is left out because its block count differs from the others.
    std::array<int, 4> rename = {1, 2, 3, 4};
    do {
        std::vector<std::array<int, 5>> renamed(6);
        for (int k = 0; k < 6; ++k) {
            renamed[k][0] = columns[k][0];
            for (int j = 1; j < 5; ++j) renamed[k][rename[j - 1]] = columns[k][j];
        }
        for (int first = 0; first < 6; ++first) {
            Row5 candidate;
            candidate[0] = indexOf(firstColumnTable5, kFirstColumnRows5, renamed[first]);
            // Not each column has a place in the first-column table; one that is missing cannot
            // lead a row, so this choice gives no candidate. At most 24 * 6 = 144 candidates are
            // compared.
            if (candidate[0] < 0) continue;
            std::vector<int> rest;
            for (int k = 0; k < 6; ++k)
                if (k != first) rest.push_back(indexOf(columnTable5, kColumnRows5, renamed[k]));
            // The order of the other five columns carries no meaning, and the table's form lists
            // them ascending, so candidates must be sorted before they are compared.
            std::sort(rest.begin(), rest.end());
            std::copy(rest.begin(), rest.end(), candidate.begin() + 1);
            best = std::min(best, candidate);
        }
    } while (std::next_permutation(rename.begin(), rename.end()));
    return best;
}

// Literal rows pin both ends of the table. The product test accepts layouts of equal product in
// either order, so it would not notice two of them changing places.
TEST(LayoutTable5, HoldsTheGivenFirstAndLastRows) {
    const Row5 first[] = {{7, 32, 33, 34, 54, 54}, {3, 33, 34, 54, 54, 54}, {5, 33, 34, 34, 54, 54},
                          {7, 31, 32, 33, 54, 64}, {3, 14, 54, 54, 54, 54}, {2, 34, 34, 54, 54, 54}};
    const Row5 last[] = {{3, 14, 35, 55, 65, 69}, {0, 35, 45, 58, 66, 69}, {1, 34, 35, 55, 65, 69},
                         {0, 35, 45, 60, 65, 69}, {0, 35, 54, 55, 65, 69}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rowOf5(i), first[i]) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rowOf5(2958 + i), last[i]) << 2958 + i;
}

TEST(LayoutTable5, RowsAreDistinctClassMinimaOfTheForm) {
    std::set<Row5> classes;
    for (int i = 0; i < kLayoutRows5; ++i) {
        const Row5 row = rowOf5(i);
        // The range checks come first and are fatal, because smallestOfClass uses these entries as
        // indexes into the column tables.
        ASSERT_GE(row[0], 0);
        ASSERT_LT(row[0], kFirstColumnRows5);
        for (int k = 1; k < 6; ++k) {
            ASSERT_GE(row[k], 0);
            ASSERT_LT(row[k], kColumnRows5);
            // Entry 0 indexes another table, so it is not compared with entry 1. Equal neighbours
            // are allowed, as in 3, 14, 54, 54, 54, 54.
            if (k > 1) {
                ASSERT_LE(row[k - 1], row[k]) << "layout " << i;
            }
        }
        // Rows of one class share one minimum. If each row is its own minimum, two rows of the
        // same class would be identical, so the count of distinct rows below also counts classes.
        ASSERT_EQ(smallestOfClass(row), row) << "layout " << i;  // property 3
        classes.insert(row);
    }
    EXPECT_EQ(static_cast<int>(classes.size()), kLayoutRows5);  // property 2
}

TEST(LayoutTable5, OrderedByProductFromLargestToSmallest) {
    Game g(5);
    // One above the largest possible product, so layout 0 passes the first comparison. Products
    // then fall from 191102976 to 24, where the period is 24^5 = 7962624.
    std::int64_t previous = std::int64_t{g.deals.dealCount} + 1;
    for (int i = 0; i < kLayoutRows5; ++i) {
        g.load({i, 1, 0, 0, 0, 0});
        ASSERT_TRUE(g.deals.makeLayout(g.board));
        const std::int64_t product = g.deals.dealCount / g.deals.layoutPeriod;
        ASSERT_LE(product, previous) << "layout " << i;
        previous = product;
    }
    EXPECT_EQ(previous, 24);  // the last layout
    g.load({0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(g.deals.makeLayout(g.board));
    EXPECT_EQ(g.deals.layoutPeriod, 1);  // layout 0: 24^6, every column four kinds
}

}  // namespace
}  // namespace quorvel::test
