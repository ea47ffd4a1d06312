// The message row, the counters, the win banner and its blinking marks.
#include <cstdio>

#include "core/LayoutOffsets.h"
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::showCount(TLabel& label, int value) {
    // An int of 32 bits needs at most 12 bytes here: "-2147483648" is 11 characters, plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label.setCaption(text);
}

void TJForm::showHintBar(bool clear) {
    if (clear) {
        hintontopLabel.setCaption(" ");
        hintontopLabel.setEnabled(false);
        hintontopLabel.setShowHint(false);
    } else {
        hintontopLabel.setCaption("^^^^ HINT ^^^^^^^  HINT  ^^^^^^^ HINT ^^^^");
        hintontopLabel.setEnabled(true);
        hintontopLabel.setShowHint(true);
    }
}

// Sets only the caption of rewardLabel; showWinBanner is what makes it visible. The hint, spot and
// shape buttons call this too, just before redrawBoard, whether or not the game is won.
void TJForm::showSolvedState() {
    rewardLabel.setCaption(" * SOLVED * ");
    movesnumLabel.setVisible(false);
    freenumLabel.setVisible(false);
    togoLabel.setVisible(false);
    clearKeyLetters();
}

void TJForm::clearKeyLetters() {
    for (TLabel* key : {&ZLabel, &XLabel, &CLabel, &VLabel, &BLabel, &NLabel}) key->setCaption("");
}

void TJForm::showWinBanner() {
    if (closing) return;  // nothing is drawn and no timer starts after the quit
    sweepLabel.setVisible(false);
    rewardLabel.setVisible(true);
    drawMarkStrip("  ^  ");
    // Counted from Tag 0, a limit of 4 gives three drawing ticks (marks, blanks, marks); the
    // fourth only stops the timer, so the marks stay on screen.
    blinkLimit = 4;
    Timer2.setEnabled(true);  // already running: only the limit changes
}

void TJForm::Timer2Timer() {
    const int old = Timer2.Tag;
    const bool welcome = welcomeShown;
    const int count = welcome ? geometry::kBlinkCountWelcome : geometry::kBlinkCountBanner;
    const int offset = welcome ? geometry::kBlinkOffsetWelcome : geometry::kBlinkOffsetBanner;
    Timer2.Tag = old + 1;
    if (Timer2.Tag >= blinkLimit) {
        // Tag goes back to 0 with the stop, so the next run starts on an even tick, which draws
        // marks.
        Timer2.setEnabled(false);
        Timer2.Tag = 0;
        return;
    }
    Canvas.Brush.color = windowColour;
    const int L = boardLeft();
    const int y = hintontopLabel.top() + geometry::kBlinkDrop;
    // The spaces erase the marks of the tick before, painted in the brush colour set above.
    const char* mark = old % 2 == 0 ? "^^ " : "    ";
    for (int i = 1; i <= count - 1; ++i) Canvas.TextOut(L + geometry::kBlinkPitch * i, y, mark);
    for (int i = 1; i <= count - 1; ++i) Canvas.TextOut(L + offset + geometry::kBlinkPitch * i, y, mark);
}

}  // namespace quorvel
