// The player's choice of a column: select a run, move it, refuse it, or send
// a next-to-move-up top block up. The board makes every change to the data;
// the view is told, in the game's order, what to play and draw around it.
#include "core/PlayModel.h"

namespace quorvel {

void PlayModel::drawRunPlain(int column, int fromRow, int toRow, bool withHints) {
    for (int row = fromRow; row <= toRow; ++row) {
        view_->drawBlock(column, row, false);
        if (withHints && board.cells[column][row].nextUp) view_->drawHintMark(column, row);
    }
}

// A column beyond the board (a press that hits none) only sounds the miss.
void PlayModel::chooseColumn(int c) {
    Board& b = board;
    if (c < 0 || c >= b.columnCount) {
        cue(Cue::kMissBase);
        return;
    }
    if (b.selectedColumn == -1 && b.columnTop[c] < 0) {
        cue(Cue::kMissBase);
        return;
    }
    autoQueueLength = 0;

    if (b.selectedColumn == -1 && b.topIsNextUp(c)) {
        showHintBar(true);
        if (rules.autoOn)
            moveUpAllFree();
        else
            moveUpNow(c);
        checkSolvedAndOfferSweep();
        if (!rules.soundOn) startQueueAnimation();
        return;
    }

    if (b.selectedColumn == -1) {
        cue(Cue::kSelect);
        b.computeLift(c);
        for (int i = b.liftExtra[c]; i >= 0; --i) view_->drawBlock(c, b.columnTop[c] - i, true);
        b.selectedColumn = c;
        return;
    }

    const int S = b.selectedColumn;
    const int k = b.fittingRunLength(S, c);
    if (k == 0) {
        if (c != S && !rules.soundOn) view_->showWrong();
        cue(Cue::kUnselect);
        drawRunPlain(S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S], true);
        b.selectedColumn = -1;
        return;
    }
    if (b.columnTop[c] < 0) {
        moveSelectedRun(c);
        if (rules.autoOn) refreshHintBar();
        // topSum is not recomputed: a move into an empty column leaves the
        // sum of tops as it was.
        if (b.nearlyCleared(deals.sweepLimit) && rules.autoOn && sweepOffered && b.emptyColumnsLess1() < 0) {
            setSweepOffer(false);
            hideSweepOffer();
            offerSweep();
        }
        b.selectedColumn = -1;
    } else {
        // Only the upper part of the run fits: the rest stays, plain.
        if (k <= b.liftExtra[S]) drawRunPlain(S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S] - 1, false);
        moveSelectedRun(c);
        if (rules.autoOn) refreshHintBar();
        b.selectedColumn = -1;
        b.topSum = b.sumTops();
        if (sweepCheck()) offerSweep();
    }
    ++b.movesMade;
    view_->showCount(Counter::kMoves, b.movesMade);
}

// The screen follows the data block by block: the run wiped from the top
// down, the column it leaves settled, then each block drawn on the target
// from the bottom up after its sound.
void PlayModel::moveSelectedRun(int T) {
    Board& b = board;
    const int S = b.selectedColumn;
    const int k = b.fittingRunLength(S, T);
    for (int i = 0; i < k; ++i) view_->eraseBlock(S, b.columnTop[S] - i);
    const int firstRow = b.columnTop[T] + 1;
    b.moveRun(S, T, k);
    settleColumn(S);
    RunMove move{S, T, k, {}};
    for (int j = 0; j < k; ++j) {
        cue(Cue::kMove);
        view_->drawBlock(T, firstRow + j, false);
        if (j < kMaxSizes) move.blocks[j] = b.cells[T][firstRow + j];
    }
    publish([&](PlayObserver& o) { o.moveMade(move); });
}

void PlayModel::settleColumn(int c) {
    const int top = board.columnTop[c];
    if (top >= 0) {
        view_->drawBlock(c, top, false);
        if (board.cells[c][top].nextUp) view_->drawHintMark(c, top);
    } else {
        view_->drawEmptyColumn(c);
    }
}

}  // namespace quorvel
