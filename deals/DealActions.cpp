// deals/ owns TJForm's side of dealing: GO, Again, the quick start and the
// size change as actions of the play model, and the key letters a size
// shows. It may include game/QuorvelUnit.h, core/ and platform/; the rules
// of dealing, the deal engine, the screening and the search are in core/.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::newDeal() { play.apply({PlayActionKind::kGo}); }

void TJForm::replayDeal() { play.apply({PlayActionKind::kAgain}); }

void TJForm::quickStart(bool fromButton) { play.apply({PlayActionKind::kQuickStart, fromButton ? 1 : 0}); }

void TJForm::changeGameSize(int n) { play.apply({PlayActionKind::kChangeSize, n}); }

void TJForm::game3ButtonClick() { changeGameSize(3); }
void TJForm::game4ButtonClick() { changeGameSize(4); }
void TJForm::game5ButtonClick() { changeGameSize(5); }

void TJForm::setUpSize() {
    showKeyLetterCount();
    play.setUpSize();
}

void TJForm::showKeyLetterCount() {
    BLabel.setVisible(board.gameSize >= 4);
    NLabel.setVisible(board.gameSize >= 5);
}

}  // namespace quorvel
