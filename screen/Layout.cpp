// screen/ owns TJForm's place in the window and its drawing: the layout
// pass here, the hit regions, the board and cylinder drawing. It may include
// game/QuorvelUnit.h, core/ (the geometry and its tables) and platform/.
//
// Where the board sits in the window: the layout pass run on every resize
// and every change of size, the window's restored size, and the display
// mode switch.
#include "core/LayoutOffsets.h"
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"

namespace quorvel {

using namespace geometry;

namespace {

// The window's design size, kept whenever it is not maximised.
constexpr int kRestoreWidth = 640;
constexpr int kRestoreHeight = 480;
// A maximised window is nudged past the screen edge so its border is hidden.
constexpr int kMaximisedOrigin = -3;

// Resizes seen this run; only the first one checks the sounds.
int resizeCount = 0;

}  // namespace

void resetFirstResizeCounter() { resizeCount = 0; }

void TJForm::FormResize() {
    const bool firstResize = resizeCount == 0;
    resizeCount = 1;
    layOutWindow();
    // The start-up cues hold the thread, and a missing "snapto.wav" stops it
    // for a box: the player sees the finished start screen behind both, not
    // the controls at their design places.
    if (!firstResize) return;
    if (!closing) update();
    checkStartUpSounds();
}

// Played whatever the sound option says: without "snapto.wav" the game has
// nothing to pace its move-ups with sound on, and the player should know
// before the first game.
void TJForm::checkStartUpSounds() {
    platform::playSound("lifeis.wav");
    if (!platform::playSound("snapto.wav")) {
        platform::showWarningBox("Missing Wave File: 'snapto.wav' ",
                                 "The game will work but may be too fast.\nTry sound off.");
    }
}

void TJForm::layOutWindow() {
    restoreTop = (platform::screenHeight() - height()) / 2;
    restoreLeft = (platform::screenWidth() - width()) / 2;
    restoreWidth = kRestoreWidth;
    restoreHeight = kRestoreHeight;

    // The window state is read from the window system each time; nothing is
    // recorded here. A closing window lays nothing out.
    if (closing) return;

    if (windowState() == platform::WindowState::Normal) {
        setBounds(restoreLeft, restoreTop, restoreWidth, restoreHeight);
        modeButton.setEnabled(false);
        setBorderIcons(borderIcons() | platform::biMaximize);
        displayMode = 1;
    } else {
        setBounds(kMaximisedOrigin, kMaximisedOrigin, width(), height());
        modeButton.setEnabled(true);
    }

    // The outer width, not the client width: the board then has the same
    // place in the restored window as in the design.
    centreX = width() / 2;
    centreY = (clientHeight() - AllPanel.height()) / 2;
    boardRect = Rect{centreX - kBoardLeftOfCentre, centreY - kBoardHalfHeight, centreX + kBoardRightOfCentre,
                     centreY + kBoardHalfHeight};
    tableRect = Rect{centreX - kTableLeftOfCentre, centreY - kTableAboveCentre, centreX + kTableRightOfCentre,
                     centreY + kTableBelowCentre};

    AllPanel.setLeft(boardLeft());
    AllPanel.setTop(boardBottom() + kPanelGap);
    OptionsPanel.setLeft(boardLeft() + kOptionsPanelInset);
    OptionsPanel.setTop(boardBottom() - kOptionsPanelRise);

    layOutAll();
    showSolvedState();
    invalidate();
}

void TJForm::modeButtonClick() {
    OptionsPanel.hide();
    displayMode = !displayMode;
    unsigned icons = borderIcons();
    if (displayMode) {
        icons |= platform::biMaximize;
    } else {
        icons &= ~unsigned(platform::biMaximize);
    }
    setBorderIcons(icons);
}

LayoutInput TJForm::layoutInput() const {
    return LayoutInput{board.gameSize, deals.unitWide, deals.unitStep, deals.unitHalf,
                       boardLeft(),    boardTop(),     centreY,        hintontopLabel.height()};
}

void TJForm::layOutAll() {
    const LayoutInput in = layoutInput();
    for (int s = 0; s < board.gameSize; ++s) {
        geo.makeShapes(in, s);
        geo.makeCylinderShapes(in, s);  // reads the templates made just before
    }
    geo.layOutBoard(in);
    buildRegions();
    layOutLabels();  // needs the message bar of layOutBoard
    laidOut = true;
    ++layoutPasses_;  // the pictures of the last layout are drawn anew
}

void TJForm::layOutLabels() {
    const int messageTop = geo.messageRect.bottom + kMessageGap;
    const int messageWidth = boardRight() - boardLeft() - kMessageNarrower;
    for (TLabel* label : {&hintontopLabel, &rewardLabel, &welcomeLabel, &sweepLabel})
        label->setBounds(boardLeft() + kMessageInset, messageTop, messageWidth, label->height());

    oopsLabel.setTop(welcomeLabel.top());
    oopsLabel.setLeft(centreX - oopsLabel.width() / 2);
    wrongLabel.setTop(welcomeLabel.top() + welcomeLabel.height() + kWrongLabelGap);
    wrongLabel.setLeft(centreX);

    // The key letters sit on the floor at the front of their column: Z at the
    // floor's left corner, the others just left of the divider's back point.
    // Letters of columns the size does not have are hidden, and their
    // dividers are not laid out.
    ZLabel.setBounds(geo.floorShape[0].x + kKeyLetterInset, geo.floorShape[0].y, ZLabel.width(), ZLabel.height());
    TLabel* keys[] = {&XLabel, &CLabel, &VLabel, &BLabel, &NLabel};
    for (int c = 1; c <= board.gameSize; ++c) {
        const Point* divider = geo.laneDivider[c - 1];
        TLabel& key = *keys[c - 1];
        key.setBounds(divider[2].x - kKeyLetterInset, divider[1].y, key.width(), key.height());
    }

    freenumLabel.setTop(boardTop() + kFreeCountTop);
    freenumLabel.setLeft(boardRight() - freenumLabel.width() - kFreeCountInset);
    movesnumLabel.setTop(freenumLabel.top() + movesnumLabel.height() + kMovesCountGap);
    movesnumLabel.setLeft(boardRight() - kMovesCountInset - movesnumLabel.width());
    togoLabel.setTop(movesnumLabel.top());
    togoLabel.setLeft(boardRight() - kToGoCountInset - togoLabel.width());
}

}  // namespace quorvel
