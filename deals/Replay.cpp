// Again, and the change of game size.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::replayDeal() {
    // newDeal loads no record itself, so the one to repeat has to be loaded before it runs.
    deals.loadPrevRecord(board.gameSize);
    movesnumLabel.setCaption("-");
    togoLabel.setCaption("-");
    deals.replayPending = 1;
    newDeal();
}

void TJForm::changeGameSize(int n) {
    hintontopLabel.setCaption(" ");
    freenumLabel.setCaption("-");
    movesnumLabel.setCaption("0");
    togoLabel.setCaption("0");
    board.setGameSize(n);
    deals.initDealTables(board);
    // Has to follow setGameSize, whose size it reads, and initDealTables, which would reset
    // arrangementCounts to 1; it brings the size's saved records into range before loadCurrRecord.
    setUpSize();
    deals.loadCurrRecord(n);
    layOutAll();
    showSolvedState();
    OptionsPanel.setVisible(false);
    invalidate();
}

void TJForm::game3ButtonClick() { changeGameSize(3); }
void TJForm::game4ButtonClick() { changeGameSize(4); }
void TJForm::game5ButtonClick() { changeGameSize(5); }

}  // namespace quorvel
