// GO: the next screened deal of the size's sequence, shown, and the sequence
// stepped on for the next one.
#include "game/QuorvelUnit.h"

namespace quorvel {

namespace {

struct DealLimits {
    const char* togoText;  // blocks left to move up
    int freeBase;          // N*N - columnCount: minus topSum, the blocks free at the start
    int screenLimit;       // below it the search is skipped
};

DealLimits dealLimits(int n) {
    switch (n) {
        case 5: return {"25", 19, 13};
        case 4: return {"16", 11, 8};
        default: return {"9", 5, 3};
    }
}

int wrapUp(int value, int max) { return value + 1 > max ? 0 : value + 1; }

}  // namespace

void TJForm::setUpSize() {
    BLabel.setVisible(board.gameSize >= 4);
    NLabel.setVisible(board.gameSize >= 5);
    deals.setUpSize(board);
}

void TJForm::makeLayoutOrQuit() {
    if (!deals.makeLayout(board)) saveSettingsAndQuit();
}

void TJForm::newDeal() {
    Board& b = board;
    DealEngine& d = deals;
    const int n = b.gameSize;
    const DealLimits limits = dealLimits(n);

    for (;;) {
        Timer1.setEnabled(false);
        Timer1.Tag = 0;
        Timer2.setEnabled(false);
        Timer2.Tag = 0;
        autoQueueLength = 0;
        for (platform::TControl* c : {static_cast<platform::TControl*>(&OptionsPanel),
                                      static_cast<platform::TControl*>(&wrongLabel),
                                      static_cast<platform::TControl*>(&oopsLabel),
                                      static_cast<platform::TControl*>(&rewardLabel),
                                      static_cast<platform::TControl*>(&welcomeLabel)})
            c->setVisible(false);
        quickButton.setEnabled(true);
        SweepButton.setEnabled(false);
        freenumLabel.setCaption("-");
        clearKeyLetters();
        rewardLabel.setCaption("YOU DID IT!");
        sweeping = 0;
        b.movesMade = 0;
        movesnumLabel.setCaption("0");
        d.initDealTables(b);
        showHintBar(true);
        togoLabel.setCaption(limits.togoText);

        makeLayoutOrQuit();
        if (closing) return;
        d.buildDeal(b);
        b.removeFreeBlocks();
        b.topSum = b.sumTops();

        bool accepted = false;
        dealSearched = false;
        if (b.topSum > d.easyLimit) {
            showCount(freenumLabel, limits.freeBase - b.topSum);
            d.layOutDeal(b);
            if (b.topSum < limits.screenLimit) {
                quickButton.setEnabled(false);
                accepted = true;
            } else {
                search.searchResult = 2;
                search.screenDeal(b, d);
                accepted = search.searchResult == 1;
                dealSearched = accepted;
                d.layOutDeal(b);
            }
        }
        if (accepted) break;

        // Rejected: the sequence moves on only by the size rotation and what
        // the sequence step changes.
        if (++d.sizeRotation > n - 1) {
            d.sizeRotation = 0;
            d.advanceSequence(b);
        }
    }

    d.storePrevRecord(n);
    if (autoOn) refreshHintBar();
    b.movesMade = 0;  // the search counted its trial moves here
    drawBoardFrame();
    cue("next.wav");
    drawDealtBoard();

    if (n >= 4) {
        d.colourTurn = wrapUp(d.colourTurn, d.colourTurnMax);
        d.columnShift = wrapUp(d.columnShift, n);
        d.kindShuffle = d.kindShuffle - 1 < 0 ? d.kindShuffleMax : d.kindShuffle - 1;
    }
    if (++d.sizeRotation > n - 1) {
        d.sizeRotation = 0;
        d.advanceSequence(b);
        if (n == 3) d.colourTurn = wrapUp(d.colourTurn, d.colourTurnMax);
    }
    d.storeCurrRecord(n);
}

}  // namespace quorvel
