// The deal sequence of each size: loading a saved record into the working
// state, the step to the next layout and counter value, and the records.
#include "core/DealEngine.h"

namespace quorvel {

namespace {

constexpr SequenceResume kStartResume{1, false};

// Program-lifetime values, one per size (index 5 - size), never saved.
SequenceResume resumes[3] = {kStartResume, kStartResume, kStartResume};

std::int32_t stepUp(std::int32_t value, std::int32_t by, std::int32_t max) {
    value += by;
    return value > max ? 0 : value;
}

}  // namespace

SequenceResume& sequenceResume(int size) { return resumes[5 - size]; }

void resetSequenceResume() {
    for (SequenceResume& r : resumes) r = kStartResume;
}

void DealEngine::loadRecord(int size, const std::int32_t* record) {
    layoutNumber(size) = record[kLayoutNumber];
    dealCounter = record[kDealCounter];
    sizeRotation = record[kSizeRotation];
    colourTurn = record[kColourTurn];
    columnShift = record[kColumnShift];
    kindShuffle = record[kKindShuffle];
}

void DealEngine::workingState(int size, std::int32_t* out) const {
    out[kLayoutNumber] = sequence(size).layoutNumber;
    out[kDealCounter] = dealCounter;
    out[kSizeRotation] = sizeRotation;
    out[kColourTurn] = colourTurn;
    out[kColumnShift] = columnShift;
    out[kKindShuffle] = kindShuffle;
}

void DealEngine::advanceSequence(const Board& board) {
    const int n = board.gameSize;
    SizeSequence& seq = sequence(n);
    SequenceResume& resume = sequenceResume(n);
    std::int32_t& layout = seq.layoutNumber;

    // After a start-up the scan resumes after the layout in use, not at 1.
    if (!resume.resumePrimed) {
        resume.resumePrimed = true;
        if (layout != 0) resume.layoutResume = layout + 1;
    }
    if (replayPending) {
        resume.layoutResume = seq.layoutAtDeal + 1;
        replayPending = 0;
    }

    if (dealCounter % 2 != 0) {
        ++dealCounter;
        if (layout == 0) return;
    } else {
        // Periods never decrease along the table, so the scan can stop at the
        // first layout whose period exceeds the counter.
        for (std::int32_t s = resume.layoutResume; s < seq.layoutCount; ++s) {
            layout = s;
            if (!makeLayout(board)) return;  // the window quits on its own makeLayout
            if (dealCounter % layoutPeriod == 0) {
                resume.layoutResume = s + 1;
                return;
            }
            if (dealCounter < layoutPeriod) {
                layout = 0;
                resume.layoutResume = 1;
                ++dealCounter;
                return;
            }
        }
        // No layout left: the closing runs even for layout 0.
    }

    ++dealCounter;
    if (dealCounter > dealCount - 1) {
        colourTurn = stepUp(colourTurn, 1, colourTurnMax);
        columnShift = stepUp(columnShift, n == 3 ? 1 : 2, n);
        dealCounter = 1;
    }
    layout = 0;
    resume.layoutResume = 1;
}

bool DealEngine::stepSizeRotation(const Board& board) {
    if (++sizeRotation <= board.gameSize - 1) return false;
    sizeRotation = 0;
    advanceSequence(board);
    return true;
}

// Sizes 4 and 5 turn colours, shift columns and shuffle kinds at every
// accepted deal; size 3 turns its colours only when the sequence steps.
void DealEngine::stepForNextDeal(const Board& board) {
    const int n = board.gameSize;
    if (n >= 4) {
        colourTurn = stepUp(colourTurn, 1, colourTurnMax);
        columnShift = stepUp(columnShift, 1, n);
        kindShuffle = kindShuffle - 1 < 0 ? kindShuffleMax : kindShuffle - 1;
    }
    if (stepSizeRotation(board) && n == 3) colourTurn = stepUp(colourTurn, 1, colourTurnMax);
}

void DealEngine::storePrevRecord(int size) {
    SizeSequence& seq = sequence(size);
    seq.layoutAtDeal = seq.layoutNumber;
    workingState(size, seq.savedPrev);
}

void DealEngine::storeCurrRecord(int size) { workingState(size, sequence(size).savedCurr); }

}  // namespace quorvel
