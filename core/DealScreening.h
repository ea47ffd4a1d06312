#pragma once
// The screening of one dealing attempt, as GO makes it: a deal in, a verdict
// out. GO, the tests and the benchmarks all screen through it.
#include <cstdint>

#include "core/Board.h"
#include "core/DealEngine.h"
#include "core/DealSearch.h"

namespace quorvel {

enum class DealVerdict : std::uint8_t {
    kTooEasy,   // too many blocks free at the start
    kAccepted,  // accepted without the search
    kSearched,  // accepted: the search found a way to empty a column
    kBlocked,   // the search found no way
};

constexpr bool isAccepted(DealVerdict verdict) {
    return verdict == DealVerdict::kAccepted || verdict == DealVerdict::kSearched;
}

// Builds the deal of the layout made for the working state (makeLayout has
// run), takes the free blocks off a scratch lay-out and screens what is
// left. topSum is left as it was after the free blocks went; unless the deal
// was too easy, the board is left laid out with the full deal.
DealVerdict screenNewDeal(Board& board, DealEngine& deals, DealSearch& search);

}  // namespace quorvel
