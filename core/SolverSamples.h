#pragma once
// Positions to measure and survey the solver on: the deals GO makes from a
// fresh installation's records, one after another, and positions along a
// game played by random choice from a deal. Deterministic: the same calls
// give the same boards on every machine.
#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "core/DealEngine.h"
#include "core/DealSearch.h"

namespace quorvel {

// GO after GO of one size, as the game deals them from the default records
// at its first start. It resets the program-lifetime sequence values of
// every size, so it is for tools, tests and benchmarks, not beside a game.
class GoDealer {
public:
    explicit GoDealer(int size);
    // The next accepted deal, laid out with movesMade 0; `values` gets the six
    // sequence values it was dealt from (the size's savedPrev record).
    const Board& next(std::int32_t* values = nullptr);

private:
    Board board_{};
    DealEngine deals_{};
    DealSearch search_{};
};

// A game from `start` played by random choice among the player's actions
// (every run move that fits, and a move-up click on a flagged top, which with
// automatic moves on sends up every free block), until the board is empty, no
// action is left or `maxActions` were made. Returns the positions from the
// start to the last one, each as the game's board; `seed` picks the game.
std::vector<Board> randomGame(const Board& start, bool autoOn, std::uint32_t seed, int maxActions);

}  // namespace quorvel
