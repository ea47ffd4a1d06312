// The solver against a plain breadth-first search over the game's own board
// moves, which knows nothing of the solver's bound, keys or shortcuts.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Solver.h"
#include "core/SolverSamples.h"
#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

// The play area as text: sizes and colours of every column, bottom up (the
// flags follow from the blocks).
std::string positionText(const Board& b) {
    std::string text;
    for (int c = 0; c < b.columnCount; ++c) {
        for (int r = 0; r <= b.columnTop[c]; ++r) {
            text += char('0' + b.cells[c][r].size);
            text += char('a' + b.cells[c][r].colour);
        }
        text += '|';
    }
    return text;
}

bool empty(const Board& b) {
    for (int c = 0; c < b.columnCount; ++c)
        if (b.columnTop[c] >= 0) return false;
    return true;
}

// Every action the player has, made with the board's moves: a move-up click
// on a flagged top (every free block with automatic moves on, that block
// alone with them off), the hint action (every free block), and every run
// move that fits, counted one move.
struct Successor {
    Board board;
    int cost;
};

std::vector<Successor> successors(const Board& b, bool autoOn) {
    std::vector<Successor> out;
    bool anyFlagged = false;
    for (int c = 0; c < b.columnCount; ++c) {
        if (!b.topIsNextUp(c)) continue;
        anyFlagged = true;
        Board next = b;
        if (autoOn)
            next.moveUpAllFree();
        else
            next.moveUp(c);
        out.push_back({next, 0});
    }
    if (anyFlagged) {
        Board next = b;
        next.moveUpAllFree();
        out.push_back({next, 0});
    }
    for (int from = 0; from < b.columnCount; ++from) {
        if (b.columnTop[from] < 0 || b.topIsNextUp(from)) continue;
        for (int to = 0; to < b.columnCount; ++to) {
            const int count = to == from ? 0 : b.fittingRunLength(from, to);
            if (count == 0) continue;
            Board next = b;
            next.moveRun(from, to, count);
            out.push_back({next, 1});
        }
    }
    return out;
}

// The fewest moves from the position, -1 when it cannot be won: moves cost
// one, move-ups nothing, so a double-ended queue keeps the order.
int bruteForceFewest(const Board& start, bool autoOn) {
    constexpr std::size_t kMostPositions = 3'000'000;
    std::unordered_map<std::string, int> best{{positionText(start), 0}};
    std::deque<std::pair<Board, int>> queue{{start, 0}};
    while (!queue.empty()) {
        const auto [b, moves] = queue.front();
        queue.pop_front();
        if (best[positionText(b)] < moves) continue;
        if (empty(b)) return moves;
        for (const Successor& s : successors(b, autoOn)) {
            const int m = moves + s.cost;
            auto [it, isNew] = best.try_emplace(positionText(s.board), m);
            if (!isNew && it->second <= m) continue;
            it->second = m;
            if (s.cost == 0)
                queue.emplace_front(s.board, m);
            else
                queue.emplace_back(s.board, m);
        }
        if (best.size() > kMostPositions) {
            ADD_FAILURE() << "the brute-force search ran out of room";
            return -2;
        }
    }
    return -1;
}

Board afterAction(const Board& b, SolverAction a, bool autoOn) {
    Board next = b;
    if (a.isMoveUp()) {
        if (autoOn)
            next.moveUpAllFree();
        else
            next.moveUp(a.from);
    } else {
        next.moveRun(a.from, a.to, next.fittingRunLength(a.from, a.to));
    }
    return next;
}

// The solver's whole answer for one position, checked against the search.
void expectSameAnswer(Solver& solver, const Board& b, bool autoOn, int& lost) {
    SCOPED_TRACE(columnsText(b) + (autoOn ? "  (automatic moves on)" : "  (automatic moves off)"));
    const int fewest = bruteForceFewest(b, autoOn);
    const SolverAnswer a = solver.solve(b, autoOn);
    ASSERT_FALSE(a.outOfRoom);
    if (fewest < 0) {
        ++lost;
        EXPECT_EQ(a.verdict, SolverVerdict::kLost);
        EXPECT_EQ(a.fewestMoves, -1);
        EXPECT_TRUE(a.firstAction.none());
        return;
    }
    ASSERT_EQ(a.verdict, SolverVerdict::kWinnable);
    ASSERT_EQ(a.fewestMoves, fewest);
    if (fewest == 0 && empty(b)) {
        EXPECT_TRUE(a.firstAction.none());
        return;
    }
    // The first action is the player's own and brings the goal one move
    // nearer, or, a move-up, keeps it as near.
    const SolverAction first = a.firstAction;
    ASSERT_FALSE(first.none());
    ASSERT_LT(first.from, b.columnCount);
    if (first.isMoveUp()) {
        ASSERT_TRUE(b.topIsNextUp(first.from));
    } else {
        ASSERT_FALSE(b.topIsNextUp(first.from));
        ASSERT_GT(b.fittingRunLength(first.from, first.to), 0);
    }
    EXPECT_EQ(bruteForceFewest(afterAction(b, first, autoOn), autoOn), fewest - (first.isMoveUp() ? 0 : 1));
}

struct SampleCase {
    const char* name;
    int size;
    int games;
    int maxBlocksLeft;  // positions with at most this many blocks (the end of a game)
    bool meetsLost;     // some of the positions are lost
};

class SolverSampleTest : public ::testing::TestWithParam<SampleCase> {};

int blocksLeft(const Board& b) { return b.sumTops() + b.columnCount; }

// From each game the start, the middle and the end of a random game; with a
// block limit, the first position of the game at or under it instead.
std::vector<Board> samplePositions(const SampleCase& c, bool autoOn) {
    std::vector<Board> positions;
    GoDealer dealer(c.size);
    for (int g = 0; g < c.games; ++g) {
        const std::vector<Board> game = randomGame(dealer.next(), autoOn, std::uint32_t(g), 120);
        if (c.maxBlocksLeft < c.size * c.size) {
            for (const Board& b : game)
                if (blocksLeft(b) <= c.maxBlocksLeft) {
                    positions.push_back(b);
                    break;
                }
            positions.push_back(game.back());
            continue;
        }
        positions.push_back(game.front());
        positions.push_back(game[game.size() / 2]);
        positions.push_back(game.back());
    }
    return positions;
}

TEST_P(SolverSampleTest, AgreesWithBruteForce) {
    const SampleCase& c = GetParam();
    Solver solver(1u << 16);
    int lost = 0;
    for (const bool autoOn : {true, false})
        for (const Board& b : samplePositions(c, autoOn)) {
            expectSameAnswer(solver, b, autoOn, lost);
            if (HasFatalFailure()) return;
        }
    // Random play loses games, so the proof that a position is lost is
    // checked too.
    if (c.meetsLost) {
        EXPECT_GT(lost, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Solver, SolverSampleTest,
                         ::testing::Values(SampleCase{"Size3Games", 3, 40, 9, false},
                                           SampleCase{"Size4Games", 4, 15, 16, false},
                                           SampleCase{"Size5EndPositions", 5, 10, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SolverHandTest : public ::testing::Test {
protected:
    Game game{3};
    Solver solver{1u << 16};
};

// A size-4 deal (the 29th GO) that needs a move less with automatic moves
// off: a move-up click that sends up every free block flags blocks that
// are better left unflagged a while, and off the player may wait.
TEST_F(SolverHandTest, AutomaticMovesOffCanSaveAMove) {
    game.setSize(4);
    game.place({{{2, 2}, {2, 3}, {0, 0}, {2, 1}},
                {{2, 0}, {1, 3}, {3, 1}},
                {{0, 1}, {1, 0}, {3, 2}},
                {{0, 2}, {1, 1}, {3, 3}},
                {{0, 3}, {3, 0}, {1, 2}}});
    EXPECT_EQ(solver.solve(game.board, true).fewestMoves, 2);
    EXPECT_EQ(solver.solve(game.board, false).fewestMoves, 1);
    int lost = 0;
    for (const bool autoOn : {true, false}) expectSameAnswer(solver, game.board, autoOn, lost);
}

TEST_F(SolverHandTest, EmptyBoardIsWonWithNoAction) {
    game.place({{}, {}, {}, {}});
    const SolverAnswer a = solver.solve(game.board, true);
    EXPECT_EQ(a.verdict, SolverVerdict::kWinnable);
    EXPECT_EQ(a.fewestMoves, 0);
    EXPECT_TRUE(a.firstAction.none());
}

// Only move-ups are left: no move, and the first action sends a block up.
TEST_F(SolverHandTest, MoveUpsAloneCostNothing) {
    game.place({{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}, {{0, 2}, {1, 2}, {2, 2}}, {}});
    for (const bool autoOn : {true, false}) {
        const SolverAnswer a = solver.solve(game.board, autoOn);
        EXPECT_EQ(a.fewestMoves, 0);
        EXPECT_TRUE(a.firstAction.isMoveUp());
    }
}

TEST_F(SolverHandTest, BrokenBoardIsRefused) {
    game.place({{{2, 0}}, {}, {}, {}});
    game.board.columnTop[0] = 3;  // rows above the block hold nothing
    const SolverAnswer a = solver.solve(game.board, true);
    EXPECT_EQ(a.verdict, SolverVerdict::kBadPosition);
    EXPECT_TRUE(a.firstAction.none());
}

// Slices and cancel: the same answer in small slices as at once, and a
// cancelled search ends without one and leaves the solver ready.
TEST_F(SolverHandTest, SlicesGiveTheSameAnswerAndCancelEnds) {
    GoDealer dealer(5);
    const Board deal = dealer.next();
    const SolverAnswer whole = solver.solve(deal, true);
    ASSERT_GT(whole.positions, 20u);
    solver.start(deal, true);
    int slices = 0;
    while (!solver.step(3)) ++slices;
    EXPECT_GT(slices, 1);
    EXPECT_EQ(solver.answer().fewestMoves, whole.fewestMoves);
    EXPECT_EQ(solver.answer().firstAction, whole.firstAction);

    solver.start(deal, true);
    solver.step(1);
    solver.cancel();
    EXPECT_TRUE(solver.done());
    EXPECT_TRUE(solver.step(100));
    EXPECT_EQ(solver.solve(deal, true).fewestMoves, whole.fewestMoves);
}

TEST_F(SolverHandTest, FullTablesSayOutOfRoom) {
    Solver tiny(16);
    GoDealer dealer(5);
    const SolverAnswer a = tiny.solve(dealer.next(), true);
    EXPECT_TRUE(a.outOfRoom);
    EXPECT_EQ(a.fewestMoves, -1);
}

}  // namespace
}  // namespace quorvel::test
