// The aids on top of the rules: the hint bar, the hint action, and the
// sweep that finishes a nearly solved game.
#include "core/PlayModel.h"

namespace quorvel {

void PlayModel::showHintBar(bool clear) {
    shown.hintBar = !clear;
    view_->showHintBar(clear);
}

void PlayModel::refreshHintBar() {
    const int c = board.firstColumnWithFlaggedTop();
    showHintBar(!(c >= 0 && !sweeping));
}

void PlayModel::hintOnTop() {
    Board& b = board;
    showHintBar(true);
    const int S = b.selectedColumn;
    if (S != -1) {
        drawRunPlain(S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S], true);
        b.selectedColumn = -1;
    }
    moveUpAllFree();
    checkSolvedAndOfferSweep();
}

void PlayModel::hintAction() {
    hintOnTop();
    if (!rules.soundOn) startQueueAnimation();
}

// After blocks have gone up: the win when the board is empty, else perhaps
// the offer to sweep up the rest.
void PlayModel::checkSolvedAndOfferSweep() {
    board.topSum = board.sumTops();
    if (board.cleared()) {
        cue(Cue::kSolved);
        win(WinKind::kByPlayer);
    }
    if (sweepCheck()) offerSweep();
}

// The banner shows again for a board already empty; the observers hear of
// the win once.
void PlayModel::win(WinKind how) {
    setSweepOffer(false);
    if (how == WinKind::kBySweep) sweeping = 0;
    shown.win = std::uint8_t(1 + int(how));
    shown.sweepOffer = 0;  // the banner takes the sweep label's place
    view_->showWin(how);
    if (!inProgress_) return;
    inProgress_ = false;
    publish([&](PlayObserver& o) { o.gameWon(how, board.movesMade); });
}

// Few blocks left, the board not yet empty, automatic moves on, no offer yet.
bool PlayModel::sweepCheck() const {
    return board.nearlyCleared(deals.sweepLimit) && rules.autoOn && !sweepOffered;
}

void PlayModel::setSweepOffer(bool offered) {
    sweepOffered = offered;
    view_->enableSweep(offered);
}

void PlayModel::showSweepOffer() {
    shown.sweepOffer = 1;
    view_->showSweepOffer();
}

void PlayModel::hideSweepOffer() {
    shown.sweepOffer = 0;
    view_->hideSweepOffer();
}

void PlayModel::offerSweep() {
    const int e = board.emptyColumnsLess1();
    if (e < 0) return;
    if (e == 0 && board.findUncoveringColumn() == -1) return;
    cue(Cue::kSweep);
    showSweepOffer();
    setSweepOffer(true);
}

void PlayModel::sweepButton() {
    if (!rules.soundOn) sweeping = 1;
    runSweepStep();
}

void PlayModel::runSweepStep() {
    autoQueueLength = 0;
    sweepStep();
    if (!rules.soundOn) startQueueAnimation();
}

void PlayModel::sweepStep() {
    Board& b = board;
    auto wonBySweep = [&] {
        b.topSum = b.sumTops();
        if (!b.cleared()) return false;
        cue(Cue::kSolved);
        win(WinKind::kBySweep);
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
        if (!rules.soundOn) return;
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
    view_->showCount(Counter::kMoves, b.movesMade);
    if (rules.autoOn) refreshHintBar();
    b.selectedColumn = -1;
    if (rules.autoOn) moveUpAllFree();
    if (wonBySweep()) return;
    if (rules.soundOn) {
        if (b.emptyColumnsLess1() < 0)
            stopSweep();
        else
            sweepStep();
    }
}

void PlayModel::stopSweep() {
    setSweepOffer(false);
    hideSweepOffer();
    sweeping = 0;
    view_->showOops();
    showHintBar(true);
    cue(Cue::kUnselect);
}

}  // namespace quorvel
