#pragma once
// What the play model asks of whoever shows the game: the cues, the drawing
// of blocks and base, the labels, the win and the animation clock, called
// in the game's own order. No call returns anything, so nothing a view does
// (a cue that cannot play, a window already closing) changes what the model
// decides. The model asks for a cue only while sound is on.
#include <cstdint>

#include "core/Board.h"
#include "core/PlayEvents.h"

namespace quorvel {

enum class Cue : std::uint8_t { kSelect, kUnselect, kMove, kSnapTo, kMissBase, kSolved, kSweep, kNext };

// The wave file a cue plays ("select.wav", ...).
const char* cueWave(Cue cue);

// One queued move-up: the column it left and the block left on top there
// (row -1: the column became empty).
struct QueuedMoveUp {
    std::int32_t column;
    std::int32_t row;
    std::int32_t size;
    std::int32_t colour;
};

enum class Counter : std::uint8_t { kMoves, kToGo, kFree };

class PlayView {
public:
    virtual void cue(Cue cue) = 0;

    // --- The board. A hint mark is asked for where the game's hints would
    // show one; the view leaves it out while the player has hints off.
    virtual void drawBlock(int column, int row, bool outlined) = 0;
    virtual void eraseBlock(int column, int row) = 0;
    virtual void drawHintMark(int column, int row) = 0;
    // The mark a move-up passed on to the next block of its colour, which
    // may stand covered.
    virtual void drawPassedHintMark(int column, int row) = 0;
    virtual void drawAllHintMarks() = 0;
    virtual void drawEmptyColumn(int column) = 0;
    virtual void drawBaseBlock(int colour, int size) = 0;
    virtual void drawQueuedMove(const QueuedMoveUp& move) = 0;
    virtual void drawDealtBoard() = 0;
    virtual void drawBoardFrame() = 0;
    // A position put back at once (undo, redo): the whole board, no cue.
    virtual void positionRestored() = 0;

    // --- The labels and buttons.
    virtual void showCount(Counter counter, int value) = 0;
    virtual void showNoCount(Counter counter) = 0;  // "-"
    virtual void showHintBar(bool clear) = 0;
    virtual void showOops() = 0;   // the sweep stopped
    virtual void showWrong() = 0;  // a run that fits nowhere, sound off
    virtual void showSweepOffer() = 0;
    virtual void hideSweepOffer() = 0;
    virtual void enableSweep(bool offered) = 0;
    virtual void enableQuickStart(bool offered) = 0;
    virtual void showWin(WinKind how) = 0;
    virtual void showDealStarting() = 0;  // clears what the last game showed
    virtual void showSizeChanging() = 0;  // the counters before the new size
    virtual void showSizeChanged() = 0;   // key letters, layout, solved state
    virtual void redrawWindow() = 0;  // every queued move-up shown at once
    // Dealing cannot go on (the tables allow no layout): the game quits.
    virtual void dealingFailed() = 0;

    // --- The animation clock of the move-up queue: one tick each step.
    virtual void startAnimationClock() = 0;
    virtual void stopAnimationClock() = 0;

protected:
    ~PlayView() = default;
};

}  // namespace quorvel
