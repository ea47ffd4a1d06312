// The player's choice of a column: select a run, move it, refuse it, or send
// a next-to-move-up top block up.
#include "game/QuorvelUnit.h"

namespace quorvel {

namespace {

// Redraws a run (or the lower part of one) without the selection outline.
void drawRunPlain(TJForm& f, int column, int fromRow, int toRow, bool withHints) {
    for (int row = fromRow; row <= toRow; ++row) {
        f.drawBlock(column, row, 12, false);
        if (withHints && f.board.cells[column][row].nextUp) f.drawHintMark(column, row, 4);
    }
}

}  // namespace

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
        for (int i = b.liftExtra[c]; i >= 0; --i) drawBlock(c, b.columnTop[c] - i, 12, true);
        b.selectedColumn = c;
        return;
    }

    const int S = b.selectedColumn;
    const int s = b.top(S).size;
    bool moved = false;
    if (b.columnTop[c] < 0) {
        moveSelectedRun(c);
        if (autoOn) refreshHintBar();
        // topSum is not recomputed: a move into an empty column leaves the
        // sum of tops as it was.
        if (-b.columnCount < b.topSum && b.topSum < deals.sweepLimit && autoOn &&
            SweepButton.enabled() && b.emptyColumnsLess1() < 0) {
            SweepButton.setEnabled(false);
            hideSweepOffer();
            offerSweep();
        }
        b.selectedColumn = -1;
        moved = true;
    } else {
        const int t = b.top(c).size;
        if (t > s) {
            const int d = t - s - 1;
            if (b.liftExtra[S] > d) {
                // Only the upper part of the run fits: the rest stays, plain.
                drawRunPlain(*this, S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S] - 1, false);
                b.liftExtra[S] = d;
            }
            if (t == b.liftExtra[S] + s + 1) {
                moveSelectedRun(c);
                if (autoOn) refreshHintBar();
                b.selectedColumn = -1;
                b.topSum = b.sumTops();
                if (sweepCheck()) offerSweep();
                moved = true;
            }
        }
    }

    if (!moved) {
        if (c != S && !soundOn) wrongLabel.setVisible(true);
        cue("unselect.wav");
        drawRunPlain(*this, S, b.columnTop[S] - b.liftExtra[S], b.columnTop[S], hintsOn);
        b.selectedColumn = -1;
        return;
    }
    ++b.movesMade;
    showCount(movesnumLabel, b.movesMade);
}

void TJForm::moveSelectedRun(int T) {
    Board& b = board;
    const int S = b.selectedColumn;
    const int k = b.liftExtra[S] + 1;
    for (int i = 0; i < k; ++i) {
        eraseBlock(S, b.columnTop[S]);
        --b.columnTop[S];
    }
    ++b.columnTop[S];
    settleColumn(S);
    for (int j = 1; j <= k; ++j) {
        Cell& from = b.cells[S][b.columnTop[S] + j];
        const int targetRow = b.columnTop[T] + j;
        Cell& to = b.cells[T][targetRow];
        // nextUp is not copied: a run never holds a flagged block.
        to.size = from.size;
        to.colour = from.colour;
        from.size = -1;
        cue("move.wav");
        drawBlock(T, targetRow, 12, false);
        b.blockWhere[to.size][to.colour] = CellPos{T, targetRow};
    }
    b.columnTop[T] += k;
    b.computeLift(S);
    b.computeLift(T);
}

void TJForm::settleColumn(int c) {
    Board& b = board;
    if (b.columnTop[c] > 0) {
        --b.columnTop[c];
        drawBlock(c, b.columnTop[c], 12, false);
        if (b.cells[c][b.columnTop[c]].nextUp && hintsOn) drawHintMark(c, b.columnTop[c], 4);
    } else {
        drawEmptyColumn(c);
        b.columnTop[c] = -1;
    }
}

}  // namespace quorvel
