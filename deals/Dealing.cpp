// deals/ owns TJForm's dealing: GO here, Again and the size change in
// Replay.cpp. It may include game/QuorvelUnit.h, core/ and platform/; the
// deal engine, the screening and the search themselves are in core/.
//
// GO: the next screened deal of the size's sequence, shown, and the sequence
// stepped on for the next one.
#include "game/QuorvelUnit.h"

namespace quorvel {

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
    const int blocks = n * n;
    // Minus topSum after the free blocks are taken off: the blocks free at the start.
    const int freeBase = blocks - b.columnCount;

    for (;;) {
        Timer1.setEnabled(false);
        Timer1.Tag = 0;
        Timer2.setEnabled(false);
        Timer2.Tag = 0;
        autoQueueLength = 0;
        OptionsPanel.hide();
        wrongLabel.hide();
        oopsLabel.hide();
        rewardLabel.hide();
        welcomeLabel.hide();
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
        showCount(togoLabel, blocks);

        makeLayoutOrQuit();
        if (closing) return;
        const DealVerdict verdict = screenNewDeal(b, d, search);
        if (verdict != DealVerdict::kTooEasy) showCount(freenumLabel, freeBase - b.topSum);
        if (verdict == DealVerdict::kAccepted) quickButton.setEnabled(false);
        dealSearched = verdict == DealVerdict::kSearched;
        if (isAccepted(verdict)) break;

        // Rejected: the sequence moves on only by the size rotation and what
        // the sequence step changes.
        d.stepSizeRotation(b);
    }

    d.storePrevRecord(n);
    if (autoOn) refreshHintBar();
    b.movesMade = 0;  // the search counted its trial moves here
    drawBoardFrame();
    cue("next.wav");
    drawDealtBoard();

    d.stepForNextDeal(b);
    d.storeCurrRecord(n);
}

}  // namespace quorvel
