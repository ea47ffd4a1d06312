#pragma once
// The play model: the rules of a game of Quorvel without a window. It owns
// the board, the selection and the move count (in the board), the deal
// engine and the search, the sweep and quick-start offers, the queue of
// move-ups and its animation, the options that change what happens, and the
// deal's identity. An action comes in as a value; the model applies the
// rules in the game's order and tells its view, in that same order, what to
// play, draw and show, and its observers what happened. Nothing here
// allocates.
//
// The rules by subject: PlayColumns.cpp (a column chosen, a run moved),
// PlayMoveUps.cpp (move-ups, their queue and its animation), PlaySweep.cpp
// (hint bar, hint action, sweep offer and sweep), PlayDealing.cpp (GO,
// Again, quick start, size change), PlayModel.cpp (actions, events,
// snapshots).
#include <cstdint>

#include "core/Board.h"
#include "core/BoardGeometry.h"
#include "core/DealEngine.h"
#include "core/DealScreening.h"
#include "core/DealSearch.h"
#include "core/PlayEvents.h"
#include "core/PlayView.h"

namespace quorvel {

// The options that change what a click does: with sound off the move-ups
// are queued and animated, with automatic moves on every free block goes up.
struct PlayRules {
    std::uint8_t soundOn = 1;
    std::uint8_t autoOn = 1;
};

struct PlayAction {
    PlayActionKind kind;
    std::int32_t value = 0;
};

// What the message row and the counters show beyond what the board says:
// kept with a position so that putting it back shows them as they were.
struct ShownMessages {
    std::int32_t freeCount = -1;    // the free blocks of the deal; -1: "-"
    std::uint8_t hintBar = 0;       // the hint bar asks to be clicked
    std::uint8_t sweepOffer = 0;    // the sweep label and its marks are shown
    std::uint8_t win = 0;           // 0: no banner, else 1 + the WinKind shown
    friend bool operator==(const ShownMessages&, const ShownMessages&) = default;
};

// Everything a position is: enough to put the game back where it was
// (undo), a little over 1 KB.
struct PlaySnapshot {
    Board board;
    DealIdentity deal;
    std::uint8_t sweepOffered;
    std::uint8_t quickStartOffered;
    std::uint8_t dealSearched;
    std::uint8_t inProgress;
    ShownMessages shown;
};

class PlayModel {
public:
    static constexpr int kMaxQueue = kMaxSizes * kMaxColours;
    static constexpr int kMaxObservers = 4;

    explicit PlayModel(PlayView& view) : view_(&view) {}

    // ---- State (public for drawing, settings, the dump and the tests) -------
    Board board{};
    DealEngine deals{};
    DealSearch search{};
    PlayRules rules{};

    std::uint8_t sweepOffered = 0;       // the sweep button's offer stands
    std::uint8_t sweeping = 0;           // a timer-driven sweep goes on
    std::uint8_t quickStartOffered = 1;  // quick start is open
    std::uint8_t closed = 0;             // the game has quit: nothing starts again
    bool animating = false;              // the animation clock runs
    std::int32_t animationStep = 0;      // ticks of the present animation
    // The search path belongs to the deal on the board (it was accepted by
    // the search, not without it).
    bool dealSearched = false;
    ShownMessages shown{};

    // Move-up queue (sound off).
    std::int32_t autoStepLimit = 0;
    QueuedMoveUp autoQueue[kMaxQueue] = {};
    Point autoFrom[kMaxQueue] = {};  // (column, row) the block stood at
    Point autoTo[kMaxQueue] = {};    // (colour, size): its base slot
    std::int32_t autoQueueLength = 0;

    // ---- Actions ---------------------------------------------------------------
    void apply(const PlayAction& action);

    // ---- The deal ----------------------------------------------------------------
    DealIdentity deal() const { return deal_; }
    // A deal is on the board and has not been won yet.
    bool inProgress() const { return inProgress_; }
    // Deals the board of `identity` as GO would, but keeps it whatever the
    // screening says (its search still runs, so quick start has a path),
    // and leaves the saved records and the sequence's working values alone.
    void playDeal(const DealIdentity& identity);
    // The core set-up of board.gameSize (the view shows its key letters).
    void setUpSize() { deals.setUpSize(board); }

    // ---- Undo ------------------------------------------------------------------------
    PlaySnapshot snapshot() const;
    // Puts the position back at once: the clock stops, the counters, the
    // hint bar and the sweep offer show what they showed then, and the view
    // redraws the whole board without a cue.
    void restore(const PlaySnapshot& snapshot);

    // ---- Observers -------------------------------------------------------------------
    bool addObserver(PlayObserver& observer);  // false: the table is full
    void removeObserver(PlayObserver& observer);

    // ---- Rule steps (the actions are made of these; tests drive them) ------------
    void chooseColumn(int column);
    void moveSelectedRun(int target);
    void settleColumn(int column);
    void drawRunPlain(int column, int fromRow, int toRow, bool withHints);
    void moveUpNow(int column);
    void queueMoveUp(int column);
    void moveUpAllFree();
    void startQueueAnimation();
    void tick();
    void refreshHintBar();
    void hintOnTop();
    void hintAction();  // the hint bar clicked: hintOnTop, then the animation
    bool sweepCheck() const;
    void checkSolvedAndOfferSweep();
    void offerSweep();
    void setSweepOffer(bool offered);
    void sweepButton();  // the sweep as the button starts it
    void runSweepStep();
    void sweepStep();
    void stopSweep();
    void newDeal();
    void replayDeal();
    void quickStart(bool fromButton);
    void replaySearchPath();
    void changeGameSize(int n);
    void setSound(bool on);
    void setAuto(bool on);
    void quit();

private:
    void stopAnimation();
    void win(WinKind how);
    void abandon(AbandonReason why);
    void clearForDeal();
    void showDeal(int freeBase, DealVerdict verdict);
    void setQuickStartOffer(bool offered);
    void showHintBar(bool clear);
    void showSweepOffer();
    void hideSweepOffer();
    template <typename Event>
    void publish(Event&& event) {
        for (PlayObserver* o : observers_)
            if (o) event(*o);
    }
    void cue(Cue c) {
        if (rules.soundOn) view_->cue(c);
    }

    PlayView* view_;
    PlayObserver* observers_[kMaxObservers] = {};
    DealIdentity deal_{};
    bool inProgress_ = false;  // a deal is on the board, not yet won
};

}  // namespace quorvel
