#pragma once
// A game in progress kept when the player quits, to be taken up again: its
// deal and every position of its history, with the one on the board. As
// text, one header line, one line for the deal and two for each position
// (the board as core/PositionText writes it, then what the model shows
// beside it):
//
//   quorvel-game 1
//   deal=3 layout=4 counter=16 rotation=1 turn=2 shift=0 shuffle=0 present=1 positions=2
//   size=3 moves=0 selected=-1 topSum=4 columns=...
//   offered=0 quick=1 searched=1 playing=1 free=2 hint=1 sweep=0 win=0
//   ...
//
// Reading takes only a whole text as written, of a deal and positions that
// fit together (every board valid and of the deal's size, the present one
// still being played); anything else is no kept game.
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayModel.h"

namespace quorvel {

struct KeptGame {
    std::vector<PlaySnapshot> positions;
    int present = -1;  // the position on the board
};

// The most positions a kept game holds (about 200 bytes each): a longer
// history keeps the steps nearest the present one.
constexpr int kMaxKeptPositions = 4000;

std::string keptGameToText(const std::vector<PlaySnapshot>& positions, int present);
bool keptGameFromText(std::string_view text, KeptGame& out);

}  // namespace quorvel
