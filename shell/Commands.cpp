// shell/ owns the program's entry, the window design, the settings file, the
// input handlers, the messages and the how-to-play box. It may include
// game/QuorvelUnit.h, core/ and platform/.
//
// Every input of the game window: buttons, option toggles, clickable labels,
// keys and the mouse. The handlers are thin: they hide what the last action
// showed, check whether input is accepted now, and turn the input into an
// action of the play model; the look's own options (hints, spots, shape)
// stay here.
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "shell/About.h"

namespace quorvel {

void TJForm::GoButtonClick() { newDeal(); }

void TJForm::AgainButtonClick() { replayDeal(); }

void TJForm::SweepButtonClick() {
    oopsLabel.setVisible(false);
    play.apply({PlayActionKind::kSweep});
}

void TJForm::quickButtonClick() { quickStart(true); }

void TJForm::hintontopLabelClick() { play.apply({PlayActionKind::kHint}); }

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
    showOptionButton(option, onButton, offButton);
}

void TJForm::showOptionButton(bool on, TSpeedButton& onButton, TSpeedButton& offButton) {
    onButton.setVisible(on);
    offButton.setVisible(!on);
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
void TJForm::SoundButtonClick() {
    play.apply({PlayActionKind::kSetSound, soundOn ? 0 : 1});
    showOptionButton(soundOn, SoundButton, SndOffButton);
}

void TJForm::AutoButtonClick() {
    play.apply({PlayActionKind::kSetAuto, autoOn ? 0 : 1});
    showOptionButton(autoOn, AutoButton, AutoOffButton);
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
    if (play.animating) return;
    int column = -1;
    for (int c = 0; c < board.columnCount && column < 0; ++c)
        if (platform::PtInRegion(columnRegion[c], x, y)) column = c;
    clickColumn(column);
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
    // Before the clock's check: undo and redo finish what it is animating.
    if (key == 'U' || key == platform::vkBack) return undo();
    if (key == 'R') return redo();
    if (play.animating) return;
    static constexpr char kColumnKeys[] = "ZXCVBN";
    switch (key) {
        case ' ': newDeal(); return;
        case 'A': replayDeal(); return;
        case 'S':
            if (play.sweepOffered) SweepButtonClick();
            return;
        case 'H': hintontopLabelClick(); return;
        case 'W':
            if (play.quickStartOffered) quickStart(false);
            return;
        case 'F': toggleZoom(); return;
        case 'I': showMove(); return;
        default: break;
    }
    for (int c = 0; c < 6; ++c) {
        if (key != kColumnKeys[c]) continue;
        clickColumn(c < board.columnCount ? c : -1);  // beyond the board: as a press that hits no column
        return;
    }
}

}  // namespace quorvel
