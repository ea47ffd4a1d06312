#pragma once
// The deal engine: per-size parameters, the saved sequence records of every
// size, the working sequence state, and the generation of a board from it.
// Deals are deterministic: a deal is a pure function of the size, the six
// sequence values and the constant tables. Nothing here allocates.
#include <cstdint>

#include "core/Board.h"

namespace quorvel {

// Record positions of the six sequence values.
enum RecordValue : int {
    kLayoutNumber = 0,
    kDealCounter = 1,
    kSizeRotation = 2,
    kColourTurn = 3,
    kColumnShift = 4,
    kKindShuffle = 5,
    kRecordLength = 6
};

struct SizeSequence {
    std::int32_t kindCounts[kMaxColumns][kMaxSizes]{};
    std::int32_t layoutCount{};
    std::int32_t layoutNumber{};
    std::int32_t layoutAtDeal{};
    std::int32_t savedCurr[kRecordLength]{};
    std::int32_t savedPrev[kRecordLength]{};
};

// The default records of a fresh installation, by size.
const std::int32_t* defaultCurrRecord(int size);
const std::int32_t* defaultPrevRecord(int size);

// Below this sum of tops (after the free blocks are taken off) a deal is
// accepted without the search: 3, 8, 13 for sizes 3, 4, 5.
std::int32_t screenLimitOf(int size);

struct DealEngine {
    // Deal fields, in the game's order. Every field starts at zero, as the
    // game object does.
    std::int32_t dealPattern[kMaxColumns][kMaxSizes - 1]{};
    std::int32_t arrangementType[kMaxColumns]{};
    std::int32_t arrangementCounts[5]{};
    std::int32_t layoutPeriod{};
    std::int32_t dealCount{};
    std::int32_t dealCounter{};
    std::int32_t kindShuffle{};
    std::int32_t sizeRotation{};
    std::int32_t colourTurn{};
    std::int32_t arrangementDigits[kMaxColumns]{};
    std::int32_t columnShift{};
    std::int32_t track3{};

    // Per-size parameters written by setUpSize.
    std::int32_t easyLimit{};
    std::int32_t sweepLimit{};
    std::int32_t unitWide{};
    std::int32_t unitStep{};
    std::int32_t unitHalf{};
    std::int32_t colourTurnMax{};
    std::int32_t kindShuffleMax{};

    std::uint8_t replayPending{};  // set by Again; consumed by the next sequence step

    // One block per size, in the order size 5, size 4, size 3.
    SizeSequence sequences[3]{};

    SizeSequence& sequence(int size) { return sequences[5 - size]; }
    const SizeSequence& sequence(int size) const { return sequences[5 - size]; }

    // --- Size set-up -------------------------------------------------------
    // Writes the per-size parameters of board.gameSize and corrects that
    // size's two records (and track3 for size 3). Board counts must be set.
    void setUpSize(const Board& board);
    // Empties the board and resets the deal's scratch values.
    void initDealTables(Board& board);

    // --- Sequence ----------------------------------------------------------
    std::int32_t& layoutNumber(int size) { return sequence(size).layoutNumber; }
    void loadRecord(int size, const std::int32_t* record);
    void loadCurrRecord(int size) { loadRecord(size, sequence(size).savedCurr); }
    void loadPrevRecord(int size) { loadRecord(size, sequence(size).savedPrev); }
    void workingState(int size, std::int32_t* out) const;  // six values
    void advanceSequence(const Board& board);
    // The size rotation's step that every dealing attempt makes, with the
    // sequence step when it wraps; true when the sequence stepped.
    bool stepSizeRotation(const Board& board);
    // The steps an accepted deal makes so that the next GO deals the next deal.
    void stepForNextDeal(const Board& board);
    void storePrevRecord(int size);
    void storeCurrRecord(int size);

    // --- Generation --------------------------------------------------------
    // Fills kindCounts, arrangementType, arrangementCounts and layoutPeriod
    // for the size's layoutNumber and columnShift; false when the product of
    // the order counts is zero (cannot happen with the tables).
    bool makeLayout(const Board& board);
    void buildDeal(Board& board);
    void shuffleKinds(const Board& board);
    void placeSizes(Board& board) const;
    void computeDigits(const Board& board);
    void arrangeColumns(Board& board) const;
    void colourBlocks(Board& board) const;
    void layOutDeal(Board& board) const;
};

// The two program-lifetime values of each size's sequence (never saved).
struct SequenceResume {
    std::int32_t layoutResume;  // first layout the next sequence step tries
    bool resumePrimed;
};
SequenceResume& sequenceResume(int size);
void resetSequenceResume();  // back to the start-up values (for tests)

}  // namespace quorvel
