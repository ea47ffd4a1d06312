#pragma once
// Undo and redo: the positions of the present deal, one for the deal as it
// was dealt and one after each step. A step is a player action that changed
// the board (a run moved or blocks sent up): a selection alone is none, and
// an action whose clock still runs (queued move-ups, a sweep on the clock)
// becomes one step when the clock stops. A new deal or a size change starts
// afresh; a new step drops what could be redone.
//
// A position is a PlaySnapshot of about 1 KB. Room for kReservedSteps is
// made up front, so that ordinary play allocates nothing; a longer game
// grows the list, and the next deal reuses what it grew to.
#include <cstddef>
#include <vector>

#include "core/PlayModel.h"

namespace quorvel {

class PlayHistory final : public PlayObserver {
public:
    static constexpr std::size_t kReservedSteps = 256;

    // Follows `model` from now on (false from attached() when the model's
    // table of observers was full).
    explicit PlayHistory(PlayModel& model);
    ~PlayHistory();
    PlayHistory(const PlayHistory&) = delete;
    PlayHistory& operator=(const PlayHistory&) = delete;

    bool attached() const { return attached_; }
    // A step still on the clock counts: undo finishes it and takes it back,
    // and it has already dropped what could be redone.
    int undoCount() const { return present_ < 0 ? 0 : present_ + (changed_ ? 1 : 0); }
    int redoCount() const { return present_ < 0 || changed_ ? 0 : int(positions_.size()) - 1 - present_; }

    // The clock, when it runs, is finished first (its step is then the one
    // undone). False when there was nothing to undo or redo.
    bool undo();
    bool redo();

    // A step whose clock still runs is taken as it stands: before the quit,
    // which stops the clock for good and takes no step.
    void settle();

    // The kept game: every position in order and the index of the one on
    // the board (-1 and none while no deal is followed).
    const std::vector<PlaySnapshot>& positions() const { return positions_; }
    int present() const { return present_; }
    // Puts a kept game back: its positions, and the one at `present` on the
    // board. False (and nothing changed) when `present` is not one of them.
    bool resume(const std::vector<PlaySnapshot>& positions, int present);

    // ---- PlayObserver ----------------------------------------------------------
    void dealStarted(const DealIdentity& deal) override;
    void moveMade(const RunMove& move) override;
    void blockSentUp(int column, int size, int colour) override;
    void actionFinished(PlayActionKind kind) override;

private:
    void forget();
    void keepStep();
    void finishClock();

    PlayModel& model_;
    std::vector<PlaySnapshot> positions_;
    int present_ = -1;     // the position on the board; -1: no deal followed
    bool changed_ = false;  // the board changed since the position was kept
    bool attached_ = false;
};

}  // namespace quorvel
