// shell/ owns the program around TJForm: the entry, the window design here,
// the settings file, the input handlers, the messages and the how-to-play
// box. It may include game/QuorvelUnit.h, core/ and platform/.
//
// The game window as it is designed: its properties, every control with its
// place, text, look and start state, and the handler each event is bound to;
// then the start-up of the window object and its end.
#include <algorithm>

#include "core/LayoutOffsets.h"
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "shell/ControlDesign.h"

namespace quorvel {

using platform::Alignment;
using platform::BevelKind;
using platform::TFont;
using namespace design;

namespace {

// The same number is used to register the picture and to select it in the constructor, so the two
// uses must stay equal or the window would ask for a cursor nobody registered.
constexpr int kCursorSilverArrow = 100;

}  // namespace

// The order of the steps matters. The design is built first because the later steps change
// controls that it sets up. The settings are read before the board is sized, before the record for
// board.gameSize is loaded and before the option buttons are matched to their flags, so those
// three work on the values then in force. The live solver mode and the players' bar come last and
// follow the caller's options.
TJForm::TJForm(const GameOptions& options) : platform::TForm("JForm"), options_(options) {
    // The global pointer is set before anything else, so code reached from the rest of the
    // constructor can already find the window through it, though the window is still half built at
    // that point.
    JForm = this;
    buildDesign();

    Canvas.Pen.width = 2;
    Canvas.Font.name = kArial;
    Canvas.Font.bold = true;
    Canvas.Font.color = platform::clSilver;

    platform::registerCursor(kCursorSilverArrow, ":/silverarrow.svg", 0, 0);
    cursorId = kCursorSilverArrow;

    // Blanks the text that buildDesign gave this label, so the designed sentence does not stand on
    // the board at the start.
    hintontopLabel.setCaption(" ");

    // These start values are set ahead of readSettings, so nothing the settings may bring back is
    // overwritten here.
    deals.replayPending = 0;
    closing = 0;
    displayMode = 0;

    deals.initDealTables(board);
    readSettings();
    records.useFilesBeside(settingsPath());
    setUpSize();
    deals.loadCurrRecord(board.gameSize);
    // buildDesign leaves both buttons of each pair and all three shape buttons visible. This call
    // reduces them to the ones that fit the current flags, so it has to follow both the design and
    // the settings.
    showOptionButtons();
    live.setMode(options.liveSolver);
    if (options.playersBar) bar.showBar();
}

// JForm is cleared only while it still points to this window. If a second window was built later,
// it has taken the pointer over, and the end of the older one must not wipe it.
TJForm::~TJForm() {
    FormDestroy();
    if (JForm == this) JForm = nullptr;
}

// The window system may deliver the destruction before the object goes;
// freeRegions releases each handle once however often it runs.
void TJForm::FormDestroy() { freeRegions(); }

// Both buttons of a pair are set from one flag, one with the flag and one with its opposite, so
// exactly one shows. The flags are only read here; code that changes a flag or the shape must call
// this again for the buttons to follow.
void TJForm::showOptionButtons() {
    SoundButton.setVisible(soundOn);
    SndOffButton.setVisible(!soundOn);
    SpotsButton.setVisible(spotsOn);
    SpotsOffButton.setVisible(!spotsOn);
    HintsButton.setVisible(hintsOn);
    HintsOffButton.setVisible(!hintsOn);
    AutoButton.setVisible(autoOn);
    AutoOffButton.setVisible(!autoOn);
    TriButton.setVisible(shape == kPyramids);
    SquButton.setVisible(shape == kBlocks);
    // Cylinders are the remaining case, not a test for one value: any shape that is neither
    // pyramids nor blocks shows this button, so one shape button is visible whatever the value.
    CylButton.setVisible(shape != kPyramids && shape != kBlocks);
}

// Places are given as left, top, width and height, and for a control on a panel they count from
// that panel's corner. The handlers are lambdas that hold this window's address, so binding them
// runs nothing yet, and the window must stay where it is in memory while its controls can fire.
void TJForm::buildDesign() {
    using namespace platform;

    // ---- The window ---------------------------------------------------------
    setCaption("Quorvel V2.0         a Mirthwell Entertainment");
    setColor(windowColour);
    setBorderIcons(biSystemMenu | biMinimize);
    setClientSize(632, 447);
    setMinimumSize(640, 480);
    setKeyPreview(true);
    setFont(makeFont(kComicSans, 13, true, false, clBlack));
    setIconResource(":/icon.svg");
    // The outer width and height are read after the client and minimum sizes are set and before
    // the window is maximized, so the centring uses the normal size. An outer width of 640 on a
    // 1920 wide screen gives a left edge of 640.
    setBounds((screenWidth() - width()) / 2, (screenHeight() - height()) / 2, width(), height());
    setWindowState(WindowState::Maximized);

    // ---- Counters and messages on the board ------------------------------------
    setUp(movesnumLabel, {582, 68, 38, 29}, "--", "Moves made.");
    labelLook(movesnumLabel, makeFont(kMsSansSerif, 24, true, false, clSilver), Alignment::Center,
              true, true);

    setUp(freenumLabel, {528, 48, 30, 33}, "--", "Free to move up at start of game");
    labelLook(freenumLabel, makeFont(kComicSans, 24, true, true, clNavy), Alignment::Center, true,
              true);

    setUp(hintontopLabel, {6, 200, 180, 25}, "have a hint on top   Can click here",
          "Can click here. Key H");
    // The label has a hint text, but showing it is switched off here.
    hintontopLabel.setShowHint(false);
    labelLook(hintontopLabel, makeFont(kMsSansSerif, 11, false, false, clSilver), Alignment::Center);
    hintontopLabel.OnClick = [this] { hintontopLabelClick(); };

    setUp(rewardLabel, {14, 232, 180, 25}, "YOU DID IT!");
    labelLook(rewardLabel, makeFont(kComicSans, 19, true, false, clSilver), Alignment::Center);
    // The message gets its text and look now and is only hidden, so showing it later needs no
    // further set-up. The oops, wrong-size and sweep messages below start the same way, while the
    // welcome text stays visible.
    rewardLabel.hide();

    setUp(welcomeLabel, {14, 264, 435, 25}, "'GO' to deal shapes. Can you put them back?");
    labelLook(welcomeLabel, makeFont(kComicSans, 19, true, false, clRed), Alignment::Center);

    // The key letters, one per column, stepping down the board's slant.
    TLabel* keyLabels[] = {&ZLabel, &XLabel, &CLabel, &VLabel, &BLabel, &NLabel};
    const char* keyNames[] = {"Z", "X", "C", "V", "B", "N"};
    const char* keyHints[] = {"Key Z", "Key X", "Key C", "Key V", "Key B", "Key N"};
    // The three arrays hold six entries each, so kMaxColumns must not exceed six without new
    // entries here. Each label stands 8 pixels right of and 8 below the one before: V, at i = 3,
    // lands at 240, 32.
    for (int i = 0; i < kMaxColumns; ++i) {
        setUp(*keyLabels[i], {216 + 8 * i, 8 + 8 * i, 10, 14}, keyNames[i], keyHints[i]);
        labelLook(*keyLabels[i], makeFont(kArial, 11, true, true, clYellow), Alignment::Left, false,
                  true);
    }

    setUp(oopsLabel, {96, 116, 307, 24}, "OOPS!   I NEED YOUR HELP ");
    labelLook(oopsLabel, makeFont(kComicSans, 21, true, true, clSilver), Alignment::Center);
    oopsLabel.hide();

    setUp(togoLabel, {568, 120, 30, 29}, "0", "Left to be moved");
    labelLook(togoLabel, makeFont(kMsSansSerif, 24, true, false, clMaroon), Alignment::Center, true,
              true);

    setUp(wrongLabel, {320, 164, 202, 21}, "OOPS! wrong size to stack ");
    labelLook(wrongLabel, makeFont(kComicSans, 15, true, true, clSilver), Alignment::Center);
    wrongLabel.hide();

    setUp(sweepLabel, {230, 216, 343, 25}, "^ YOU CAN SWEEP UP THE REST ^");
    labelLook(sweepLabel, makeFont(kComicSans, 15, true, false, clSilver), Alignment::Center);
    sweepLabel.hide();
    // The label calls the same handler as SweepButton, so both mouse routes lead to one sweep.
    sweepLabel.OnClick = [this] { SweepButtonClick(); };

    // ---- The button bar ---------------------------------------------------------
    setUp(AllPanel, {0, 390, 629, 51});
    panelLook(AllPanel, BevelKind::None, BevelKind::None, windowColour);

    setUp(pegLabel, {528, 33, 12, 19}, "..");
    labelLook(pegLabel, makeFont(kComicSans, 13, true, false, clSilver));

    pictureButton(GoButton, {172, 4, 72, 44}, ":/go.svg", "Can use spacebar",
                  [this] { GoButtonClick(); });

    setUp(quickButton, {246, 15, 40, 22}, "****^", "quick start");
    quickButton.setFlat(true);
    quickButton.OnClick = [this] { quickButtonClick(); };

    setUp(BtnPanel, {4, 2, 160, 46});
    panelLook(BtnPanel, BevelKind::Lowered, BevelKind::Raised, windowColour);
    BtnPanel.setSingleBorder(true);

    // The four buttons here are 36 wide and start 38 apart, at 4, 42, 80 and 118. The last ends at
    // 154, inside the panel's 160.
    pictureButton(QuitButton, {4, 3, 36, 36}, ":/quit.svg", "Can use 'Q' key.",
                  [this] { QuitButtonClick(); });
    QuitButton.setPictureAtBottom(true);
    pictureButton(AboutButton, {42, 3, 36, 36}, ":/about.svg", "How to play",
                  [this] { AboutButtonClick(); });
    pictureButton(modeButton, {80, 3, 36, 36}, ":/mode.svg", "Change display.",
                  [this] { modeButtonClick(); });
    pictureButton(OptionsButton, {118, 3, 36, 36}, ":/options.svg", "Choose which game",
                  [this] { OptionsButtonClick(); });

    setUp(gamePanel, {288, 2, 96, 48});
    panelLook(gamePanel, BevelKind::Lowered, BevelKind::Raised, clSilver);

    pictureButton(SweepButton, {6, 4, 40, 40}, ":/sweep.svg", "Sweep up the rest. Key S",
                  [this] { SweepButtonClick(); });
    // Starts disabled, in step with the hidden sweepLabel: at the start neither can be clicked for
    // a sweep.
    SweepButton.setEnabled(false);
    pictureButton(AgainButton, {50, 4, 40, 40}, ":/again.svg",
                  "Start over or play again.  Key A", [this] { AgainButtonClick(); });

    // Each on/off pair, and the three shapes, overlap: one of each shows.
    setUp(boolPanel, {394, 2, 232, 48});
    panelLook(boolPanel, BevelKind::Lowered, BevelKind::Raised, clSilver);

    // Buttons that share a spot share one handler, and it is not told which of them was clicked.
    // It therefore has to work from the current flag or shape.
    const auto shapeClick = [this] { ShapeButtonClick(); };
    const auto spotsClick = [this] { SpotsButtonClick(); };
    const auto hintsClick = [this] { HintsButtonClick(); };
    const auto autoClick = [this] { AutoButtonClick(); };
    const auto soundClick = [this] { SoundButtonClick(); };
    pictureButton(SquButton, {4, 6, 40, 40}, ":/block.svg", "Block shapes on", shapeClick);
    pictureButton(TriButton, {2, 4, 40, 40}, ":/pyramid.svg", "Pyramid shapes on", shapeClick);
    // In each pair the "on" button stands two pixels further left and one or two higher than its
    // "off" partner, here 48, 4 against 50, 6, so the picture shifts slightly when the option
    // changes.
    pictureButton(SpotsOffButton, {50, 6, 40, 40}, ":/spotsoff.svg", "Spots are off", spotsClick);
    pictureButton(SpotsButton, {48, 4, 40, 40}, ":/spots.svg", "Spots are on", spotsClick);
    pictureButton(HintsOffButton, {95, 6, 40, 40}, ":/hintsoff.svg", "Hints are off", hintsClick);
    pictureButton(HintsButton, {93, 4, 40, 40}, ":/hints.svg", "Hints are on", hintsClick);
    pictureButton(AutoOffButton, {141, 6, 40, 40}, ":/autooff.svg", "Not automatic moves",
                  autoClick);
    pictureButton(SndOffButton, {186, 5, 40, 40}, ":/soundoff.svg", "Sound is off", soundClick);
    pictureButton(SoundButton, {184, 4, 40, 40}, ":/sound.svg", "Sound is on", soundClick);
    pictureButton(AutoButton, {139, 4, 40, 40}, ":/auto.svg", "Automatic moves", autoClick);
    pictureButton(CylButton, {8, 4, 40, 40}, ":/cylinder.svg", "Cylinder shapes on", shapeClick);

    // ---- The choice of game size ------------------------------------------------
    setUp(OptionsPanel, {0, 280, 217, 97});
    panelLook(OptionsPanel, BevelKind::Lowered, BevelKind::Raised, clYellow);
    OptionsPanel.setBevelWidth(3);
    // Hidden until a choice of size is wanted. Its bottom edge, 280 + 97 = 377, stays above the
    // button bar, which begins at 390.
    OptionsPanel.hide();

    setUp(Label3, {63, 12, 140, 13}, "^^^ CHOOSE GAME ^^^");
    labelLook(Label3, makeFont(kMsSansSerif, 11, true, false, clBlue));

    setUp(Image2, {12, 12, 32, 32});
    Image2.setPicture(":/emblem.svg");

    setUp(Label5, {56, 24, 150, 23}, "STACK 3, 4, or 5 ");
    labelLook(Label5, makeFont(kComicSans, 16, true, false, clBlue));

    const TFont sizeDigit = makeFont(kComicSans, 21, true, false, clBlue);
    setUp(game3Button, {64, 56, 32, 30}, "3", "stacks of 3");
    game3Button.setFont(sizeDigit);
    game3Button.OnClick = [this] { game3ButtonClick(); };
    setUp(game4Button, {112, 56, 30, 30}, "4", "stacks of 4");
    game4Button.setFont(sizeDigit);
    game4Button.OnClick = [this] { game4ButtonClick(); };
    setUp(game5Button, {160, 56, 30, 30}, "5", "stacks of 5");
    game5Button.setFont(sizeDigit);
    game5Button.OnClick = [this] { game5ButtonClick(); };

    setUp(Bevel2, {56, 50, 144, 2});

    setUp(CancelBitBtn, {12, 56, 30, 30}, nullptr, "No Change");
    CancelBitBtn.setPicture(":/cancel.svg");
    CancelBitBtn.setCancel(true);
    CancelBitBtn.OnClick = [this] { CancelBitBtnClick(); };

    // ---- Timers (disabled until the game starts them) ---------------------------
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };

    // A fitted zoom keeps the table in view, and the button panel on it:
    // the client size at which the layout puts the table's edges just inside
    // the window. The centre is taken from the outer width, so the table
    // stands half the frame right of the client area's middle.
    using namespace geometry;
    const int halfFrame = frameWidth() / 2;
    // The table's centre lies halfFrame right of the client's middle, so the left side needs that
    // much less room and the right side that much more; the larger need is doubled because the
    // middle splits the width evenly. With extents of 300 left and 290 right and a halfFrame of 8,
    // the needs are 292 and 298, giving 596. In height the centre sits half the panel's height
    // above the middle, so the panel's height is added for the upper extent and taken off for the
    // lower. AllPanel must have its size before this runs.
    setFitArea(2 * std::max(kTableLeftOfCentre - halfFrame, kTableRightOfCentre + halfFrame),
               std::max(2 * kTableAboveCentre + AllPanel.height(), 2 * kTableBelowCentre - AllPanel.height()));
}

}  // namespace quorvel
