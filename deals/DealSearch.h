#pragma once
// The deal acceptance search: looks for at most six moves after which a
// column is empty, on the live board, with silent moves. To step back it lays
// the deal out again and replays the path; it keeps no copy of the board.
#include <cstdint>

#include "deals/DealEngine.h"
#include "game/Board.h"

namespace quorvel {

struct SearchMove {
    std::int32_t from{};
    std::int32_t to{};  // -1: a move-up of from's top block (and its cascade)
};

struct DealSearch {
    std::uint8_t searchResult{};  // 2 running, 1 found, 0 not found
    std::int32_t searchMoveCount[10]{};
    SearchMove searchMoves[10][25]{};
    SearchMove searchPath[10]{};
    std::int32_t searchPathLength{};
    std::int32_t deepestLevel{};  // the deepest level listed by the last search

    void screenDeal(Board& board, const DealEngine& deals);
    void listSearchMoves(Board& board, int level);
    void applySearchMove(Board& board, int from, int to);
    static void searchMoveUp(Board& board, int column);
    static void searchMoveUpAllFree(Board& board);
    static void searchMoveRun(Board& board, int from, int to);
};

}  // namespace quorvel
