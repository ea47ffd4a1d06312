/*
 * Picks the constant deal table that belongs to a game size and returns a row or count from it, so
 * callers need not deal with the tables' differing types. Sizes other than 3 and 4 take the size 5
 * tables. Row, column and digit arguments index the arrays unchecked, so callers must keep them in
 * range.
 */
#include "core/DealTables.h"

namespace quorvel {

const std::int32_t* arrangementCountsOf(int size, int* types) {
    switch (size) {
        case 3: *types = 2; return arrangementCounts3;
        case 4: *types = 3; return arrangementCounts4;
        default: *types = 5; return arrangementCounts5;
    }
}

int layoutTableRows(int size) {
    switch (size) {
        case 3: return kLayoutRows3;
        case 4: return kLayoutRows4;
        default: return kLayoutRows5;
    }
}

const TableEntry* layoutColumnKinds(int size, int row, int k) {
    switch (size) {
        case 3: return layoutTable3[row][k];
        case 4: {
            const TableEntry entry = layoutTable4[row][k];
            // The layout stores row indices here, not counts: layout 0 is {3, 8, 9, 15, 15}, so k
            // = 0 gives first-column row 3, {1, 1, 1, 0}, and k = 1 gives column row 8, {1, 1, 0,
            // 1}.
            return k == 0 ? firstColumnTable4[entry] : columnTable4[entry];
        }
        default: {
            const TableEntry entry = layoutTable5[row][k];
            return k == 0 ? firstColumnTable5[entry] : columnTable5[entry];
        }
    }
}

int layoutTableRow(int size, int index, std::int32_t* out) {
    int written = 0;
    if (size == 3) {
        for (const auto& column : layoutTable3[index])
            for (const TableEntry count : column) out[written++] = count;
        return written;
    }
    const int width = size + 1;
    for (int k = 0; k < width; ++k)
        out[written++] = size == 4 ? layoutTable4[index][k] : layoutTable5[index][k];
    return written;
}

// Type 0 must not be passed, as it would fall into the last type's table. `digit` must stay below
// the type's arrangement count, 3 for size 4, type 1.
const TableEntry* orderTableRow(int size, int type, int digit) {
    switch (size) {
        case 3: return orderTable3Type1[digit];
        case 4: return type == 1 ? orderTable4Type1[digit] : orderTable4Type2[digit];
        default:
            switch (type) {
                case 1: return orderTable5Type1[digit];
                case 2: return orderTable5Type2[digit];
                case 3: return orderTable5Type3[digit];
                default: return orderTable5Type4[digit];
            }
    }
}

// Entry i belongs to kind i + 1: size 4, row 1 is {2, 3, 1}, so kind 3 becomes 1.
const TableEntry* kindShuffleRow(int size, int row) {
    switch (size) {
        case 3: return kindShuffleTable3[row];
        case 4: return kindShuffleTable4[row];
        default: return kindShuffleTable5[row];
    }
}

const TableEntry* colourStartRow(int size, int row) {
    switch (size) {
        case 3: return colourStartTable3[row];
        case 4: return colourStartTable4[row];
        default: return colourStartTable5[row];
    }
}

const TableEntry* shiftRow(int size, int row) {
    switch (size) {
        case 3: return shiftTable3[row];
        case 4: return shiftTable4[row];
        default: return shiftTable5[row];
    }
}

}  // namespace quorvel
