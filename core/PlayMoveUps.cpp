// Moving blocks up into the base, and the queue that animates move-ups when
// sound is off. The board makes each move-up; the view shows it.
#include "core/PlayModel.h"

namespace quorvel {

void PlayModel::moveUpNow(int c) {
    cue(Cue::kSnapTo);
    const Cell topCell = board.top(c);
    view_->drawBaseBlock(topCell.colour, topCell.size);
    view_->eraseBlock(c, board.columnTop[c]);
    const CellPos flagged = board.moveUp(c);
    if (flagged.column > -1) view_->drawPassedHintMark(flagged.column, flagged.row);
    settleColumn(c);
    view_->showCount(Counter::kToGo, board.sumTops() + board.columnCount);
    publish([&](PlayObserver& o) { o.blockSentUp(c, topCell.size, topCell.colour); });
}

void PlayModel::queueMoveUp(int c) {
    const int n = autoQueueLength;
    const Cell topCell = board.top(c);
    autoFrom[n] = Point{c, board.columnTop[c]};
    autoTo[n] = Point{topCell.colour, topCell.size};
    board.moveUp(c);  // no hint mark now: the animation redraws them at its end
    const int row = board.columnTop[c];
    if (row >= 0)
        autoQueue[n] = QueuedMoveUp{c, row, board.cells[c][row].size, board.cells[c][row].colour};
    else
        autoQueue[n] = QueuedMoveUp{c, row, 0, 0};
    autoQueueLength = n + 1;
    view_->showCount(Counter::kToGo, board.sumTops() + board.columnCount);
    publish([&](PlayObserver& o) { o.blockSentUp(c, topCell.size, topCell.colour); });
}

void PlayModel::moveUpAllFree() {
    board.sendUpFree([this](int c) {
        // Between two emptyings of the queue no more than the game's blocks
        // can go up; should it ever be full, show the move-up at once rather
        // than write past the queue.
        if (rules.soundOn || autoQueueLength >= kMaxQueue)
            moveUpNow(c);
        else
            queueMoveUp(c);
    });
}

void PlayModel::startQueueAnimation() {
    if (closed) return;  // the quit has stopped the clock for good
    autoStepLimit = autoQueueLength + 1;
    animating = true;
    view_->startAnimationClock();
}

void PlayModel::stopAnimation() {
    animating = false;
    view_->stopAnimationClock();
    animationStep = 0;
}

void PlayModel::tick() {
    const int t = ++animationStep;
    // The queue was emptied after this animation started (a replayed move of
    // the quick start): the remaining ticks draw nothing.
    if (t < autoStepLimit - autoQueueLength) return;
    if (t < autoStepLimit) {
        const int i = t - 1;
        view_->eraseBlock(autoFrom[i].x, autoFrom[i].y);
        view_->drawBaseBlock(autoTo[i].x, autoTo[i].y);
        view_->drawQueuedMove(autoQueue[i]);
        return;
    }
    if (!sweeping) view_->drawAllHintMarks();
    stopAnimation();
    if (!sweeping) return;
    if (board.emptyColumnsLess1() >= 0) {
        runSweepStep();
    } else {
        view_->drawAllHintMarks();
        stopSweep();
    }
}

}  // namespace quorvel
