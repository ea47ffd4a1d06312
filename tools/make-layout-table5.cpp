// Prints the C++ source of core/LayoutTable5.cpp, the layout table of the
// size-5 game:  make-layout-table5 > core/LayoutTable5.cpp
//
// A layout row is (b0; b1 .. b5): b0 a row of firstColumnTable5, b1 <= .. <= b5
// rows of columnTable5, the six columns holding 4 blocks of kind 0 and 5 of
// each of kinds 1 to 4. Two rows belong to one class when they describe the
// same six columns up to a renaming of kinds 1 to 4, whichever column is taken
// as the first; a class is represented by its smallest row (entry by entry).
// The product of a row is the product over its columns of the number of
// distinct orders of the column's blocks; the table runs from the largest
// product to the smallest.
//
// There are 7442 classes, far more than the 2963 layouts the game uses, so
// the table is a selection. Rule:
//   rows 0 .. 5      the six first rows the game has always had;
//   rows 6 .. 2957   the other classes by descending product, then ascending
//                    row, taking only classes whose product lies between that
//                    of row 5 and that of row 2958 (a class with a larger
//                    product than row 5 cannot follow it without breaking the
//                    order, so it is left out);
//   rows 2958 .. 2962 the five last rows the game has always had.
// The program checks that the given rows are class minima, hold the right
// blocks and keep the order, and fails (exit 1, nothing printed) otherwise.
// As a check of the class rule it also counts the classes of the size-4 game
// and confirms that the 63 visited rows of layoutTable4 lie in distinct
// classes (that table does not always use a class's smallest row).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "../core/DealTables.h"

namespace {

using quorvel::TableEntry;

constexpr int kMaxKinds = 5;
constexpr int kMaxWidth = 6;  // entries of a row: the first column and N more
using Row = std::array<int, kMaxWidth>;

// One game size's form of a layout row.
struct Form {
    int kinds;  // N
    const TableEntry* firstColumns;
    int firstRows;
    const TableEntry* columns;
    int columnRows;
    int blocksPerColumn;  // N - 1

    int width() const { return kinds + 1; }
    const TableEntry* first(int row) const { return firstColumns + row * kinds; }
    const TableEntry* column(int row) const { return columns + row * kinds; }
    int totalOf(int kind) const { return kind == 0 ? kinds - 1 : kinds; }
};

using Counts = std::array<int, kMaxKinds>;

Counts countsOf(const TableEntry* entry, int kinds) {
    Counts counts{};
    for (int j = 0; j < kinds; ++j) counts[j] = entry[j];
    return counts;
}

int findCounts(const TableEntry* table, int rows, int kinds, const Counts& counts) {
    for (int r = 0; r < rows; ++r)
        if (countsOf(table + r * kinds, kinds) == counts) return r;
    return -1;
}

// Distinct orders of a column's blocks: (N-1)! over the product of the
// factorials of the kinds' counts.
std::int64_t orderCount(const Counts& counts, int kinds) {
    std::int64_t result = 1;
    int placed = 0;
    for (int j = 0; j < kinds; ++j)
        for (int i = 1; i <= counts[j]; ++i) result = result * ++placed / i;
    return result;
}

struct Layout {
    Row row;
    std::int64_t product;
};

class ClassFinder {
public:
    explicit ClassFinder(const Form& form) : form_(form) {
        std::array<int, kMaxKinds - 1> renaming{};
        for (int j = 0; j + 1 < form.kinds; ++j) renaming[j] = j + 1;
        do {
            renamings_.push_back(renaming);
        } while (std::next_permutation(renaming.begin(), renaming.begin() + form.kinds - 1));
    }

    std::array<Counts, kMaxWidth> columnsOf(const Row& row) const {
        std::array<Counts, kMaxWidth> columns{};
        columns[0] = countsOf(form_.first(row[0]), form_.kinds);
        for (int k = 1; k < form_.width(); ++k)
            columns[k] = countsOf(form_.column(row[k]), form_.kinds);
        return columns;
    }

    std::int64_t product(const Row& row) const {
        std::int64_t p = 1;
        for (int k = 0; k < form_.width(); ++k) p *= orderCount(columnsOf(row)[k], form_.kinds);
        return p;
    }

    bool holdsEveryBlock(const Row& row) const {
        Counts total{};
        const auto columns = columnsOf(row);
        for (int k = 0; k < form_.width(); ++k)
            for (int j = 0; j < form_.kinds; ++j) total[j] += columns[k][j];
        for (int j = 0; j < form_.kinds; ++j)
            if (total[j] != form_.totalOf(j)) return false;
        return true;
    }

    // The smallest row of the allowed form that describes the same columns
    // up to a renaming of kinds 1 .. N-1, with any column taken as the first.
    Row classMinimum(const Row& row) const {
        const auto columns = columnsOf(row);
        Row best{};
        best.fill(1 << 20);
        for (const auto& renaming : renamings_) {
            std::array<Counts, kMaxWidth> renamed{};
            for (int k = 0; k < form_.width(); ++k) {
                renamed[k][0] = columns[k][0];
                for (int j = 1; j < form_.kinds; ++j) renamed[k][renaming[j - 1]] = columns[k][j];
            }
            for (int first = 0; first < form_.width(); ++first) {
                const int firstRow =
                    findCounts(form_.firstColumns, form_.firstRows, form_.kinds, renamed[first]);
                if (firstRow < 0) continue;
                Row candidate{};
                candidate[0] = firstRow;
                int n = 1;
                for (int k = 0; k < form_.width(); ++k)
                    if (k != first)
                        candidate[n++] =
                            findCounts(form_.columns, form_.columnRows, form_.kinds, renamed[k]);
                sortColumns(candidate);
                best = std::min(best, candidate);
            }
        }
        return best;
    }

    // Every class of the form, by its smallest row, in ascending row order.
    std::vector<Layout> allClasses() {
        classes_.clear();
        Row row{};
        for (int first = 0; first < form_.firstRows; ++first) {
            Counts left{};
            for (int j = 0; j < form_.kinds; ++j) left[j] = form_.totalOf(j) - form_.first(first)[j];
            if (*std::min_element(left.begin(), left.begin() + form_.kinds) < 0) continue;
            row[0] = first;
            extend(row, 1, 0, left);
        }
        return classes_;
    }

private:
    // The column entries after the first in ascending order (an insertion
    // sort: at most five entries).
    void sortColumns(Row& row) const {
        for (int i = 2; i < form_.width(); ++i)
            for (int j = i; j > 1 && row[j - 1] > row[j]; --j) std::swap(row[j - 1], row[j]);
    }

    void extend(Row& row, int k, int fromColumn, Counts& left) {
        if (k == form_.width()) {
            if (classMinimum(row) == row) classes_.push_back({row, product(row)});
            return;
        }
        for (int c = fromColumn; c < form_.columnRows; ++c) {
            const TableEntry* column = form_.column(c);
            bool fits = true;
            for (int j = 0; j < form_.kinds; ++j) fits = fits && column[j] <= left[j];
            if (!fits) continue;
            for (int j = 0; j < form_.kinds; ++j) left[j] -= column[j];
            row[k] = c;
            extend(row, k + 1, c, left);
            for (int j = 0; j < form_.kinds; ++j) left[j] += column[j];
        }
    }

    Form form_;
    std::vector<std::array<int, kMaxKinds - 1>> renamings_;
    std::vector<Layout> classes_;
};

Row rowOf(std::initializer_list<int> entries) {
    Row row{};
    std::copy(entries.begin(), entries.end(), row.begin());
    return row;
}

const Form form4{4, &quorvel::firstColumnTable4[0][0], 4, &quorvel::columnTable4[0][0], 20, 3};
const Form form5{5, &quorvel::firstColumnTable5[0][0], quorvel::kFirstColumnRows5,
                 &quorvel::columnTable5[0][0], quorvel::kColumnRows5, 4};

constexpr int kVisitedLayouts4 = 63;
constexpr int kLayouts5 = quorvel::kLayoutRows5;

bool checkSize4(ClassFinder& finder) {
    const std::vector<Layout> classes = finder.allClasses();
    std::vector<Row> seen;
    for (int i = 0; i < kVisitedLayouts4; ++i) {
        Row row{};
        for (int k = 0; k < 5; ++k) row[k] = quorvel::layoutTable4[i][k];
        const Row minimum = finder.classMinimum(row);
        if (!finder.holdsEveryBlock(row) || std::find(seen.begin(), seen.end(), minimum) != seen.end()) {
            std::fprintf(stderr, "size 4: layout %d repeats a class or misses a block\n", i);
            return false;
        }
        seen.push_back(minimum);
    }
    std::fprintf(stderr, "size 4: %zu classes, %d of them in the table\n", classes.size(),
                 kVisitedLayouts4);
    return true;
}

}  // namespace

int main() {
    ClassFinder finder4(form4);
    if (!checkSize4(finder4)) return 1;

    const std::vector<Row> firstRows = {
        rowOf({7, 32, 33, 34, 54, 54}), rowOf({3, 33, 34, 54, 54, 54}),
        rowOf({5, 33, 34, 34, 54, 54}), rowOf({7, 31, 32, 33, 54, 64}),
        rowOf({3, 14, 54, 54, 54, 54}), rowOf({2, 34, 34, 54, 54, 54}),
    };
    const std::vector<Row> lastRows = {
        rowOf({3, 14, 35, 55, 65, 69}), rowOf({0, 35, 45, 58, 66, 69}),
        rowOf({1, 34, 35, 55, 65, 69}), rowOf({0, 35, 45, 60, 65, 69}),
        rowOf({0, 35, 54, 55, 65, 69}),
    };

    ClassFinder finder(form5);
    std::vector<Layout> table;
    for (const Row& row : firstRows) table.push_back({row, finder.product(row)});
    std::vector<Layout> tail;
    for (const Row& row : lastRows) tail.push_back({row, finder.product(row)});

    bool givenOk = true;
    std::vector<Layout> given = table;
    given.insert(given.end(), tail.begin(), tail.end());
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (finder.classMinimum(given[i].row) != given[i].row || !finder.holdsEveryBlock(given[i].row)) {
            std::fprintf(stderr, "given row %zu is not a class minimum holding every block\n", i);
            givenOk = false;
        }
        if (i > 0 && given[i].product > given[i - 1].product) {
            std::fprintf(stderr, "given row %zu breaks the order of products\n", i);
            givenOk = false;
        }
    }
    if (!givenOk) return 1;

    std::vector<Layout> classes = finder.allClasses();
    std::fprintf(stderr, "size 5: %zu classes\n", classes.size());
    const std::int64_t upper = table.back().product;
    const std::int64_t lower = tail.front().product;
    std::stable_sort(classes.begin(), classes.end(),
                     [](const Layout& a, const Layout& b) { return a.product > b.product; });
    int leftOut = 0;
    const std::size_t middleEnd = kLayouts5 - tail.size();
    for (const Layout& layout : classes) {
        if (table.size() == middleEnd) break;
        const bool isGiven = std::any_of(given.begin(), given.end(),
                                         [&](const Layout& g) { return g.row == layout.row; });
        if (isGiven) continue;
        if (layout.product > upper || layout.product < lower) {
            ++leftOut;
            continue;
        }
        table.push_back(layout);
    }
    if (table.size() != middleEnd) {
        std::fprintf(stderr, "only %zu classes fit between the given rows\n", table.size());
        return 1;
    }
    std::fprintf(stderr, "left out for their product: %d; last product taken: %lld\n", leftOut,
                 static_cast<long long>(table.back().product));
    table.insert(table.end(), tail.begin(), tail.end());

    std::printf(
        "// The layout table of the size-5 game: 2963 of the 7442 classes of\n"
        "// layouts, largest product of order counts first.\n"
        "// Generated by tools/make-layout-table5.cpp; do not edit by hand.\n"
        "#include \"core/DealTables.h\"\n\n"
        "namespace quorvel {\n\n"
        "const TableEntry layoutTable5[kLayoutRows5][6] = {\n");
    std::int64_t product = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].product != product) {
            product = table[i].product;
            std::printf("    // product %lld, from layout %zu\n", static_cast<long long>(product), i);
        }
        const Row& r = table[i].row;
        std::printf("    {%d, %d, %d, %d, %d, %d},\n", r[0], r[1], r[2], r[3], r[4], r[5]);
    }
    std::printf("};\n\n}  // namespace quorvel\n");
    return 0;
}
