// Every input of the game window: buttons, option toggles, clickable labels,
// keys and the mouse. The handlers are thin: they hide what the last action
// showed, check whether input is accepted now, and call the operation.
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "shell/About.h"

namespace quorvel {

void TJForm::GoButtonClick() { newDeal(); }

void TJForm::AgainButtonClick() { replayDeal(); }

void TJForm::SweepButtonClick() {
    oopsLabel.setVisible(false);
    if (!soundOn) sweeping = 1;
    runSweepStep();
}

void TJForm::quickButtonClick() { quickStart(true); }

// Deals the current deal again and replays the path its search found. A deal
// accepted without the search has no path of its own, so nothing is
// replayed. A replayed run move whose source top block has become next to
// move up (automatic moves off, or the search moved a flagged block as a
// run) would carry the flag off its block: that block is sent up instead and
// the replay stops there, since the rest of the path no longer describes the
// board. A run move whose source is already empty stops it too.
void TJForm::quickStart(bool fromButton) {
    replayDeal();
    if (dealSearched) replaySearchPath();
    if (fromButton) showHintBar(true);
    if (!soundOn) invalidate();
}

void TJForm::replaySearchPath() {
    for (int i = 0; i < search.searchPathLength; ++i) {
        const SearchMove m = search.searchPath[i];
        if (m.to < 0) {
            board.selectedColumn = -1;
            clickColumn(m.from);
            continue;
        }
        if (board.topIsNextUp(m.from)) {
            board.selectedColumn = -1;
            clickColumn(m.from);
            return;
        }
        // With automatic moves off the replay sends up one block where the
        // search sent up every free one, so a later run move can find its
        // source already emptied. Selecting an empty column would make the
        // move read below its bottom cell; the path has left the board here.
        if (board.columnTop[m.from] < 0) return;
        board.selectedColumn = m.from;
        clickColumn(m.to);
    }
}

void TJForm::hintontopLabelClick() {
    hintOnTop();
    if (!soundOn) startQueueAnimation();
}

void TJForm::QuitButtonClick() { saveSettingsAndQuit(); }

void TJForm::FormClose() { saveSettingsAndQuit(); }

void TJForm::AboutButtonClick() {
    if (!AboutBox) return;
    AboutBox->showWindow();
    AboutBox->bringToFront();
}

void TJForm::OptionsButtonClick() { OptionsPanel.setVisible(!OptionsPanel.visible()); }

void TJForm::CancelBitBtnClick() { OptionsPanel.setVisible(false); }

void TJForm::toggleOption(std::uint8_t& option, TSpeedButton& onButton, TSpeedButton& offButton) {
    option = !option;
    onButton.setVisible(option);
    offButton.setVisible(!option);
}

void TJForm::HintsButtonClick() {
    OptionsPanel.setVisible(false);
    toggleOption(hintsOn, HintsButton, HintsOffButton);
    showSolvedState();
    redrawBoard();
}

void TJForm::SpotsButtonClick() {
    OptionsPanel.setVisible(false);
    toggleOption(spotsOn, SpotsButton, SpotsOffButton);
    showSolvedState();
    redrawBoard();
}

// Nothing else: the panel keeps its visibility and nothing is redrawn.
void TJForm::SoundButtonClick() { toggleOption(soundOn, SoundButton, SndOffButton); }

void TJForm::AutoButtonClick() {
    toggleOption(autoOn, AutoButton, AutoOffButton);
    if (autoOn) {
        refreshHintBar();
        board.topSum = board.sumTops();
        if (sweepCheck()) offerSweep();
    } else {
        SweepButton.setEnabled(false);
        showHintBar(true);
    }
}

void TJForm::ShapeButtonClick() {
    OptionsPanel.setVisible(false);
    shape = shape == kPyramids ? kBlocks : shape == kBlocks ? kCylinders : kPyramids;
    TriButton.setVisible(shape == kPyramids);
    SquButton.setVisible(shape == kBlocks);
    CylButton.setVisible(shape == kCylinders);
    showSolvedState();
    redrawBoard();
}

void TJForm::hideTransientMessages() {
    oopsLabel.setVisible(false);
    wrongLabel.setVisible(false);
    OptionsPanel.setVisible(false);
}

void TJForm::FormMouseDown(int /*button*/, int x, int y) {
    hideTransientMessages();
    if (Timer1.enabled()) return;
    for (int c = 0; c < board.columnCount; ++c) {
        if (platform::PtInRegion(columnRegion[c], x, y)) {
            clickColumn(c);
            return;
        }
    }
    cue("missbase.wav");
}

void TJForm::FormMouseMove(int x, int y) {
    setCursorId(platform::PtInRegion(boardRegion, x, y) ? cursorId : 0);
}

// From fitted to one design pixel a window pixel, and from any other zoom
// to fitted; the choice is kept for the next start.
void TJForm::toggleZoom() {
    const platform::TZoom next = platform::zoomChoice().fit ? platform::kZoomOne : platform::kZoomFit;
    keptZoom = platform::zoomText(next);
    platform::setZoom(next);
}

void TJForm::FormKeyDown(int key) {
    if (key == 'Q') saveSettingsAndQuit();
    hideTransientMessages();
    if (Timer1.enabled()) return;
    static constexpr char kColumnKeys[] = "ZXCVBN";
    switch (key) {
        case ' ': newDeal(); return;
        case 'A': replayDeal(); return;
        case 'S':
            if (SweepButton.enabled()) SweepButtonClick();
            return;
        case 'H': hintontopLabelClick(); return;
        case 'W':
            if (quickButton.enabled()) quickStart(false);
            return;
        case 'F': toggleZoom(); return;
        default: break;
    }
    for (int c = 0; c < 6; ++c) {
        if (key != kColumnKeys[c]) continue;
        if (c < board.columnCount)
            clickColumn(c);
        else
            cue("missbase.wav");  // as a press that hits no column
        return;
    }
}

}  // namespace quorvel
