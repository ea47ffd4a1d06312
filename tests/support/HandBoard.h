#pragma once
// A board laid out by hand, for the core, game and screen tests alike.
#include <vector>

#include "core/Board.h"

namespace quorvel::test {

// One block as (size, colour).
struct Block {
    int size;
    int colour;
};

// Columns bottom up, on an emptied board. Blocks not placed count as moved
// up; each colour's largest block left is flagged next to move up. The runs,
// topSum and movesMade are as a fresh deal leaves them.
inline void layOutByHand(Board& board, const std::vector<std::vector<Block>>& columns) {
    board.clear();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        for (const Block& block : columns[static_cast<std::size_t>(c)]) {
            const int r = ++board.columnTop[c];
            board.cells[c][r] = Cell{block.size, block.colour, 0};
            board.blockWhere[block.size][block.colour] = CellPos{c, r};
        }
    for (int k = 0; k < board.gameSize; ++k)
        for (int s = board.gameSize - 1; s >= 0; --s) {
            const CellPos where = board.blockWhere[s][k];
            if (where.column < 0) continue;
            board.cells[where.column][where.row].nextUp = 1;
            break;
        }
    board.computeAllLifts();
    board.topSum = board.sumTops();
    board.movesMade = 0;
}

}  // namespace quorvel::test
