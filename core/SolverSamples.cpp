/*
 * Deals boards one after another from a size's default records and plays random games from a given
 * board. The dealer goes on from the state its last deal left, so the number of earlier calls
 * decides which deal comes next. A game works on a copy of its start: it lists the open actions,
 * lets a seeded generator pick one, and keeps a copy of the board after each.
 */
#include "core/SolverSamples.h"

#include <algorithm>

#include "core/DealScreening.h"

namespace quorvel {

GoDealer::GoDealer(int size) {
    resetSequenceResume();
    board_.setGameSize(size);
    deals_.initDealTables(board_);
    SizeSequence& seq = deals_.sequence(size);
    std::copy_n(defaultCurrRecord(size), kRecordLength, seq.savedCurr);
    std::copy_n(defaultPrevRecord(size), kRecordLength, seq.savedPrev);
    deals_.setUpSize(board_);
    deals_.loadCurrRecord(size);
}

const Board& GoDealer::next(std::int32_t* values) {
    const int n = board_.gameSize;
    for (;;) {
        deals_.initDealTables(board_);
        deals_.makeLayout(board_);
        if (isAccepted(screenNewDeal(board_, deals_, search_))) break;
        deals_.stepSizeRotation(board_);
    }
    // Stored before the copy below, which hands out savedPrev, and before stepForNextDeal goes on
    // to the next deal. The board returned is the dealer's own, so the next call overwrites it.
    deals_.storePrevRecord(n);
    board_.movesMade = 0;  // the search counted its trial moves here
    board_.topSum = board_.sumTops();
    if (values != nullptr) std::copy_n(deals_.sequence(n).savedPrev, kRecordLength, values);
    deals_.stepForNextDeal(board_);
    deals_.storeCurrRecord(n);
    return board_;
}

namespace {

// A small generator of its own, so that the games are the same with every
// standard library.
struct Random {
    std::uint32_t state;
    // Xorshift, where a state of 0 would stay 0. From state 1 the steps give 8193, 8193 and
    // 270369, so below(5) returns 4. n must not be 0; the game stops on an empty list first.
    std::uint32_t below(std::uint32_t n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % n;
    }
};

struct Action {
    int from, to;  // to -1: a move-up click
};

std::vector<Action> actionsOf(const Board& b) {
    std::vector<Action> actions;
    for (int from = 0; from < b.columnCount; ++from) {
        if (b.columnTop[from] < 0) continue;
        if (b.topIsNextUp(from)) {
            actions.push_back({from, -1});
            continue;
        }
        for (int to = 0; to < b.columnCount; ++to)
            if (to != from && b.fittingRunLength(from, to) > 0) actions.push_back({from, to});
    }
    return actions;
}

}  // namespace

std::vector<Board> randomGame(const Board& start, bool autoOn, std::uint32_t seed, int maxActions) {
    std::vector<Board> positions{start};
    Random random{seed * 2654435761u + 1};
    Board b = start;
    b.selectedColumn = -1;
    for (int i = 0; i < maxActions; ++i) {
        const std::vector<Action> actions = actionsOf(b);
        if (actions.empty()) break;
        const Action a = actions[random.below(std::uint32_t(actions.size()))];
        if (a.to < 0) {
            if (autoOn)
                b.moveUpAllFree();
            else
                b.moveUp(a.from);
        } else {
            // The action was listed only with a fitting length above 0, so the move takes at least
            // one block.
            b.moveRun(a.from, a.to, b.fittingRunLength(a.from, a.to));
            ++b.movesMade;
        }
        b.topSum = b.sumTops();
        positions.push_back(b);
    }
    return positions;
}

}  // namespace quorvel
