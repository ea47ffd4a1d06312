#pragma once
// A board position as one line of text, to keep a game in progress (and
// its history) in a file and take it up again. The line holds what the
// board cannot work out for itself: the size, the blocks of each column
// bottom up with their next-to-move-up flags, the selection, the moves made
// and topSum; blockWhere and the runs are worked out again when it is read.
//
//   size=3 moves=4 selected=-1 topSum=2 columns=20*1000/11*//0102*
//
// Each block is its size digit, its colour digit and '*' when it is the
// next of its colour to move up; '/' separates the columns.
#include <string>
#include <string_view>

#include "core/Board.h"

namespace quorvel {

std::string positionToText(const Board& board);

// The position of the line, when the line is one that positionToText can
// write and the board it describes keeps every invariant; otherwise false,
// with `out` as it was (the line names no position).
bool positionFromText(std::string_view line, Board& out);

}  // namespace quorvel
