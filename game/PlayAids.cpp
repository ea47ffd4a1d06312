// The aids on top of the rules: the hint bar, hintOnTop, and the sweep that
// finishes a nearly solved game.
#include "game/QuorvelUnit.h"

namespace quorvel {

namespace {

int firstColumnWithFlaggedTop(const Board& b) {
    for (int c = 0; c < b.columnCount; ++c)
        if (b.topIsNextUp(c)) return c;
    return -1;
}

int firstEmptyColumn(const Board& b) {
    for (int c = 0; c < b.columnCount; ++c)
        if (b.columnTop[c] < 0) return c;
    return -1;
}

int firstColumnHoldingFlag(const Board& b) {
    for (int c = 0; c < b.columnCount; ++c)
        for (int r = 0; r <= b.columnTop[c]; ++r)
            if (b.cells[c][r].nextUp) return c;
    return -1;
}

}  // namespace

void TJForm::refreshHintBar() {
    const int c = firstColumnWithFlaggedTop(board);
    showHintBar(!(c >= 0 && !sweeping));
}

void TJForm::hintOnTop() {
    Board& b = board;
    showHintBar(true);
    const int S = b.selectedColumn;
    if (S != -1) {
        for (int row = b.columnTop[S] - b.liftExtra[S]; row <= b.columnTop[S]; ++row) {
            drawBlock(S, row, 12, false);
            if (b.cells[S][row].nextUp && hintsOn) drawHintMark(S, row, 4);
        }
        b.selectedColumn = -1;
    }
    moveUpAllFree();
    checkSolvedAndOfferSweep();
}

// After blocks have gone up: the win when the board is empty, else perhaps
// the offer to sweep up the rest.
void TJForm::checkSolvedAndOfferSweep() {
    board.topSum = board.sumTops();
    if (board.topSum < -board.gameSize) {
        cue("solved.wav");
        SweepButton.setEnabled(false);
        showWinBanner();
    }
    if (sweepCheck()) offerSweep();
}

// Few blocks left, the board not yet empty, automatic moves on, no offer yet.
bool TJForm::sweepCheck() const {
    return -board.columnCount < board.topSum && board.topSum < deals.sweepLimit && autoOn &&
           !SweepButton.enabled();
}

void TJForm::offerSweep() {
    const int e = board.emptyColumnsLess1();
    if (e < 0) return;
    if (e == 0 && findUncoveringColumn() == -1) return;
    cue("sweep.wav");
    showSweepOffer();
    SweepButton.setEnabled(true);
}

// A column whose top run, moved away, uncovers a next-to-move-up block. The
// walk follows sizes only (unlike a run it does not stop at flags), and for a
// top sequence of exactly two blocks the block under it is not examined.
int TJForm::findUncoveringColumn() const {
    const Board& b = board;
    for (int col = 0; col < b.columnCount; ++col) {
        const int t = b.columnTop[col];
        if (t <= 0) continue;
        if (b.cells[col][t - 1].nextUp) return col;
        for (int d = t - 1; d >= 0; --d) {
            const int n = t - d;
            if (b.cells[col][d].size != b.cells[col][t].size + n) break;
            if (d < t - 1) {
                if (b.cells[col][d].nextUp) return col;
                if (d > 0 && b.cells[col][d - 1].nextUp) return col;
            }
        }
    }
    return -1;
}

void TJForm::runSweepStep() {
    autoQueueLength = 0;
    sweepStep();
    if (!soundOn) startQueueAnimation();
}

void TJForm::sweepStep() {
    Board& b = board;
    auto wonBySweep = [&] {
        b.topSum = b.sumTops();
        if (b.topSum >= -b.gameSize) return false;
        cue("solved.wav");
        SweepButton.setEnabled(false);
        sweeping = 0;
        rewardLabel.setCaption("WE DID IT!");
        showWinBanner();
        return true;
    };

    if (!sweeping) {
        if (firstColumnWithFlaggedTop(b) >= 0) {
            hintOnTop();
            if (wonBySweep()) return;
        }
    } else if (firstColumnWithFlaggedTop(b) >= 0) {
        // A timer-driven step that meets a flagged top (uncovered by the
        // player's last move, or by the sweep's own move with automatic moves
        // off) sends the free blocks up first: a flagged block is never
        // carried between columns. With sound off those move-ups are the
        // whole step, so the animation never shows a column empty that this
        // step has filled; the animation's end continues the sweep.
        showHintBar(true);
        moveUpAllFree();
        if (wonBySweep()) return;
        if (!soundOn) return;
    }

    const int E = firstEmptyColumn(b);
    if (E < 0) {
        stopSweep();
        return;
    }
    int source = findUncoveringColumn();
    if (source == -1) source = firstColumnHoldingFlag(b);
    b.selectedColumn = source;
    if (source == -1) {
        stopSweep();
        return;
    }
    b.computeLift(source);
    moveSelectedRun(E);
    ++b.movesMade;
    showCount(movesnumLabel, b.movesMade);
    if (autoOn) refreshHintBar();
    b.selectedColumn = -1;
    if (autoOn) moveUpAllFree();
    if (wonBySweep()) return;
    if (soundOn) {
        if (b.emptyColumnsLess1() < 0)
            stopSweep();
        else
            sweepStep();
    }
}

void TJForm::stopSweep() {
    SweepButton.setEnabled(false);
    hideSweepOffer();
    sweeping = 0;
    oopsLabel.setVisible(true);
    showHintBar(true);
    cue("unselect.wav");
}

}  // namespace quorvel
