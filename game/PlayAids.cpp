// The aids on top of the rules: the hint bar, hintOnTop, and the sweep that
// finishes a nearly solved game.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::refreshHintBar() {
    const int c = board.firstColumnWithFlaggedTop();
    showHintBar(!(c >= 0 && !sweeping));
}

void TJForm::hintOnTop() {
    Board& b = board;
    showHintBar(true);
    const int S = b.selectedColumn;
    if (S != -1) {
        drawRunPlain(S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S], hintsOn);
        b.selectedColumn = -1;
    }
    moveUpAllFree();
    checkSolvedAndOfferSweep();
}

// After blocks have gone up: the win when the board is empty, else perhaps
// the offer to sweep up the rest.
void TJForm::checkSolvedAndOfferSweep() {
    board.topSum = board.sumTops();
    if (board.cleared()) {
        cue("solved.wav");
        SweepButton.setEnabled(false);
        showWinBanner();
    }
    if (sweepCheck()) offerSweep();
}

// Few blocks left, the board not yet empty, automatic moves on, no offer yet.
bool TJForm::sweepCheck() const {
    return board.nearlyCleared(deals.sweepLimit) && autoOn && !SweepButton.enabled();
}

void TJForm::offerSweep() {
    const int e = board.emptyColumnsLess1();
    if (e < 0) return;
    if (e == 0 && board.findUncoveringColumn() == -1) return;
    cue("sweep.wav");
    showSweepOffer();
    SweepButton.setEnabled(true);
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
        if (!b.cleared()) return false;
        cue("solved.wav");
        SweepButton.setEnabled(false);
        sweeping = 0;
        rewardLabel.setCaption("WE DID IT!");
        showWinBanner();
        return true;
    };

    if (!sweeping) {
        if (b.firstColumnWithFlaggedTop() >= 0) {
            hintOnTop();
            if (wonBySweep()) return;
        }
    } else if (b.firstColumnWithFlaggedTop() >= 0) {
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

    const int E = b.firstEmptyColumn();
    if (E < 0) {
        stopSweep();
        return;
    }
    int source = b.findUncoveringColumn();
    if (source == -1) source = b.firstColumnHoldingFlag();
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
