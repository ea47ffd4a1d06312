// The six invariants of the board, and that a selected column is not
// empty, checked in one place for every test.
// topSum is the value sumTops gave when it last ran (a deal, for one, leaves
// it as the screening computed it), so it is not compared with the board.
#include <cstdarg>
#include <cstdio>

#include "core/Board.h"

namespace quorvel {

namespace {

class Verdict {
public:
    Verdict(char* why, int length) : why_(why), length_(length) {}

    __attribute__((format(printf, 2, 3))) bool fail(const char* format, ...) {
        if (why_ != nullptr && length_ > 0) {
            va_list args;
            va_start(args, format);
            std::vsnprintf(why_, static_cast<std::size_t>(length_), format, args);
            va_end(args);
        }
        return false;
    }

    bool pass() {
        if (why_ != nullptr && length_ > 0) why_[0] = '\0';
        return true;
    }

private:
    char* why_;
    int length_;
};

bool onBoard(const CellPos& where) { return where.column >= 0; }

}  // namespace

bool checkBoardInvariants(const Board& b, char* why, int whyLength) {
    Verdict verdict(why, whyLength);
    const int n = b.gameSize;
    if (n < 3 || n > kMaxSizes || b.columnCount != n + 1 || b.dealDepth != n - 1 ||
        b.columnCapacity != 2 * n - 1)
        return verdict.fail("size counts: gameSize %d, columnCount %d, dealDepth %d, columnCapacity %d",
                            n, b.columnCount, b.dealDepth, b.columnCapacity);
    if (b.selectedColumn < -1 || b.selectedColumn >= b.columnCount)
        return verdict.fail("selectedColumn %d is no column in play", b.selectedColumn);

    // 1: blocks stand from row 0 up to the top, nothing above.
    for (int c = 0; c < kMaxColumns; ++c) {
        const int top = b.columnTop[c];
        if (c >= b.columnCount) {
            if (top != -1) return verdict.fail("invariant 1: column %d is not in play but its top is %d", c, top);
            continue;
        }
        if (top < -1 || top > b.columnCapacity - 1)
            return verdict.fail("invariant 1: columnTop[%d] is %d, outside -1 .. %d", c, top,
                                b.columnCapacity - 1);
        for (int r = 0; r < b.columnCapacity; ++r) {
            const Cell& cell = b.cells[c][r];
            if (r <= top && (cell.size < 0 || cell.size >= n || cell.colour < 0 || cell.colour >= n))
                return verdict.fail("invariant 1: cell (%d, %d) below the top %d holds size %d colour %d", c,
                                    r, top, cell.size, cell.colour);
            if (r > top && cell.size != -1)
                return verdict.fail("invariant 1: cell (%d, %d) above the top %d holds size %d", c, r, top,
                                    cell.size);
            if (r > top && cell.nextUp)
                return verdict.fail("invariant 3: empty cell (%d, %d) carries nextUp", c, r);
        }
    }

    // 2: blockWhere and the cells agree, both ways (so no block stands twice).
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < n; ++k) {
            const CellPos where = b.blockWhere[s][k];
            if (!onBoard(where)) continue;
            if (where.column >= b.columnCount || where.row < 0 || where.row > b.columnTop[where.column])
                return verdict.fail("invariant 2: blockWhere[%d][%d] = (%d, %d) is no block of the board", s, k,
                                    where.column, where.row);
            const Cell& cell = b.cells[where.column][where.row];
            if (cell.size != s || cell.colour != k)
                return verdict.fail("invariant 2: blockWhere[%d][%d] = (%d, %d) but that cell holds size %d colour %d",
                                    s, k, where.column, where.row, cell.size, cell.colour);
        }
    for (int c = 0; c < b.columnCount; ++c)
        for (int r = 0; r <= b.columnTop[c]; ++r) {
            const Cell& cell = b.cells[c][r];
            const CellPos where = b.blockWhere[cell.size][cell.colour];
            if (where.column != c || where.row != r)
                return verdict.fail("invariant 2: size %d colour %d stands at (%d, %d) but blockWhere says (%d, %d)",
                                    cell.size, cell.colour, c, r, where.column, where.row);
        }

    for (int k = 0; k < n; ++k) {
        int largestLeft = -1;
        for (int s = 0; s < n; ++s)
            if (onBoard(b.blockWhere[s][k])) largestLeft = s;
        // 4: blocks leave in order, so the ones gone are the largest.
        for (int s = 0; s < largestLeft; ++s)
            if (!onBoard(b.blockWhere[s][k]))
                return verdict.fail("invariant 4: colour %d has moved size %d up while size %d is on the board", k,
                                    s, largestLeft);
        // 3: exactly the largest block left carries nextUp.
        for (int s = 0; s <= largestLeft; ++s) {
            const CellPos where = b.blockWhere[s][k];
            const bool flagged = b.cells[where.column][where.row].nextUp != 0;
            if (flagged != (s == largestLeft))
                return verdict.fail("invariant 3: colour %d size %d at (%d, %d) %s nextUp; the largest left is size %d",
                                    k, s, where.column, where.row, flagged ? "carries" : "lacks", largestLeft);
        }
    }

    // 5: every run is as computeLift finds it now.
    for (int c = 0; c < b.columnCount; ++c) {
        Board fresh = b;
        fresh.computeLift(c);
        if (fresh.liftExtra[c] != b.liftExtra[c])
            return verdict.fail("invariant 5: liftExtra[%d] is %d, computeLift gives %d", c, b.liftExtra[c],
                                fresh.liftExtra[c]);
    }

    // A selection is a run, so its column holds blocks (a column key reads
    // the selected column's top).
    if (b.selectedColumn >= 0 && b.columnTop[b.selectedColumn] < 0)
        return verdict.fail("selectedColumn %d is an empty column", b.selectedColumn);

    // 6 (blocks on the board = sumTops + columnCount) needs no check of its
    // own: invariant 1 makes the tops count the blocks in the cells, and the
    // two-way check of invariant 2 makes those the blocks on the board.
    return verdict.pass();
}

}  // namespace quorvel
