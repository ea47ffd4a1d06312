// The deal acceptance search. Depth first over levels 0 to 4, with a last
// listing at level 5 that can still find a sixth move. It keeps no copy of
// the board: stepping back lays the deal out again and replays the path.
#include "deals/DealSearch.h"

namespace quorvel {

namespace {

// Levels whose moves are applied; the level after the last is only listed.
constexpr int kLastAppliedLevel = 4;

// Brings the board back to the state after the first `length` moves of the
// path.
void replayPath(DealSearch& search, Board& board, const DealEngine& deals, int length) {
    deals.layOutDeal(board);
    for (int j = 0; j < length; ++j)
        search.applySearchMove(board, search.searchPath[j].from, search.searchPath[j].to);
}

// Tries the listed moves of `level` in order, the board standing after the
// path's first `level` moves; true when a path has been found.
bool searchLevel(DealSearch& search, Board& board, const DealEngine& deals, int level) {
    for (int i = 0; i < search.searchMoveCount[level]; ++i) {
        const SearchMove move = search.searchMoves[level][i];
        search.searchPath[level] = move;
        search.applySearchMove(board, move.from, move.to);
        if (search.searchResult == 1) {
            search.searchPathLength = level + 1;
            return true;
        }
        search.listSearchMoves(board, level + 1);
        if (search.searchResult == 1) return true;
        if (level < kLastAppliedLevel && searchLevel(search, board, deals, level + 1)) return true;
        replayPath(search, board, deals, level);
    }
    return false;
}

}  // namespace

void DealSearch::screenDeal(Board& board, const DealEngine& deals) {
    deepestLevel = 0;
    listSearchMoves(board, 0);
    if (searchResult == 1) return;
    if (searchLevel(*this, board, deals, 0)) return;
    searchResult = 0;
    searchPathLength = deepestLevel + 1;
}

void DealSearch::listSearchMoves(Board& board, int level) {
    if (level > deepestLevel) deepestLevel = level;
    searchMoveCount[level] = 0;
    const int largest = board.dealDepth;

    // The top size of each column and, for a run, the top size a column must
    // show to take it whole. The search ends as soon as a column is empty, so
    // no column is empty here; one would list nothing and take nothing.
    std::int32_t top[kMaxColumns];
    std::int32_t need[kMaxColumns];
    for (int i = 0; i < board.columnCount; ++i) {
        const std::int32_t t = board.columnTop[i];
        top[i] = t < 0 ? -1 : board.cells[i][t].size;
        need[i] = t < 0 || top[i] == largest ? -1 : board.cells[i][t - board.liftExtra[i]].size + 1;
    }

    for (int j = 0; j < board.columnCount; ++j) {
        if (top[j] == largest) {
            // A block of the largest size on the board always carries nextUp.
            searchMoves[level][searchMoveCount[level]++] = SearchMove{j, -1};
            continue;
        }
        if (need[j] < 0) continue;
        for (int i = 0; i < board.columnCount; ++i) {
            if (top[i] != need[j]) continue;
            if (board.liftExtra[j] == board.columnTop[j]) {
                // The run is the whole column: moving it empties the column.
                searchPath[level] = SearchMove{j, i};
                searchPathLength = level + 1;
                searchResult = 1;
                return;
            }
            searchMoves[level][searchMoveCount[level]++] = SearchMove{j, i};
        }
    }
}

void DealSearch::applySearchMove(Board& board, int from, int to) {
    if (to < 0) {
        searchMoveUp(board, from);
        searchMoveUpAllFree(board);
    } else {
        searchMoveRun(board, from, to);
    }
    if (board.emptyColumnsLess1() >= 0) searchResult = 1;
}

void DealSearch::searchMoveUp(Board& board, int column) {
    board.releaseTopBlock(column);
    --board.columnTop[column];
    board.computeLift(column);
}

void DealSearch::searchMoveUpAllFree(Board& board) {
    bool moved;
    do {
        moved = false;
        for (int c = 0; c < board.columnCount; ++c)
            while (board.topIsNextUp(c)) {
                searchMoveUp(board, c);
                moved = true;
            }
    } while (moved);
}

// nextUp flags are not carried: a flag left behind stays on the emptied cell
// of this scratch board until the deal is laid out again.
void DealSearch::searchMoveRun(Board& board, int from, int to) {
    const int k = board.liftExtra[from] + 1;
    ++board.movesMade;
    board.columnTop[from] -= k;
    for (int j = 1; j <= k; ++j) {
        Cell& source = board.cells[from][board.columnTop[from] + j];
        const int row = board.columnTop[to] + j;
        Cell& target = board.cells[to][row];
        target.size = source.size;
        target.colour = source.colour;
        source.size = -1;
        board.blockWhere[target.size][target.colour] = CellPos{to, row};
    }
    board.columnTop[to] += k;
    board.computeLift(from);
    board.computeLift(to);
}

}  // namespace quorvel
