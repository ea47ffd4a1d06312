// The deal acceptance search. Depth first over levels 0 to 4, with a last
// listing at level 5 that can still find a sixth move. Each level keeps a
// copy of the board it starts from (about a kilobyte) and steps back by
// copying it: laying the deal out again and replaying the path cost a third
// of the hardest searches.
#include "core/DealSearch.h"

#include <cstring>

namespace quorvel {

namespace {

// Levels whose moves are applied; the level after the last is only listed.
constexpr int kLastAppliedLevel = 4;

// Brings the board back to `start`, the state after the path's first
// moves, of which `runMoves` moved runs. The trial moves stay counted in
// movesMade, as they always were: the count goes on from where it is.
void stepBack(Board& board, const Board& start, int runMoves) {
    const std::int32_t moves = board.movesMade;
    board = start;
    board.movesMade = moves + runMoves;
}

// The position a run move leads to, worked out without making it: the run's
// sizes and colours move, the flags stay where they are.
void positionAfterRun(const Board& board, const std::uint8_t* before, const SearchMove& move,
                      std::uint8_t* after) {
    std::memcpy(after, before, kMaxColumns * kMaxRows);
    const int k = board.liftExtra[move.from] + 1;
    const int fromRow = board.columnTop[move.from] - k + 1;
    const int toRow = board.columnTop[move.to] + 1;
    for (int j = 0; j < k; ++j) {
        std::uint8_t& source = after[move.from * kMaxRows + fromRow + j];
        std::uint8_t& target = after[move.to * kMaxRows + toRow + j];
        target = std::uint8_t((source & ~1u) | (target & 1u));
        source = std::uint8_t(source & 1u);
    }
}

// After a run move at the last applied level only the listing of the level
// after it is left, and all it can do is find a column whose whole run fits
// on another column's top. That is worked out here on the two columns the
// move changes, without making the move (and so without laying the deal out
// again afterwards). Returns the sixth move when there is one, in the order
// the listing would find it.
bool lastRunFindsSixth(const Board& board, const SearchMove& move, SearchMove& sixth) {
    const int columns = board.columnCount;
    const int k = board.liftExtra[move.from] + 1;
    const int fromTop = board.columnTop[move.from];
    const int toTop = board.columnTop[move.to];
    // The cell (size, flag) at a row of a column once the run has moved; the
    // run's blocks take the flags already on the cells they land on.
    auto sizeAt = [&](int c, int r) {
        if (c == move.to && r > toTop) return board.cells[move.from][fromTop - k + (r - toTop)].size;
        return board.cells[c][r].size;
    };
    auto flagAt = [&](int c, int r) { return board.cells[c][r].nextUp != 0; };
    std::int32_t top[kMaxColumns], height[kMaxColumns], lift[kMaxColumns], need[kMaxColumns];
    for (int c = 0; c < columns; ++c) {
        height[c] = board.columnTop[c] + (c == move.to ? k : 0) - (c == move.from ? k : 0);
        top[c] = sizeAt(c, height[c]);
        if (c != move.from && c != move.to) {
            lift[c] = board.liftExtra[c];
        } else {
            // A run as computeLift makes it.
            lift[c] = 0;
            for (int r = height[c];; --r) {
                if (flagAt(c, r)) {
                    if (lift[c] > 0) --lift[c];
                    break;
                }
                if (r == 0 || sizeAt(c, r) + 1 != sizeAt(c, r - 1)) break;
                ++lift[c];
            }
        }
        need[c] = top[c] == board.dealDepth ? -1 : sizeAt(c, height[c] - lift[c]) + 1;
    }
    for (int j = 0; j < columns; ++j) {
        if (need[j] < 0) continue;
        for (int i = 0; i < columns; ++i) {
            if (top[i] != need[j] || lift[j] != height[j]) continue;
            sixth = SearchMove{j, i};
            return true;
        }
    }
    return false;
}

// Tries the listed moves of `level` in order, the board standing after the
// path's first `level` moves (`runMoves` of them runs); true when a path has
// been found.
bool searchLevel(DealSearch& search, Board& board, int level, int runMoves) {
    const Board start = board;
    // Below the last applied level only a listing is left: cheaper to make
    // than to look up.
    const int depthLeft = kLastAppliedLevel - level;
    std::uint8_t here[kMaxColumns * kMaxRows];
    if (depthLeft > 0) DealSearch::describePosition(board, here);
    // A skipped position still counts as listed as deep as exploring it
    // would have listed, so a failed search reports the same deepest level.
    auto skip = [&](const ExploredPosition& known) {
        search.noteListed(level + 1 + (known.reach < depthLeft ? known.reach : depthLeft));
    };
    for (int i = 0; i < search.searchMoveCount[level]; ++i) {
        const SearchMove move = search.searchMoves[level][i];
        search.searchPath[level] = move;
        std::uint8_t position[kMaxColumns * kMaxRows];
        // A listed run move never empties its column (the listing would have
        // ended the search), so a position already explored is skipped
        // before the move is made and nothing needs laying out again.
        if (depthLeft > 0 && move.to >= 0) {
            positionAfterRun(board, here, move, position);
            if (const ExploredPosition* known = search.exploredAlready(position, depthLeft)) {
                skip(*known);
                continue;
            }
        }
        if (depthLeft == 0 && move.to >= 0) {
            search.noteListed(level + 1);
            SearchMove sixth;
            if (!lastRunFindsSixth(board, move, sixth)) continue;
            // Found: the board is left as the listing would leave it.
            search.applySearchMove(board, move.from, move.to);
            search.searchPath[level + 1] = sixth;
            search.searchPathLength = level + 2;
            search.searchResult = 1;
            return true;
        }
        search.applySearchMove(board, move.from, move.to);
        if (search.searchResult == 1) {
            search.searchPathLength = level + 1;
            return true;
        }
        if (depthLeft > 0 && move.to < 0) {
            DealSearch::describePosition(board, position);
            if (const ExploredPosition* known = search.exploredAlready(position, depthLeft)) {
                skip(*known);
                stepBack(board, start, runMoves);
                continue;
            }
        }
        const std::int32_t reachAbove = search.reachLevel;
        search.reachLevel = 0;
        search.listSearchMoves(board, level + 1);
        if (search.searchResult == 1) return true;
        if (level < kLastAppliedLevel && searchLevel(search, board, level + 1, runMoves + (move.to >= 0 ? 1 : 0)))
            return true;
        if (depthLeft > 0) search.rememberExplored(position, depthLeft, search.reachLevel - (level + 1));
        if (search.reachLevel < reachAbove) search.reachLevel = reachAbove;
        stepBack(board, start, runMoves);
    }
    return false;
}

}  // namespace

void DealSearch::screenDeal(Board& board, const DealEngine& /*deals*/) {
    deepestLevel = 0;
    reachLevel = 0;
    // A new generation forgets every position of earlier searches at once.
    if (++exploredGeneration == 0) {
        for (ExploredPosition& p : explored) p.generation = 0;
        exploredGeneration = 1;
    }
    listSearchMoves(board, 0);
    if (searchResult == 1) return;
    if (searchLevel(*this, board, 0, 0)) return;
    searchResult = 0;
    searchPathLength = deepestLevel + 1;
}

void DealSearch::listSearchMoves(Board& board, int level) {
    noteListed(level);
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
        board.moveUp(from);
        board.moveUpAllFree();
    } else {
        searchMoveRun(board, from, to);
    }
    if (board.emptyColumnsLess1() >= 0) searchResult = 1;
}

void DealSearch::searchMoveRun(Board& board, int from, int to) {
    ++board.movesMade;
    board.moveRun(from, to, board.liftExtra[from] + 1);
}

}  // namespace quorvel

namespace quorvel {

void DealSearch::describePosition(const Board& board, std::uint8_t* cells) {
    int i = 0;
    for (int c = 0; c < kMaxColumns; ++c) {
        for (int r = 0; r < kMaxRows; ++r, ++i) {
            if (c >= board.columnCount || r >= board.columnCapacity) {
                cells[i] = 0;
                continue;
            }
            const Cell& cell = board.cells[c][r];
            const std::uint8_t block = cell.size < 0 ? 0 : std::uint8_t(1 + cell.size * kMaxColours + cell.colour);
            cells[i] = std::uint8_t(block << 1 | (cell.nextUp ? 1 : 0));
        }
    }
}

ExploredPosition& DealSearch::exploredSlot(const std::uint8_t* cells) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (int i = 0; i < kMaxColumns * kMaxRows; ++i) hash = (hash ^ cells[i]) * 1099511628211ull;
    return explored[hash % kExploredSlots];
}

const ExploredPosition* DealSearch::exploredAlready(const std::uint8_t* cells, int depthLeft) {
    const ExploredPosition& slot = exploredSlot(cells);
    const bool known = slot.generation == exploredGeneration && slot.depthLeft >= depthLeft &&
                       std::memcmp(slot.cells, cells, sizeof slot.cells) == 0;
    return known ? &slot : nullptr;
}

void DealSearch::rememberExplored(const std::uint8_t* cells, int depthLeft, int reach) {
    ExploredPosition& slot = exploredSlot(cells);
    slot.generation = exploredGeneration;
    slot.depthLeft = depthLeft;
    slot.reach = reach;
    std::memcpy(slot.cells, cells, sizeof slot.cells);
}

void DealSearch::noteListed(int level) {
    if (level > deepestLevel) deepestLevel = level;
    if (level > reachLevel) reachLevel = level;
}

}  // namespace quorvel
