// Everything fixed per game size: the parameters written when a size comes
// into play, the correction of that size's saved records, and the board reset.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "core/DealEngine.h"
#include "core/DealTables.h"

namespace quorvel {

namespace {

struct SizeParameters {
    std::int32_t dealCount;  // ((N-1)!)^(N+1)
    std::int32_t layoutCount;
    std::int32_t colourTurnMax;
    std::int32_t kindShuffleMax;
    std::int32_t easyLimit;
    std::int32_t sweepLimit;
    std::int32_t unitWide;
};

constexpr SizeParameters kSizeParameters[3] = {
    {16, 6, 5, 0, 0, 1, 24},
    {7776, 63, 23, 5, 3, 3, 20},
    {191102976, 2963, 15, 23, 8, 4, 16},
};

const SizeParameters& parametersOf(int size) { return kSizeParameters[size - 3]; }

constexpr std::int32_t kDefaultCurr[3][kRecordLength] = {
    {4, 16, 1, 2, 0, 1},
    {62, 7776, 0, 0, 0, 5},
    {362, 13824, 0, 0, 0, 5},
};
constexpr std::int32_t kDefaultPrev[3][kRecordLength] = {
    {4, 16, 0, 1, 3, 0},
    {61, 7776, 2, 0, 3, 5},
    {361, 13824, 2, 0, 3, 5},
};

constexpr std::int32_t kTrack3Low = 1;
constexpr std::int32_t kTrack3High = 36;

// A value out of [low, high] becomes `whenLow` below the range and `whenHigh`
// above it.
std::int32_t intoRange(std::int32_t value, std::int32_t low, std::int32_t high,
                       std::int32_t whenLow, std::int32_t whenHigh) {
    if (value < low) return whenLow;
    if (value > high) return whenHigh;
    return value;
}

}  // namespace

const std::int32_t* defaultCurrRecord(int size) { return kDefaultCurr[size - 3]; }
const std::int32_t* defaultPrevRecord(int size) { return kDefaultPrev[size - 3]; }

std::int32_t screenLimitOf(int size) {
    constexpr std::int32_t kScreenLimit[3] = {3, 8, 13};
    return kScreenLimit[size - 3];
}

void DealEngine::setUpSize(const Board& board) {
    const int n = board.gameSize;
    const SizeParameters& p = parametersOf(n);

    int types = 0;
    const std::int32_t* counts = arrangementCountsOf(n, &types);
    std::copy(counts, counts + types, arrangementCounts);
    colourTurnMax = p.colourTurnMax;
    kindShuffleMax = p.kindShuffleMax;
    dealCount = p.dealCount;

    unitWide = p.unitWide;
    unitStep = unitWide / 4;
    unitHalf = unitWide / 2;

    SizeSequence& seq = sequence(n);
    seq.layoutCount = p.layoutCount;
    easyLimit = p.easyLimit;
    sweepLimit = p.sweepLimit;

    // A layout number equal to layoutCount passes on purpose: the sequence
    // never stores it, but a saved one is kept (see makeLayout for the deal
    // it makes).
    for (std::int32_t* record : {seq.savedCurr, seq.savedPrev}) {
        std::int32_t& layout = record[kLayoutNumber];
        layout = intoRange(layout, 0, seq.layoutCount, 0, 0);
        std::int32_t& counter = record[kDealCounter];
        counter = intoRange(counter, 1, dealCount, dealCount, dealCount);
        std::int32_t& rotation = record[kSizeRotation];
        rotation = intoRange(rotation, 0, n - 1, 0, 0);
        std::int32_t& turn = record[kColourTurn];
        turn = intoRange(turn, 0, colourTurnMax, 0, 0);
        std::int32_t& shift = record[kColumnShift];
        shift = intoRange(shift, 0, n, 0, 0);
        std::int32_t& shuffle = record[kKindShuffle];
        shuffle = intoRange(shuffle, 0, kindShuffleMax, kindShuffleMax, kindShuffleMax);
    }
    if (n == 3) track3 = intoRange(track3, kTrack3Low, kTrack3High, kTrack3Low, kTrack3Low);
}

void DealEngine::initDealTables(Board& board) {
    board.clear();
    std::fill(arrangementCounts, arrangementCounts + 4, 1);
    std::fill(std::begin(arrangementDigits), std::end(arrangementDigits), 0);
}

}  // namespace quorvel
