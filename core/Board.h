#pragma once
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
    // nothing selected, every column empty.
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
};

// Checks the board invariants; on failure writes the reason into `why`
// (when given) and returns false.
bool checkBoardInvariants(const Board& board, char* why = nullptr, int whyLength = 0);

}  // namespace quorvel
