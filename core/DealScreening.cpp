/*
 * Judges a deal by its sum of tops first, and by the costly search last.
 */
#include "core/DealScreening.h"

namespace quorvel {

DealVerdict screenNewDeal(Board& board, DealEngine& deals, DealSearch& search) {
    deals.buildDeal(board);
    board.removeFreeBlocks();
    board.topSum = board.sumTops();
    if (board.topSum <= deals.easyLimit) return DealVerdict::kTooEasy;
    deals.layOutDeal(board);
    if (board.topSum < screenLimitOf(board.gameSize)) return DealVerdict::kAccepted;
    // A 1 left by an earlier search would pass this deal at once.
    search.searchResult = 2;
    search.screenDeal(board, deals);
    // The search has played its moves on this board.
    deals.layOutDeal(board);
    return search.searchResult == 1 ? DealVerdict::kSearched : DealVerdict::kBlocked;
}

}  // namespace quorvel
