#pragma once
// The deal acceptance search: looks for at most six moves after which a
// column is empty, on the live board, with silent moves. To step back it lays
// the deal out again and replays the path; it keeps no copy of the board.
#include <cstdint>

#include "core/DealEngine.h"
#include "core/Board.h"

namespace quorvel {

struct SearchMove {
    std::int32_t from{};
    std::int32_t to{};  // -1: a move-up of from's top block (and its cascade)
};

// A position the search has already explored to some depth without
// finding a way: reaching it again by other moves cannot succeed either, so
// its moves need not be tried again. The position is the play area's cells,
// one byte each (size, colour and flag, flags on empty cells included, since
// the search's run moves leave them there).
struct ExploredPosition {
    std::uint32_t generation;  // the search that stored it
    std::int32_t depthLeft;    // applied levels explored below it
    std::int32_t reach;        // applied levels below it that were listed
    std::uint8_t cells[kMaxColumns * kMaxRows];
};

struct DealSearch {
    std::uint8_t searchResult{};  // 2 running, 1 found, 0 not found
    std::int32_t searchMoveCount[10]{};
    SearchMove searchMoves[10][25]{};
    SearchMove searchPath[10]{};
    std::int32_t searchPathLength{};
    std::int32_t deepestLevel{};  // the deepest level listed by the last search
    std::int32_t reachLevel{};    // the deepest level listed below the position in hand

    static constexpr int kExploredSlots = 4096;
    ExploredPosition explored[kExploredSlots]{};
    std::uint32_t exploredGeneration{};

    void screenDeal(Board& board, const DealEngine& deals);
    void listSearchMoves(Board& board, int level);
    // One move of a path, made with the board's own moves: a move-up and
    // every block it frees, or a run move. Sets searchResult to 1 when a
    // column is then empty.
    void applySearchMove(Board& board, int from, int to);
    // The whole run of `from` onto `to`, counted in movesMade.
    static void searchMoveRun(Board& board, int from, int to);

    // The position of the board as stored in the explored table.
    static void describePosition(const Board& board, std::uint8_t* cells);
    ExploredPosition& exploredSlot(const std::uint8_t* cells);
    // The stored exploration of a position to at least that depth, or null.
    const ExploredPosition* exploredAlready(const std::uint8_t* cells, int depthLeft);
    void rememberExplored(const std::uint8_t* cells, int depthLeft, int reach);
    void noteListed(int level);
};

}  // namespace quorvel
