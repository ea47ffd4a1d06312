#include "core/SolverPosition.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace quorvel {

namespace {

constexpr int kHeightBits = 4;
constexpr int kBlockBits = 5;

// A column packed into one word: height above, blocks bottom up below. The
// key orders the columns by this word.
std::uint64_t columnWord(const SolverPosition& p, int c) {
    std::uint64_t word = std::uint64_t(p.height[c]) << (kMaxRows * kBlockBits);
    for (int r = 0; r < p.height[c]; ++r) word |= std::uint64_t(p.block[c][r]) << (r * kBlockBits);
    return word;
}

// The blocks of b's colour smaller than b, by block number.
constexpr std::uint32_t smallerOfColour(std::uint8_t b) {
    std::uint32_t mask = 0;
    for (int size = 0; size < b / kMaxColours; ++size) mask |= 1u << (size * kMaxColours + b % kMaxColours);
    return mask;
}

struct BitWriter {
    PositionKey key{};
    int at = 0;
    void put(std::uint64_t value, int bits) {
        const int w = at / 64, shift = at % 64;
        key.word[w] |= value << shift;
        if (shift + bits > 64) key.word[w + 1] |= value >> (64 - shift);
        at += bits;
    }
};

struct BitReader {
    const PositionKey& key;
    int at = 0;
    std::uint64_t get(int bits) {
        const int w = at / 64, shift = at % 64;
        std::uint64_t value = key.word[w] >> shift;
        if (shift + bits > 64) value |= key.word[w + 1] << (64 - shift);
        at += bits;
        return value & ((std::uint64_t(1) << bits) - 1);
    }
};

}  // namespace

SolverPosition SolverPosition::of(const Board& board) {
    SolverPosition p;
    p.gameSize = static_cast<std::int8_t>(board.gameSize);
    p.columnCount = static_cast<std::int8_t>(board.columnCount);
    for (int k = 0; k < kMaxColours; ++k) p.nextUpSize[k] = -1;
    for (int c = 0; c < board.columnCount; ++c) {
        p.height[c] = static_cast<std::int8_t>(board.columnTop[c] + 1);
        for (int r = 0; r <= board.columnTop[c]; ++r) {
            const Cell& cell = board.cells[c][r];
            p.block[c][r] = blockOf(cell.size, cell.colour);
            p.nextUpSize[cell.colour] = std::max<std::int8_t>(p.nextUpSize[cell.colour], std::int8_t(cell.size));
        }
    }
    return p;
}

PositionKey SolverPosition::key() const {
    std::uint64_t words[kMaxColumns];
    for (int c = 0; c < columnCount; ++c) words[c] = columnWord(*this, c);
    // Insertion sort: at most six columns.
    for (int i = 1; i < columnCount; ++i)
        for (int j = i; j > 0 && words[j - 1] > words[j]; --j) std::swap(words[j - 1], words[j]);
    BitWriter out;
    for (int c = 0; c < columnCount; ++c) {
        const int h = int(words[c] >> (kMaxRows * kBlockBits));
        out.put(std::uint64_t(h), kHeightBits);
        for (int r = 0; r < h; ++r) out.put((words[c] >> (r * kBlockBits)) & 31, kBlockBits);
    }
    return out.key;
}

SolverPosition SolverPosition::ofKey(const PositionKey& key, int gameSize) {
    SolverPosition p;
    p.gameSize = static_cast<std::int8_t>(gameSize);
    p.columnCount = static_cast<std::int8_t>(gameSize + 1);
    for (int k = 0; k < kMaxColours; ++k) p.nextUpSize[k] = -1;
    BitReader in{key};
    for (int c = 0; c < p.columnCount; ++c) {
        p.height[c] = static_cast<std::int8_t>(in.get(kHeightBits));
        for (int r = 0; r < p.height[c]; ++r) {
            const auto b = static_cast<std::uint8_t>(in.get(kBlockBits));
            p.block[c][r] = b;
            p.nextUpSize[colourOf(b)] = std::max<std::int8_t>(p.nextUpSize[colourOf(b)], std::int8_t(sizeOf(b)));
        }
    }
    return p;
}

bool SolverPosition::won() const {
    for (int c = 0; c < columnCount; ++c)
        if (height[c] > 0) return false;
    return true;
}

bool SolverPosition::anyTopFlagged() const {
    for (int c = 0; c < columnCount; ++c)
        if (topFlagged(c)) return true;
    return false;
}

// As the board's run: consecutive sizes, smallest on top, ending above the
// first block that breaks the sequence or is flagged.
int SolverPosition::runLength(int c) const {
    if (height[c] == 0 || topFlagged(c)) return 0;
    int length = 1;
    for (int r = height[c] - 1; r > 0; --r) {
        const std::uint8_t under = block[c][r - 1];
        if (sizeOf(block[c][r]) + 1 != sizeOf(under) || flagged(under)) break;
        ++length;
    }
    return length;
}

int SolverPosition::fittingCount(int from, int to) const {
    if (from == to) return 0;
    const int run = runLength(from);
    if (run == 0 || height[to] == 0) return run;
    const int below = sizeOf(top(to)) - sizeOf(top(from)) - 1;
    return below >= 0 && below < run ? below + 1 : 0;
}

void SolverPosition::moveRun(int from, int to, int count) {
    const int start = height[from] - count;
    for (int j = 0; j < count; ++j) block[to][height[to] + j] = block[from][start + j];
    height[to] = static_cast<std::int8_t>(height[to] + count);
    height[from] = static_cast<std::int8_t>(start);
}

void SolverPosition::moveUp(int c) {
    const std::uint8_t b = top(c);
    --height[c];
    // Blocks go up largest first, so the next smaller one is still down.
    nextUpSize[colourOf(b)] = static_cast<std::int8_t>(sizeOf(b) - 1);
}

bool SolverPosition::sendUpFree() {
    bool any = false, moved;
    do {
        moved = false;
        for (int c = 0; c < columnCount; ++c)
            while (topFlagged(c)) {
                moveUp(c);
                moved = any = true;
            }
    } while (moved);
    return any;
}

// A flagged top of size 0 is dead weight: it cannot move, nothing fits on it,
// and its going up passes no flag on. So every way on from the position is
// also a way on from the position without it, at the same count, and
// sending it up at once loses nothing. With automatic moves off it can go up
// alone; with them on only with everything else that is free, so there the
// whole cascade is made at once only when it sends up such blocks alone.
// (A larger block going up flags the next one of its colour, which then can
// no longer move with its run: that can lose a way, so it stays a choice.)
void SolverPosition::sendUpSafe(bool autoOn) {
    if (autoOn) {
        SolverPosition after = *this;
        bool moved, any = false;
        do {
            moved = false;
            for (int c = 0; c < columnCount; ++c)
                while (after.topFlagged(c)) {
                    if (sizeOf(after.top(c)) != 0) return;
                    after.moveUp(c);
                    moved = any = true;
                }
        } while (moved);
        if (any) *this = after;
        return;
    }
    for (int c = 0; c < columnCount; ++c)
        while (topFlagged(c) && sizeOf(top(c)) == 0) moveUp(c);
}

// Why blocks must move. A block that never moves again goes up from where
// it is, so every block under it stays until then, and every larger block
// of its colour goes up before it. A block lying above a larger block of its
// colour therefore has to move first. So has one of two blocks a and b in
// two columns when a lies above a larger block of b's colour and b above a
// larger block of a's colour: were neither to move, each would wait for the
// other.
//
// How many moves that takes at least. Blocks that lie in one stack of
// consecutive sizes might move together, but one move never takes blocks of
// two such stacks: until each has moved, a break of the sizes lies between
// them. A flagged block parts a stack too: it never moves, so the blocks
// under it stay until it has gone up, after every block over it has left.
// So the first moves of two stacks are two moves: every stack that must
// move costs one, and so does every pair (a, b) whose stacks are not counted
// yet.
int SolverPosition::lowerBound() const {
    // upAfter[b]: the blocks that, while b stays where it is, can go up only
    // after b (by block number): those smaller than a block of their colour
    // lying under b.
    std::uint32_t upAfter[kMaxSizes * kMaxColours];
    std::int8_t stackOf[kMaxSizes * kMaxColours];
    std::int8_t columnOf[kMaxSizes * kMaxColours];
    std::uint32_t onBoard = 0;
    bool counted[kMaxSizes * kMaxColours] = {};
    int stacks = -1, moves = 0;
    for (int c = 0; c < columnCount; ++c) {
        std::uint32_t under = 0;
        for (int r = 0; r < height[c]; ++r) {
            const std::uint8_t b = block[c][r];
            if (r == 0 || sizeOf(b) + 1 != sizeOf(block[c][r - 1]) || flagged(block[c][r - 1])) ++stacks;
            upAfter[b] = under;
            stackOf[b] = std::int8_t(stacks);
            columnOf[b] = std::int8_t(c);
            onBoard |= 1u << b;
            if (!counted[stacks] && (under >> b & 1)) {
                ++moves;
                counted[stacks] = true;
            }
            under |= smallerOfColour(b);
        }
    }
    for (std::uint32_t left = onBoard; left != 0; left &= left - 1) {
        const int a = std::countr_zero(left);
        for (std::uint32_t others = upAfter[a] & onBoard; others != 0 && !counted[stackOf[a]]; others &= others - 1) {
            const int b = std::countr_zero(others);
            if (columnOf[b] == columnOf[a] || counted[stackOf[b]] || !(upAfter[b] >> a & 1)) continue;
            ++moves;
            counted[stackOf[a]] = counted[stackOf[b]] = true;
        }
    }
    return moves;
}

}  // namespace quorvel
