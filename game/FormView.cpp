// The play model's calls as the game window shows them: the hint marks only
// while the player has hints on, the counters as decimal captions, the
// animation clock as Timer1.
#include "game/FormView.h"

#include <cstring>

#include "game/QuorvelUnit.h"
#include "platform/Sound.h"

namespace quorvel {

namespace {

constexpr const char* kWinCaption = "YOU DID IT!";
constexpr const char* kSweepWinCaption = "WE DID IT!";

TLabel& counterLabel(TJForm& f, Counter counter) {
    switch (counter) {
        case Counter::kMoves: return f.movesnumLabel;
        case Counter::kToGo: return f.togoLabel;
        case Counter::kFree: break;
    }
    return f.freenumLabel;
}

}  // namespace

void FormView::cue(Cue cue) { platform::playSound(cueWave(cue)); }

void FormView::drawBlock(int column, int row, bool outlined) { form_.drawBlock(column, row, kWholeBlock, outlined); }

void FormView::eraseBlock(int column, int row) { form_.eraseBlock(column, row); }

void FormView::drawHintMark(int column, int row) {
    if (form_.hintsOn) form_.drawHintMark(column, row, kWholeMark);
}

void FormView::drawPassedHintMark(int column, int row) {
    if (form_.hintsOn) form_.drawHintMark(column, row, form_.board.hintMarkPoints(column, row, form_.shape));
}

void FormView::drawAllHintMarks() {
    if (form_.hintsOn) form_.drawAllHintMarks();
}

void FormView::drawEmptyColumn(int column) { form_.drawEmptyColumn(column); }

void FormView::drawBaseBlock(int colour, int size) { form_.drawBaseBlock(colour, size); }

void FormView::drawQueuedMove(const QueuedMoveUp& move) { form_.drawQueuedMove(move); }

void FormView::drawDealtBoard() { form_.drawDealtBoard(); }

void FormView::drawBoardFrame() { form_.drawBoardFrame(); }

// What the last action left showing goes, as at a new deal; the win banner
// comes back with the position that has it (the model shows it after this).
void FormView::positionRestored() {
    TJForm& f = form_;
    // A game brought back onto the start screen gets the banner a deal
    // gets; within a deal only the sweep's own banner is taken back.
    const bool dealsBanner =
        f.welcomeLabel.visible() || std::strcmp(f.rewardLabel.caption(), kSweepWinCaption) == 0;
    hideLastMessages();
    if (dealsBanner) f.rewardLabel.setCaption(kWinCaption);
    // Before the first layout there are no polygons: the first paint draws it.
    if (!f.laidOut) return f.invalidate();
    // The board's frame is drawn over the column letters; written again,
    // as a deal writes them, they are painted over it.
    f.clearKeyLetters();
    f.redrawBoard();
}

void FormView::showCount(Counter counter, int value) { form_.showCount(counterLabel(form_, counter), value); }

void FormView::showNoCount(Counter counter) { counterLabel(form_, counter).setCaption("-"); }

void FormView::showHintBar(bool clear) { form_.showHintBar(clear); }

void FormView::showOops() { form_.oopsLabel.setVisible(true); }

void FormView::showWrong() { form_.wrongLabel.setVisible(true); }

void FormView::showSweepOffer() { form_.showSweepOffer(); }

void FormView::hideSweepOffer() { form_.hideSweepOffer(); }

void FormView::enableSweep(bool offered) { form_.SweepButton.setEnabled(offered); }

void FormView::enableQuickStart(bool offered) { form_.quickButton.setEnabled(offered); }

void FormView::showWin(WinKind how) {
    if (how == WinKind::kBySweep) form_.rewardLabel.setCaption(kSweepWinCaption);
    form_.showWinBanner();
}

void FormView::hideLastMessages() {
    TJForm& f = form_;
    f.Timer2.setEnabled(false);
    f.Timer2.Tag = 0;
    f.OptionsPanel.hide();
    f.wrongLabel.hide();
    f.oopsLabel.hide();
    f.rewardLabel.hide();
    f.welcomeShown = false;
    f.welcomeLabel.hide();
}

void FormView::showDealStarting() {
    TJForm& f = form_;
    hideLastMessages();
    f.clearKeyLetters();
    f.rewardLabel.setCaption(kWinCaption);
}

void FormView::showSizeChanging() {
    form_.hintontopLabel.setCaption(" ");
    form_.freenumLabel.setCaption("-");
    form_.movesnumLabel.setCaption("0");
    form_.togoLabel.setCaption("0");
}

void FormView::showSizeChanged() {
    form_.showKeyLetterCount();
    form_.layOutAll();
    form_.showSolvedState();
    form_.OptionsPanel.setVisible(false);
    form_.invalidate();
}

void FormView::redrawWindow() { form_.invalidate(); }

void FormView::dealingFailed() { form_.saveSettingsAndQuit(); }

void FormView::startAnimationClock() { form_.Timer1.setEnabled(true); }

void FormView::stopAnimationClock() { form_.Timer1.setEnabled(false); }

}  // namespace quorvel
