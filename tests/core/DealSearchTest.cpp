// The deal acceptance search and the screening that GO runs around it.
#include <algorithm>

#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

TEST(DealSearch, WholeColumnRunIsFoundWhileListing) {
    Game g(3);
    // Column 1 is one run, lime 1 under red 0, and red 2 tops column 0.
    g.place({{{0, 2}, {2, 0}}, {{1, 1}, {0, 0}}, {{2, 1}, {1, 2}, {0, 1}}, {{2, 2}, {1, 0}}});
    ASSERT_TRUE(boardOk(g.board));
    const std::string before = columnsText(g.board);
    g.search.searchResult = 2;
    g.search.screenDeal(g.board, g.deals);
    EXPECT_EQ(g.search.searchResult, 1);
    ASSERT_EQ(g.search.searchPathLength, 1);
    EXPECT_EQ(g.search.searchPath[0].from, 1);
    EXPECT_EQ(g.search.searchPath[0].to, 0);
    EXPECT_EQ(columnsText(g.board), before);  // found before any move was made
    EXPECT_EQ(g.board.movesMade, 0);
}

TEST(DealSearch, MoveUpCascadeEmptiesAColumn) {
    Game g(3);
    // Red 2 on red 1 in column 0; red 0 tops column 3.
    g.place({{{1, 0}, {2, 0}}, {{2, 1}, {0, 2}}, {{2, 2}, {0, 1}}, {{1, 1}, {1, 2}, {0, 0}}});
    ASSERT_TRUE(boardOk(g.board));
    g.search.searchResult = 2;
    g.search.screenDeal(g.board, g.deals);
    EXPECT_EQ(g.search.searchResult, 1);
    ASSERT_EQ(g.search.searchPathLength, 1);
    EXPECT_EQ(g.search.searchPath[0].from, 0);
    EXPECT_EQ(g.search.searchPath[0].to, -1);
    EXPECT_EQ(g.board.columnTop[0], -1);
    EXPECT_EQ(g.board.columnTop[3], 1);  // red 0 went up in the same cascade
    EXPECT_EQ(g.board.blockWhere[0][0].column, -1);
}

TEST(DealSearch, RunMoveCountsAndLeavesTheFlagsBehind) {
    Game g(3);
    g.place({{{1, 0}, {2, 0}}, {{2, 1}, {0, 2}}, {{2, 2}, {0, 1}}, {{1, 1}, {1, 2}, {0, 0}}});
    Board& b = g.board;
    // Yellow 1 with red 0 on it (a run of two) onto red 2.
    ASSERT_EQ(b.liftExtra[3], 1);
    DealSearch::searchMoveRun(b, 3, 0);
    EXPECT_EQ(b.movesMade, 1);
    EXPECT_EQ(columnsText(b), "(1, 0) (2, 0)* (1, 2) (0, 0) | (2, 1)* (0, 2) | (2, 2)* (0, 1) | (1, 1)");
    EXPECT_EQ(b.blockWhere[1][2].column, 0);
    EXPECT_EQ(b.blockWhere[1][2].row, 2);
    EXPECT_EQ(b.blockWhere[0][0].row, 3);
    EXPECT_EQ(b.liftExtra[0], 1);
    EXPECT_TRUE(boardOk(b));
}

// The search done again with copies of the board in place of stepping back:
// the same listing and moves, the same order, so the same first path.
bool searchWithCopies(const Board& board, int level, std::vector<SearchMove>& path, int& mostListed,
                      int& deepest) {
    DealSearch here{};
    here.searchResult = 2;
    Board listed = board;
    here.listSearchMoves(listed, 0);
    deepest = std::max(deepest, level);
    mostListed = std::max(mostListed, here.searchMoveCount[0]);
    if (here.searchResult == 1) {
        path.push_back(here.searchPath[0]);
        return true;
    }
    if (level == 5) return false;
    for (int i = 0; i < here.searchMoveCount[0]; ++i) {
        const SearchMove move = here.searchMoves[0][i];
        Board next = board;
        DealSearch step{};
        step.searchResult = 2;
        step.applySearchMove(next, move.from, move.to);
        path.push_back(move);
        if (step.searchResult == 1 || searchWithCopies(next, level + 1, path, mostListed, deepest)) return true;
        path.pop_back();
    }
    return false;
}

// Every deal that reaches the search, over states spread through every
// layout: screenDeal finds what the search with copies finds, the found
// path replayed on a fresh lay-out empties a column, and the deal is put
// back whole afterwards.
TEST(DealSearch, AgreesWithASearchOnCopiesOfTheBoard) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        int searched = 0, found = 0, mostListed = 0;
        for (const DealState& s : sampleStates(n, n == 5 ? 1 : 24)) {
            if (n == 5 && s.layout % 5 != 0) continue;
            g.load(s);
            const Game::Attempt attempt = g.screenAttempt();
            if (!attempt.searched) continue;
            ++searched;
            const std::string dealt = columnsText(g.board);
            ASSERT_TRUE(boardOk(g.board));
            std::vector<SearchMove> expected;
            int deepest = 0;
            const bool exists = searchWithCopies(g.board, 0, expected, mostListed, deepest);
            g.search.searchResult = 2;
            g.search.screenDeal(g.board, g.deals);
            ASSERT_EQ(g.search.searchResult == 1, exists) << n << " layout " << s.layout;
            g.deals.layOutDeal(g.board);
            ASSERT_EQ(columnsText(g.board), dealt);
            if (!exists) {
                // Not used by the game, but shown: one more than the deepest level listed.
                ASSERT_EQ(g.search.searchPathLength, deepest + 1) << n << " layout " << s.layout;
                continue;
            }
            ++found;
            ASSERT_EQ(g.search.searchPathLength, static_cast<int>(expected.size()));
            ASSERT_LE(g.search.searchPathLength, 6);
            for (int i = 0; i < g.search.searchPathLength; ++i) {
                ASSERT_EQ(g.search.searchPath[i].from, expected[i].from) << "move " << i;
                ASSERT_EQ(g.search.searchPath[i].to, expected[i].to) << "move " << i;
                g.search.applySearchMove(g.board, g.search.searchPath[i].from, g.search.searchPath[i].to);
            }
            ASSERT_GE(g.board.emptyColumnsLess1(), 0) << "the path must empty a column";
        }
        EXPECT_GT(searched, 0) << n;
        EXPECT_GT(found, 0) << n;
        if (n >= 4) {
            EXPECT_LT(found, searched) << "some deal of size " << n << " should be blocked";
        }
        EXPECT_LE(mostListed, 25) << n;
    }
}

TEST(DealSearch, BlockedDealIsRejectedAndTheNextAttemptDiffers) {
    for (int n = 4; n <= 5; ++n) {
        Game g(n);
        bool sawBlocked = false;
        for (const DealState& s : sampleStates(n, 2)) {
            g.load(s);
            const Game::Attempt attempt = g.screenAttempt();
            if (!attempt.searched || attempt.accepted) continue;
            sawBlocked = true;
            EXPECT_EQ(g.search.searchResult, 0);
            const std::string blocked = columnsText(g.board);
            g.deals.stepSizeRotation(g.board);
            g.deal();
            EXPECT_NE(columnsText(g.board), blocked);
            break;
        }
        EXPECT_TRUE(sawBlocked) << n;
    }
}

// GO after GO from the default records: every GO ends with an accepted deal
// after a handful of attempts, a searched deal's path empties a column when
// replayed, and the free-block screens hold.
TEST(Screening, GoDealsAcceptedDealsQuickly) {
    for (int n = 3; n <= 5; ++n) {
        resetSequenceResume();
        Game g(n);
        SizeSequence& seq = g.deals.sequence(n);
        std::copy_n(defaultCurrRecord(n), kRecordLength, seq.savedCurr);
        std::copy_n(defaultPrevRecord(n), kRecordLength, seq.savedPrev);
        g.deals.setUpSize(g.board);
        g.deals.loadCurrRecord(n);
        int mostAttempts = 0;
        for (int deal = 0; deal < 150; ++deal) {
            Game::Attempt attempt{};
            const int attempts = g.go(1000, &attempt);
            ASSERT_GT(attempts, 0) << "size " << n << " deal " << deal;
            mostAttempts = std::max(mostAttempts, attempts);
            ASSERT_GT(attempt.topSumAfterFree, g.deals.easyLimit);
            ASSERT_TRUE(boardOk(g.board));
            // The working state that made the deal is the previous record.
            Game again(n);
            again.deal(stateOf(seq.savedPrev));
            ASSERT_EQ(columnsText(again.board), columnsText(g.board));
            if (!attempt.searched) continue;
            for (int i = 0; i < g.search.searchPathLength; ++i)
                g.search.applySearchMove(g.board, g.search.searchPath[i].from, g.search.searchPath[i].to);
            ASSERT_GE(g.board.emptyColumnsLess1(), 0);
        }
        EXPECT_LT(mostAttempts, 100) << n;
        resetSequenceResume();
    }
}

}  // namespace
}  // namespace quorvel::test
