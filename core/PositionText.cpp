/*
 * Writes a board as one line of named fields and reads such a line back. Writing walks the columns
 * bottom up. Reading takes the number fields first, since the size decides how many columns and
 * which digits are allowed, then places the blocks one by one on a cleared board. The result
 * reaches the caller only after the invariants hold.
 */
#include "core/PositionText.h"

#include <limits>

#include "core/FieldReader.h"

namespace quorvel {

namespace {

constexpr char kNextUp = '*';
constexpr char kColumnEnd = '/';
constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

char digit(std::int32_t value) { return static_cast<char>('0' + value); }

// A digit below `limit`, or -1.
int digitBelow(char c, int limit) { return c >= '0' && c < '0' + limit ? c - '0' : -1; }

// The blocks of one column, bottom up, onto the board; a block already
// placed, or one past the column's capacity, makes the column unreadable.
bool readColumn(std::string_view blocks, int column, Board& board) {
    const int n = board.gameSize;
    std::size_t at = 0;
    while (at < blocks.size()) {
        // A lone last character is a size digit without its colour.
        if (at + 1 >= blocks.size()) return false;
        const int size = digitBelow(blocks[at], n);
        const int colour = digitBelow(blocks[at + 1], n);
        at += 2;
        const bool flagged = at < blocks.size() && blocks[at] == kNextUp;
        if (flagged) ++at;
        const int row = board.columnTop[column] + 1;
        // Must come before the lookup below: size and colour index blockWhere, and a bad digit is
        // -1. A stray or doubled '*' ends here too, read as a size.
        if (size < 0 || colour < 0 || row >= board.columnCapacity) return false;
        CellPos& where = board.blockWhere[size][colour];
        if (where.column >= 0) return false;
        board.cells[column][row] = Cell{size, colour, static_cast<std::uint8_t>(flagged)};
        where = CellPos{column, row};
        board.columnTop[column] = row;
    }
    return true;
}

bool readColumns(std::string_view columns, Board& board) {
    for (int c = 0; c < board.columnCount; ++c) {
        // The last column takes all that is left, so a surplus '/' reaches readColumn and fails
        // there as a digit; a missing one gives npos.
        const std::size_t end = c + 1 < board.columnCount ? columns.find(kColumnEnd) : columns.size();
        if (end == std::string_view::npos || !readColumn(columns.substr(0, end), c, board)) return false;
        columns.remove_prefix(end == columns.size() ? end : end + 1);
    }
    return true;
}

}  // namespace

std::string positionToText(const Board& board) {
    std::string text = "size=" + std::to_string(board.gameSize) + " moves=" + std::to_string(board.movesMade) +
                       " selected=" + std::to_string(board.selectedColumn) + " topSum=" + std::to_string(board.topSum) +
                       " columns=";
    for (int c = 0; c < board.columnCount; ++c) {
        if (c > 0) text += kColumnEnd;
        for (int r = 0; r <= board.columnTop[c]; ++r) {
            const Cell& cell = board.cells[c][r];
            text += digit(cell.size);
            text += digit(cell.colour);
            if (cell.nextUp) text += kNextUp;
        }
    }
    return text;
}

bool positionFromText(std::string_view line, Board& out) {
    FieldReader reader(line);
    std::int32_t size = 0;
    std::int32_t moves = 0;
    std::int32_t selected = 0;
    std::int32_t topSum = 0;
    std::string_view columns;
    reader.field("size", 3, kMaxSizes, size);
    reader.field("moves", 0, kMost, moves);
    reader.field("selected", -1, kMaxColumns - 1, selected);
    reader.field("topSum", -kMaxColumns, kMaxSizes * kMaxColours, topSum);
    reader.field("columns", columns);
    // The one check for all five reads above, whose results are not looked at singly.
    if (!reader.done()) return false;

    Board board{};
    // readColumns relies on both calls: the size sets the limits, and clearing leaves columns
    // empty and blocks unplaced.
    board.setGameSize(size);
    board.clear();
    if (!readColumns(columns, board)) return false;
    // topSum is kept as it was last worked out, which need not be the sum
    // of the tops now; but it is one of the sums the size can have.
    const int blocks = size * size;
    // A column's top is its block count less one. Size 3 with four columns thus allows -4 (no
    // blocks) to 9 - 4 = 5 (all nine).
    if (topSum < -board.columnCount || topSum > blocks - board.columnCount) return false;
    board.movesMade = moves;
    board.selectedColumn = selected;
    board.topSum = topSum;
    board.computeAllLifts();
    if (!checkBoardInvariants(board)) return false;
    out = board;
    return true;
}

}  // namespace quorvel
