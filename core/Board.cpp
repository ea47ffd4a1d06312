#include "core/Board.h"

namespace quorvel {

void Board::setGameSize(int n) {
    gameSize = n;
    columnCount = n + 1;
    dealDepth = n - 1;
    columnCapacity = n + dealDepth;
}

void Board::clear() {
    for (auto& column : cells)
        for (auto& cell : column) {
            // A flag means nothing in an empty cell; clearing it keeps every
            // empty cell unflagged, so a stale flag never shows up anywhere.
            cell.size = -1;
            cell.nextUp = 0;
        }
    for (auto& sizeRow : blockWhere)
        for (auto& where : sizeRow) where.column = -1;
    selectedColumn = -1;
    for (auto& t : columnTop) t = -1;
}

std::int32_t Board::sumTops() const {
    std::int32_t sum = 0;
    for (int c = 0; c < columnCount; ++c) sum += columnTop[c];
    return sum;
}

std::int32_t Board::emptyColumnsLess1() const {
    std::int32_t count = -1;
    for (int c = 0; c < columnCount; ++c)
        if (columnTop[c] < 0) ++count;
    return count;
}

// A run is a stack of consecutive sizes, smallest on top, that ends above the
// first block breaking the sequence or carrying nextUp (a flagged block is
// never part of a run; a flagged top block is a run of one).
void Board::computeLift(int c) {
    liftExtra[c] = 0;
    int r = columnTop[c];
    if (r == -1) return;
    for (;;) {
        if (cells[c][r].nextUp) {
            if (liftExtra[c] > 0) --liftExtra[c];
            return;
        }
        if (r == 0) return;
        if (cells[c][r].size + 1 != cells[c][r - 1].size) return;
        ++liftExtra[c];
        --r;
    }
}

void Board::computeAllLifts() {
    for (int c = 0; c < columnCount; ++c) computeLift(c);
}

std::int32_t Board::hintMarkPoints(int c, int r, int shape) const {
    if (r >= columnTop[c]) return 4;
    const std::int32_t below = cells[c][r].size;
    const std::int32_t above = cells[c][r + 1].size;
    switch (shape) {
        case kPyramids: return below <= above ? 3 : 4;
        case kBlocks: return below < above ? 3 : 4;
        default: return 4;
    }
}

CellPos Board::releaseTopBlock(int c) {
    Cell& topCell = cells[c][columnTop[c]];
    const std::int32_t s = topCell.size;
    const std::int32_t k = topCell.colour;
    CellPos result{-1, 0};
    if (s > 0) {
        const CellPos next = blockWhere[s - 1][k];
        if (next.column >= 0) {
            cells[next.column][next.row].nextUp = 1;
            result = next;
        }
    }
    blockWhere[s][k].column = -1;
    topCell.nextUp = 0;
    topCell.size = -1;
    computeAllLifts();
    return result;
}

void Board::removeFreeBlocks() {
    bool removed;
    do {
        removed = false;
        for (int c = 0; c < columnCount; ++c) {
            if (columnTop[c] < 0) continue;
            Cell& topCell = cells[c][columnTop[c]];
            if (!topCell.nextUp) continue;
            removed = true;
            if (topCell.size > 0) {
                const CellPos next = blockWhere[topCell.size - 1][topCell.colour];
                if (next.column >= 0) cells[next.column][next.row].nextUp = 1;
            }
            topCell.nextUp = 0;
            topCell.size = -1;
            --columnTop[c];
        }
    } while (removed);
}

}  // namespace quorvel
