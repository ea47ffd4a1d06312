// deals/ owns TJForm's side of dealing: GO, Again, the quick start and the
// size change as actions of the play model, and the key letters a size
// shows. It may include game/QuorvelUnit.h, core/ and platform/; the rules
// of dealing, the deal engine, the screening and the search are in core/.
#include "game/QuorvelUnit.h"

#include "core/DealCode.h"

namespace quorvel {

void TJForm::newDeal() { play.apply({PlayActionKind::kGo}); }

void TJForm::replayDeal() { play.apply({PlayActionKind::kAgain}); }

void TJForm::quickStart(bool fromButton) { play.apply({PlayActionKind::kQuickStart, fromButton ? 1 : 0}); }

void TJForm::changeGameSize(int n) { play.apply({PlayActionKind::kChangeSize, n}); }

bool TJForm::playCode(const std::string& text, std::string& error) {
    const DealCodeReading reading = readDealCode(text);
    if (!reading.ok()) {
        error = reading.why;
        return false;
    }
    if (closing) {
        error = "the game has ended";
        return false;
    }
    play.playDeal(reading.deal);
    return true;
}

// The size is set up first without the size-change action, which would
// drop the kept game on its way.
bool TJForm::resumeKeptGame() {
    if (closing || !records.hasKeptGame()) return false;
    KeptGame kept;
    records.takeKeptGame(kept);
    const int size = kept.positions[std::size_t(kept.present)].board.gameSize;
    if (size != board.gameSize) play.changeGameSize(size);
    return history.resume(kept.positions, kept.present);
}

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
