#pragma once
// A position as the solver sees it: the blocks of each column and nothing
// else. The next block of a colour to move up is always the largest one of
// that colour still down, so the flags follow from the blocks and are not
// stored. Small and copied freely; the search keeps positions as keys.
#include <cstdint>

#include "core/Board.h"

namespace quorvel {

// A player's action: a run move from -> to, or a move-up click on `from`
// (to == kMoveUpAction). With automatic moves on a move-up click sends up
// every free block, so any flagged top is as good as another.
constexpr std::int8_t kMoveUpAction = -1;
struct SolverAction {
    std::int8_t from = -1;  // -1: no action (nothing to do, or not known)
    std::int8_t to = kMoveUpAction;

    bool none() const { return from < 0; }
    bool isMoveUp() const { return from >= 0 && to == kMoveUpAction; }
    friend bool operator==(const SolverAction&, const SolverAction&) = default;
};

// The position with its columns in a fixed order (the order of the columns
// changes nothing about what can be done), packed: each column's height in
// four bits, then its blocks bottom up in five bits each.
struct PositionKey {
    std::uint64_t word[3];
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

struct SolverPosition {
    std::int8_t gameSize = 0;
    std::int8_t columnCount = 0;
    std::int8_t height[kMaxColumns]{};
    // size * kMaxColours + colour, bottom up.
    std::uint8_t block[kMaxColumns][kMaxRows]{};
    // The largest size of each colour still down (the flagged one), -1: none.
    std::int8_t nextUpSize[kMaxColours]{};

    // The board's columns; the caller checks the board first
    // (checkBoardInvariants), the flags are taken from the blocks.
    static SolverPosition of(const Board& board);
    static SolverPosition ofKey(const PositionKey& key, int gameSize);
    PositionKey key() const;

    static int sizeOf(std::uint8_t b) { return b / kMaxColours; }
    static int colourOf(std::uint8_t b) { return b % kMaxColours; }
    static std::uint8_t blockOf(int size, int colour) {
        return static_cast<std::uint8_t>(size * kMaxColours + colour);
    }

    bool won() const;
    std::uint8_t top(int c) const { return block[c][height[c] - 1]; }
    bool flagged(std::uint8_t b) const { return nextUpSize[colourOf(b)] == sizeOf(b); }
    bool topFlagged(int c) const { return height[c] > 0 && flagged(top(c)); }
    bool anyTopFlagged() const;

    // The blocks a click selects on c: 0 when c is empty or its top is
    // flagged (that click is a move-up).
    int runLength(int c) const;
    // How many of from's run go onto `to`, as the game moves them (the whole
    // run onto an empty column, else the upper part that fits); 0: refused.
    int fittingCount(int from, int to) const;
    void moveRun(int from, int to, int count);

    // Sends c's flagged top up; the flag passes to the next smaller block.
    void moveUp(int c);
    // Every free block up, cascading, as a move-up click with automatic moves
    // on and the hint action do. False when nothing was free.
    bool sendUpFree();
    // The move-ups that can only help, made at once (see the source).
    void sendUpSafe(bool autoOn);

    // Run moves still needed at least (never more than the fewest).
    int lowerBound() const;
};

}  // namespace quorvel
