// From the six sequence values to a board, in layers: the layout (kind counts
// per column), the column shift, the kind shuffle, the size rotation, the
// arrangement inside each column and the colours.
#include <algorithm>

#include "core/DealEngine.h"
#include "core/DealTables.h"

namespace quorvel {

namespace {

// The table row a layout number names. A saved layout number equal to the
// size's layoutCount passes the range correction; for size 4 the table has
// that entry (a repeat of layout 61), for sizes 3 and 5 it has not, and the
// number deals the table's last row. The sequence step treats the number as
// a layout other than 0 and moves past the end of the table, so a late,
// low-product layout is the deal that fits it, as it is for size 4.
int layoutRow(int size, std::int32_t layoutNumber) {
    return std::min<int>(layoutNumber, layoutTableRows(size) - 1);
}

// How many distinct orders a column's mix of kinds has, as an index into
// arrangementCounts.
std::int32_t arrangementTypeOf(int size, const std::int32_t* counts) {
    switch (size) {
        case 3:
            for (int j = 0; j < size; ++j)
                if (counts[j] == 2) return 0;
            return 1;
        case 4:
            for (int j = 0; j < size; ++j) {
                if (counts[j] == 3) return 0;
                if (counts[j] == 2) return 1;
            }
            return 2;
        default: {
            bool pair = false;
            for (int j = 0; j < size; ++j) {
                if (counts[j] == 4) return 0;
                if (counts[j] == 3) return 1;
                if (counts[j] == 2) {
                    if (pair) return 2;
                    pair = true;
                }
            }
            return pair ? 3 : 4;
        }
    }
}

}  // namespace

bool DealEngine::makeLayout(const Board& board) {
    const int n = board.gameSize;
    SizeSequence& seq = sequence(n);
    const int row = layoutRow(n, seq.layoutNumber);
    const TableEntry* boardColumnOf = shiftRow(n, columnShift);
    for (int k = 0; k < board.columnCount; ++k) {
        const TableEntry* kinds = layoutColumnKinds(n, row, k);
        std::copy(kinds, kinds + n, seq.kindCounts[boardColumnOf[k]]);
    }
    for (int c = 0; c < board.columnCount; ++c)
        arrangementType[c] = arrangementTypeOf(n, seq.kindCounts[c]);

    int types = 0;
    const std::int32_t* counts = arrangementCountsOf(n, &types);
    std::copy(counts, counts + types, arrangementCounts);

    std::int32_t product = 1;
    for (int c = 0; c < board.columnCount; ++c) product *= arrangementCounts[arrangementType[c]];
    if (product == 0) return false;
    layoutPeriod = dealCount / product;
    return true;
}

void DealEngine::buildDeal(Board& board) {
    for (int c = 0; c < board.columnCount; ++c)
        for (int r = 0; r < board.columnCapacity; ++r) board.cells[c][r].size = -1;

    // Kinds in ascending order, so that equal kinds lie next to each other.
    const SizeSequence& seq = sequence(board.gameSize);
    for (int c = 0; c < board.columnCount; ++c) {
        int r = 0;
        for (int j = 0; j < board.gameSize; ++j)
            for (int i = 0; i < seq.kindCounts[c][j]; ++i) dealPattern[c][r++] = j;
    }

    shuffleKinds(board);
    placeSizes(board);
    computeDigits(board);
    arrangeColumns(board);
    colourBlocks(board);
    board.computeAllLifts();
}

void DealEngine::shuffleKinds(const Board& board) {
    const TableEntry* renamed = kindShuffleRow(board.gameSize, kindShuffle);
    for (int c = 0; c < board.columnCount; ++c)
        for (int r = 0; r < board.dealDepth; ++r)
            if (dealPattern[c][r] >= 1) dealPattern[c][r] = renamed[dealPattern[c][r] - 1];
}

void DealEngine::placeSizes(Board& board) const {
    const int n = board.gameSize;
    for (int c = 0; c < board.columnCount; ++c) {
        for (int r = 0; r < board.dealDepth; ++r)
            board.cells[c][r].size = (dealPattern[c][r] + sizeRotation) % n;
        board.columnTop[c] = board.dealDepth - 1;
    }
    // The extra block, always of kind 0.
    board.cells[0][board.dealDepth].size = sizeRotation;
    board.columnTop[0] = board.dealDepth;
}

void DealEngine::computeDigits(const Board& board) {
    std::int32_t t = layoutPeriod == 0 ? 1 : dealCounter / layoutPeriod - 1;
    if (t < 0) t = 0;
    // Mixed radix, least significant digit in the last column.
    for (int c = board.columnCount - 1; c >= 0; --c) {
        const std::int32_t radix = arrangementCounts[arrangementType[c]];
        arrangementDigits[c] = t % radix;
        t /= radix;
    }
}

void DealEngine::arrangeColumns(Board& board) const {
    const int n = board.gameSize;
    const int depth = board.dealDepth;
    for (int c = 0; c < board.columnCount; ++c) {
        const std::int32_t type = arrangementType[c];
        if (type == 0) continue;

        std::int32_t placed[kMaxSizes - 1];
        int copies[kMaxSizes - 1];
        for (int r = 0; r < depth; ++r) placed[r] = board.cells[c][r].size;
        for (int r = 0; r < depth; ++r)
            copies[r] = static_cast<int>(std::count(placed, placed + depth, placed[r]));

        // The base order: a pair (size 4 with a pair, size 5 with a pair and
        // two singles) or the single (size 5 with three of a kind) goes first;
        // the rest keep their placed order.
        int leading = 0;
        if ((n == 4 && type == 1) || (n == 5 && type == 3)) leading = 2;
        if (n == 5 && type == 1) leading = 1;
        std::int32_t base[kMaxSizes - 1];
        int filled = 0;
        if (leading != 0)
            for (int r = 0; r < depth; ++r)
                if (copies[r] == leading) base[filled++] = placed[r];
        for (int r = 0; r < depth; ++r)
            if (leading == 0 || copies[r] != leading) base[filled++] = placed[r];

        const TableEntry* order = orderTableRow(n, type, arrangementDigits[c]);
        for (int r = 0; r < depth; ++r) board.cells[c][r].size = base[order[r]];
    }
}

void DealEngine::colourBlocks(Board& board) const {
    const int n = board.gameSize;
    const TableEntry* start = colourStartRow(n, colourTurn);
    std::int32_t running[kMaxSizes];
    std::copy(start, start + n, running);

    auto colourCell = [&](int c, int r) -> std::int32_t& {
        Cell& cell = board.cells[c][r];
        const std::int32_t s = cell.size;
        cell.colour = running[s];
        board.blockWhere[s][cell.colour] = CellPos{c, r};
        cell.nextUp = s == n - 1;
        return running[s];
    };
    for (int c = 0; c < board.columnCount; ++c)
        for (int r = 0; r < board.dealDepth; ++r) {
            std::int32_t& colour = colourCell(c, r);
            colour = (colour + 1) % n;
        }
    colourCell(0, board.dealDepth);  // the extra block's colour is not stepped on
}

void DealEngine::layOutDeal(Board& board) const {
    for (int c = 0; c < board.columnCount; ++c) {
        for (int r = 0; r < board.columnCapacity; ++r) {
            board.cells[c][r].size = -1;
            board.cells[c][r].nextUp = 0;
        }
        board.columnTop[c] = -1;
    }
    for (int s = 0; s < board.gameSize; ++s)
        for (int k = 0; k < board.gameSize; ++k) board.blockWhere[s][k].column = -1;
    board.selectedColumn = -1;

    placeSizes(board);
    arrangeColumns(board);
    colourBlocks(board);
    board.computeAllLifts();
}

}  // namespace quorvel
