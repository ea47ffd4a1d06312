// The player's choice of a column: select a run, move it, refuse it, or send
// a next-to-move-up top block up. The board makes every change to the data;
// these handlers add the sounds, the drawing and the labels around it.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::drawRunPlain(int column, int fromRow, int toRow, bool withHints) {
    for (int row = fromRow; row <= toRow; ++row) {
        drawBlock(column, row, kWholeBlock, false);
        if (withHints && board.cells[column][row].nextUp) drawHintMark(column, row, kWholeMark);
    }
}

void TJForm::clickColumn(int c) {
    Board& b = board;
    if (b.selectedColumn == -1 && b.columnTop[c] < 0) {
        cue("missbase.wav");
        return;
    }
    autoQueueLength = 0;

    if (b.selectedColumn == -1 && b.topIsNextUp(c)) {
        showHintBar(true);
        if (autoOn)
            moveUpAllFree();
        else
            moveUpNow(c);
        checkSolvedAndOfferSweep();
        if (!soundOn) startQueueAnimation();
        return;
    }

    if (b.selectedColumn == -1) {
        cue("select.wav");
        b.computeLift(c);
        for (int i = b.liftExtra[c]; i >= 0; --i) drawBlock(c, b.columnTop[c] - i, kWholeBlock, true);
        b.selectedColumn = c;
        return;
    }

    const int S = b.selectedColumn;
    const int k = b.fittingRunLength(S, c);
    if (k == 0) {
        if (c != S && !soundOn) wrongLabel.setVisible(true);
        cue("unselect.wav");
        drawRunPlain(S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S], hintsOn);
        b.selectedColumn = -1;
        return;
    }
    if (b.columnTop[c] < 0) {
        moveSelectedRun(c);
        if (autoOn) refreshHintBar();
        // topSum is not recomputed: a move into an empty column leaves the
        // sum of tops as it was.
        if (b.nearlyCleared(deals.sweepLimit) && autoOn && SweepButton.enabled() && b.emptyColumnsLess1() < 0) {
            SweepButton.setEnabled(false);
            hideSweepOffer();
            offerSweep();
        }
        b.selectedColumn = -1;
    } else {
        // Only the upper part of the run fits: the rest stays, plain.
        if (k <= b.liftExtra[S]) drawRunPlain(S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S] - 1, false);
        moveSelectedRun(c);
        if (autoOn) refreshHintBar();
        b.selectedColumn = -1;
        b.topSum = b.sumTops();
        if (sweepCheck()) offerSweep();
    }
    ++b.movesMade;
    showCount(movesnumLabel, b.movesMade);
}

// The screen follows the data block by block: the run wiped from the top
// down, the column it leaves settled, then each block drawn on the target
// from the bottom up after its sound.
void TJForm::moveSelectedRun(int T) {
    Board& b = board;
    const int S = b.selectedColumn;
    const int k = b.fittingRunLength(S, T);
    for (int i = 0; i < k; ++i) eraseBlock(S, b.columnTop[S] - i);
    const int firstRow = b.columnTop[T] + 1;
    b.moveRun(S, T, k);
    settleColumn(S);
    for (int j = 0; j < k; ++j) {
        cue("move.wav");
        drawBlock(T, firstRow + j, kWholeBlock, false);
    }
}

void TJForm::settleColumn(int c) {
    const int top = board.columnTop[c];
    if (top >= 0) {
        drawBlock(c, top, kWholeBlock, false);
        if (board.cells[c][top].nextUp && hintsOn) drawHintMark(c, top, kWholeMark);
    } else {
        drawEmptyColumn(c);
    }
}

}  // namespace quorvel
