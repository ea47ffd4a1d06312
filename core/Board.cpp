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
    // An empty column has no run; a size change leaves the board empty until
    // GO, and its columns must not keep the runs of the game before.
    for (auto& lift : liftExtra) lift = 0;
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
    if (r >= columnTop[c]) return kWholeMark;
    const std::int32_t below = cells[c][r].size;
    const std::int32_t above = cells[c][r + 1].size;
    switch (shape) {
        case kPyramids: return below <= above ? kCoveredMark : kWholeMark;
        case kBlocks: return below < above ? kCoveredMark : kWholeMark;
        default: return kWholeMark;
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

std::int32_t Board::fittingRunLength(int from, int to) const {
    const std::int32_t run = liftExtra[from] + 1;
    if (columnTop[to] < 0) return run;
    // The blocks of the run that stay under the one placed on to's top.
    const std::int32_t below = top(to).size - top(from).size - 1;
    return below >= 0 && below < run ? below + 1 : 0;
}

void Board::moveRun(int from, int to, int count) {
    columnTop[from] -= count;
    for (int j = 1; j <= count; ++j) {
        Cell& source = cells[from][columnTop[from] + j];
        const int row = columnTop[to] + j;
        Cell& target = cells[to][row];
        target.size = source.size;
        target.colour = source.colour;
        source.size = -1;
        blockWhere[target.size][target.colour] = CellPos{to, row};
    }
    columnTop[to] += count;
    computeLift(from);
    computeLift(to);
    // A selection ends with its column; nothing is left to move.
    if (columnTop[from] < 0 && selectedColumn == from) selectedColumn = -1;
}

CellPos Board::moveUp(int column) {
    const CellPos flagged = releaseTopBlock(column);
    --columnTop[column];
    computeLift(column);
    if (columnTop[column] < 0 && selectedColumn == column) selectedColumn = -1;
    return flagged;
}

std::int32_t Board::firstColumnWithFlaggedTop() const {
    for (int c = 0; c < columnCount; ++c)
        if (topIsNextUp(c)) return c;
    return -1;
}

std::int32_t Board::firstEmptyColumn() const {
    for (int c = 0; c < columnCount; ++c)
        if (columnTop[c] < 0) return c;
    return -1;
}

std::int32_t Board::firstColumnHoldingFlag() const {
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r <= columnTop[c]; ++r)
            if (cells[c][r].nextUp) return c;
    return -1;
}

// The walk follows sizes only (unlike a run it does not stop at flags), and
// for a top sequence of exactly two blocks the block under it is not
// examined.
std::int32_t Board::findUncoveringColumn() const {
    for (int col = 0; col < columnCount; ++col) {
        const int t = columnTop[col];
        if (t <= 0) continue;
        if (cells[col][t - 1].nextUp) return col;
        for (int d = t - 1; d >= 0; --d) {
            const int n = t - d;
            if (cells[col][d].size != cells[col][t].size + n) break;
            if (d < t - 1) {
                if (cells[col][d].nextUp) return col;
                if (d > 0 && cells[col][d - 1].nextUp) return col;
            }
        }
    }
    return -1;
}

}  // namespace quorvel
