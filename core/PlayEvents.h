#pragma once
// What the play model tells those who follow a game (undo, statistics, a
// solver on the live position): each event after the model has made the
// change, before the view has necessarily shown all of it. Observers sit in
// a small fixed table; adding one allocates nothing.
#include <cstdint>

#include "core/Board.h"

namespace quorvel {

constexpr int kRecordValues = 6;

// What deals a board again: the size and the six working values of the
// sequence the deal was dealt from (in DealEngine's record order).
struct DealIdentity {
    std::int32_t size;
    std::int32_t values[kRecordValues];
    friend bool operator==(const DealIdentity&, const DealIdentity&) = default;
};

// One run moved between columns: the blocks are listed bottom up, as they
// now stand on `to`.
struct RunMove {
    std::int32_t from;
    std::int32_t to;
    std::int32_t count;
    Cell blocks[kMaxSizes];
};

enum class PlayActionKind : std::uint8_t {
    kChooseColumn,  // value: the column
    kMoveUp,        // value: the column whose next-up top block goes up
    kHint,          // the hint bar: every free block up
    kSweep,         // a sweep step (the button or key S)
    kQuickStart,    // value 1: from the button, 0: key W
    kGo,
    kAgain,
    kChangeSize,    // value: the new size
    kTick,          // the animation clock's tick
    kSetSound,      // value: on (1) or off (0)
    kSetAuto,       // value: on (1) or off (0)
    kQuit,
};

enum class WinKind : std::uint8_t { kByPlayer, kBySweep };

enum class AbandonReason : std::uint8_t { kNewDeal, kAgain, kQuickStart, kSizeChange, kQuit };

class PlayObserver {
public:
    virtual void dealStarted(const DealIdentity& /*deal*/) {}
    virtual void moveMade(const RunMove& /*move*/) {}
    virtual void blockSentUp(int /*column*/, int /*size*/, int /*colour*/) {}
    // Every action ends with this, also one that changed nothing: the place
    // for undo to take its snapshot.
    virtual void actionFinished(PlayActionKind /*kind*/) {}
    virtual void gameWon(WinKind /*how*/, int /*moves*/) {}
    virtual void gameAbandoned(AbandonReason /*why*/) {}
    // A position was put back at once (undo, redo, a kept game taken up):
    // no action made it, so nothing above was told; what follows the live
    // position (a solver, a bar) looks at it again.
    virtual void positionRestored() {}

protected:
    ~PlayObserver() = default;
};

}  // namespace quorvel
