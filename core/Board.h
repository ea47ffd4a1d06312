#pragma once
// core/ owns the game without a window: the board and its moves, the size
// set-up and tables, deals, the deal sequence, the screening and search,
// the geometry, and the play model (PlayModel.h: the rules of a game, with
// its view and events in PlayView.h and PlayEvents.h). It may include only
// core/ headers and the standard library (tests/core checks this; the target
// is built without Qt).
//
// The board: N x N blocks (N sizes in N colours) standing in N + 1 columns.
// Plain fixed-size fields dimensioned for the largest game; -1 means none
// throughout (no block, empty column, no selection, block moved up).
#include <cstdint>

namespace quorvel {

constexpr int kMaxColumns = 6;
constexpr int kMaxRows = 9;
constexpr int kMaxSizes = 5;
constexpr int kMaxColours = 5;

// Block shapes; the hint mark of a buried block depends on the shape.
enum Shape : std::uint8_t { kPyramids = 0, kBlocks = 1, kCylinders = 2 };

// A hint mark's polygon is drawn up to one of these point indices
// (hintMarkPoints): the whole mark, or one whose last corner the block
// standing on it hides.
constexpr std::int32_t kWholeMark = 4;
constexpr std::int32_t kCoveredMark = 3;

struct Cell {
    std::int32_t size;    // -1: no block; 0 the smallest .. N-1 the largest
    std::int32_t colour;  // meaningful only while size >= 0
    std::uint8_t nextUp;  // the next block of its colour to move up
};

struct CellPos {
    std::int32_t column;  // -1: the block has moved up into the base
    std::int32_t row;
};

struct Board {
    // Size parameters (set together by setGameSize).
    std::int32_t gameSize;
    std::int32_t columnCount;
    std::int32_t dealDepth;
    std::int32_t columnCapacity;

    Cell cells[kMaxColumns][kMaxRows];
    CellPos blockWhere[kMaxSizes][kMaxColours];
    std::int32_t columnTop[kMaxColumns];
    std::int32_t selectedColumn;
    std::int32_t liftExtra[kMaxColumns];
    std::int32_t movesMade;
    std::int32_t topSum;

    // gameSize and the derived counts.
    void setGameSize(int n);

    // Empties the board: every cell size -1, every block off the board,
    // nothing selected, every column empty and without a run.
    void clear();

    std::int32_t sumTops() const;
    std::int32_t emptyColumnsLess1() const;
    void computeLift(int column);
    void computeAllLifts();
    std::int32_t hintMarkPoints(int column, int row, int shape) const;

    const Cell& top(int column) const { return cells[column][columnTop[column]]; }
    bool topIsNextUp(int column) const {
        return columnTop[column] >= 0 && cells[column][columnTop[column]].nextUp;
    }

    // Takes the top block off the board data and passes nextUp on to the
    // next smaller block of its colour. Returns where the flag went (column
    // -1 when the block was of size 0 or the next block is gone). columnTop
    // is left for the caller to lower.
    CellPos releaseTopBlock(int column);

    // Silently removes every free block, repeatedly; neither blockWhere nor
    // liftExtra is kept up to date (the caller lays the deal out again).
    void removeFreeBlocks();

    // --- Moves: the change to the data, for the game and the search alike.
    // None draws or plays anything; every one keeps the invariants.

    // How many blocks of from's run go onto `to`: the whole run onto an
    // empty column, else the upper part whose largest block is one size
    // smaller than to's top; 0 when no part fits (colours play no part).
    std::int32_t fittingRunLength(int from, int to) const;

    // Moves the top `count` blocks of `from` onto `to`, keeping their order.
    // Sizes and colours move; the flags stay on their cells: a run in play
    // never holds a flagged block, and the search's scratch board may leave
    // one behind (it lays the deal out again). The runs of both columns are
    // recomputed.
    void moveRun(int from, int to, int count);

    // Sends the flagged top block of `column` up into the base: the flag
    // passes on (releaseTopBlock), the column's top is lowered and its run
    // recomputed. Returns where the flag went (column -1: nowhere).
    CellPos moveUp(int column);

    // Sends up every free block: passes in turn, columns by index within a
    // pass, top down within a column, until no top block is flagged. Each
    // move-up is made by `moveUpOne(column)`, which must call moveUp(column)
    // (the game wraps it in its drawing or its queue).
    template <typename MoveUpOne>
    void sendUpFree(MoveUpOne&& moveUpOne) {
        bool moved;
        do {
            moved = false;
            for (int c = 0; c < columnCount; ++c)
                while (topIsNextUp(c)) {
                    moveUpOne(c);
                    moved = true;
                }
        } while (moved);
    }
    void moveUpAllFree() {
        sendUpFree([this](int c) { moveUp(c); });
    }

    // --- Queries of the play aids.

    // The first column whose top block is flagged, or -1.
    std::int32_t firstColumnWithFlaggedTop() const;
    // The first empty column, or -1.
    std::int32_t firstEmptyColumn() const;
    // The first column holding a flagged block in any row, or -1.
    std::int32_t firstColumnHoldingFlag() const;
    // A column whose top run, moved away, uncovers a flagged block, or -1.
    std::int32_t findUncoveringColumn() const;
    // By topSum as last recomputed: every block has moved up.
    bool cleared() const { return topSum < -gameSize; }
    // By topSum as last recomputed: the board is not empty and fewer blocks
    // are left than `sweepLimit` allows (the first test before a sweep offer).
    bool nearlyCleared(int sweepLimit) const { return -columnCount < topSum && topSum < sweepLimit; }
};

// Checks the board invariants; on failure writes the reason into `why`
// (when given) and returns false.
bool checkBoardInvariants(const Board& board, char* why = nullptr, int whyLength = 0);

}  // namespace quorvel
