// Moving blocks up into the base, and the queue that animates move-ups when
// sound is off. The board makes each move-up; these show it.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::moveUpNow(int c) {
    cue("snapto.wav");
    const Cell& topCell = board.top(c);
    drawBaseBlock(topCell.colour, topCell.size);
    eraseBlock(c, board.columnTop[c]);
    const CellPos flagged = board.moveUp(c);
    if (hintsOn && flagged.column > -1)
        drawHintMark(flagged.column, flagged.row, board.hintMarkPoints(flagged.column, flagged.row, shape));
    settleColumn(c);
    showCount(togoLabel, board.sumTops() + board.columnCount);
}

void TJForm::queueMoveUp(int c) {
    const int n = autoQueueLength;
    const Cell& topCell = board.top(c);
    autoFrom[n] = Point{c, board.columnTop[c]};
    autoTo[n] = Point{topCell.colour, topCell.size};
    board.moveUp(c);  // no hint mark now: the animation redraws them at its end
    const int row = board.columnTop[c];
    if (row >= 0)
        autoQueue[n] = QueuedMoveUp{c, row, board.cells[c][row].size, board.cells[c][row].colour};
    else
        autoQueue[n] = QueuedMoveUp{c, row, 0, 0};
    autoQueueLength = n + 1;
    showCount(togoLabel, board.sumTops() + board.columnCount);
}

void TJForm::moveUpAllFree() {
    board.sendUpFree([this](int c) {
        // Between two emptyings of the queue no more than the game's blocks
        // can go up; should it ever be full, show the move-up at once rather
        // than write past the queue.
        if (soundOn || autoQueueLength >= kMaxQueue)
            moveUpNow(c);
        else
            queueMoveUp(c);
    });
}

void TJForm::startQueueAnimation() {
    if (closing) return;  // the quit has stopped the timers for good
    autoStepLimit = autoQueueLength + 1;
    Timer1.setEnabled(true);
}

void TJForm::Timer1Timer() {
    const int t = ++Timer1.Tag;
    // The queue was emptied after this animation started (a replayed move of
    // the quick start): the remaining ticks draw nothing.
    if (t < autoStepLimit - autoQueueLength) return;
    if (t < autoStepLimit) {
        const int i = t - 1;
        eraseBlock(autoFrom[i].x, autoFrom[i].y);
        drawBaseBlock(autoTo[i].x, autoTo[i].y);
        drawQueuedMove(i);
        return;
    }
    if (hintsOn && !sweeping) drawAllHintMarks();
    Timer1.setEnabled(false);
    Timer1.Tag = 0;
    if (!sweeping) return;
    if (board.emptyColumnsLess1() >= 0) {
        runSweepStep();
    } else {
        if (hintsOn) drawAllHintMarks();
        stopSweep();
    }
}

}  // namespace quorvel
