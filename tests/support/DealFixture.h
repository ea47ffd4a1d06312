#pragma once
// Shared helpers of the core tests: a zeroed board with its deal engine and
// search, deals made from six values, boards written out as text, and the
// screening loop that GO runs, without the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/DealEngine.h"
#include "core/DealScreening.h"
#include "core/DealSearch.h"
#include "core/DealTables.h"
#include "core/Board.h"
#include "support/HandBoard.h"

namespace quorvel::test {

// The six sequence values in record order.
struct DealState {
    std::int32_t layout, counter, rotation, turn, shift, shuffle;
};

inline DealState stateOf(const std::int32_t* record) {
    return {record[0], record[1], record[2], record[3], record[4], record[5]};
}

inline ::testing::AssertionResult boardOk(const Board& board) {
    char why[200];
    if (checkBoardInvariants(board, why, sizeof why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

// The columns in play, bottom up, each block as (size, colour), a flagged
// block marked with '*': "(2, 2) (0, 1) (1, 2) | (0, 2) (2, 0) | ...".
inline std::string columnsText(const Board& board) {
    std::string text;
    for (int c = 0; c < board.columnCount; ++c) {
        if (c > 0) text += " |";
        for (int r = 0; r <= board.columnTop[c]; ++r) {
            const Cell& cell = board.cells[c][r];
            text += " (" + std::to_string(cell.size) + ", " + std::to_string(cell.colour) + ")";
            if (cell.nextUp) text += "*";
        }
    }
    return text.empty() ? text : text.substr(1);
}

// The board, the deal engine and the search of one game, zeroed as the game
// object starts.
struct Game {
    Board board{};
    DealEngine deals{};
    DealSearch search{};

    explicit Game(int size) { setSize(size); }

    int size() const { return board.gameSize; }

    // As a size button does it: counts, reset, set-up.
    void setSize(int n) {
        board.setGameSize(n);
        deals.initDealTables(board);
        deals.setUpSize(board);
    }

    void load(const DealState& s) {
        const std::int32_t record[kRecordLength] = {s.layout, s.counter, s.rotation, s.turn, s.shift, s.shuffle};
        deals.loadRecord(size(), record);
    }

    DealState state() const {
        std::int32_t record[kRecordLength];
        deals.workingState(size(), record);
        return stateOf(record);
    }

    // makeLayout and buildDeal for the working state.
    void deal() {
        deals.initDealTables(board);
        ASSERT_TRUE(deals.makeLayout(board));
        deals.buildDeal(board);
    }
    void deal(const DealState& s) {
        load(s);
        deal();
    }

    // A board laid out by hand, columns bottom up (layOutByHand), with the
    // deal's scratch values reset as a size change leaves them.
    void place(const std::vector<std::vector<Block>>& columns) {
        deals.initDealTables(board);
        layOutByHand(board, columns);
    }

    // One attempt of GO's screening on the working state (the board's own
    // screening step). The board is left laid out with the full deal unless
    // the deal was too easy.
    struct Attempt {
        bool accepted;
        bool searched;
        int topSumAfterFree;
    };
    Attempt screenAttempt() {
        deals.initDealTables(board);
        if (!deals.makeLayout(board)) {
            ADD_FAILURE() << "makeLayout failed";
            return Attempt{false, false, 0};
        }
        const DealVerdict verdict = screenNewDeal(board, deals, search);
        return Attempt{isAccepted(verdict), verdict == DealVerdict::kSearched || verdict == DealVerdict::kBlocked,
                       board.topSum};
    }

    // GO without the window: attempts until one is accepted, then the
    // records and the steps for the next deal. Returns the attempts made
    // (0 when none was accepted within `maxAttempts`).
    int go(int maxAttempts, Attempt* accepted = nullptr) {
        const int n = size();
        for (int attempts = 1; attempts <= maxAttempts; ++attempts) {
            const Attempt attempt = screenAttempt();
            if (!attempt.accepted) {
                deals.stepSizeRotation(board);
                continue;
            }
            if (accepted != nullptr) *accepted = attempt;
            deals.storePrevRecord(n);
            deals.stepForNextDeal(board);
            deals.storeCurrRecord(n);
            return attempts;
        }
        return 0;
    }
};

// Every state in range of a size, sampled: every layout row, with counters,
// rotations, colour turns, shifts and shuffles spread over their ranges.
inline std::vector<DealState> sampleStates(int size, int perLayout) {
    Game g(size);
    const DealEngine& d = g.deals;
    std::vector<DealState> states;
    const int layouts = layoutTableRows(size);
    for (int layout = 0; layout < layouts; ++layout)
        for (int i = 0; i < perLayout; ++i) {
            const std::int32_t mix = layout * 7919 + i * 104729;
            const std::uint32_t spread = static_cast<std::uint32_t>(mix) * 2654435761u;
            const auto counter = static_cast<std::int32_t>(spread % static_cast<std::uint32_t>(d.dealCount)) + 1;
            states.push_back(DealState{layout, counter,
                                       mix % size, (mix / 3) % (d.colourTurnMax + 1), (mix / 5) % (size + 1),
                                       (mix / 7) % (d.kindShuffleMax + 1)});
        }
    return states;
}

}  // namespace quorvel::test
