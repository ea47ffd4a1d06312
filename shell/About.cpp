// The how-to-play box: its design, its place over the game window, its red
// frame, and the page switching and GO of its buttons.
#include "shell/About.h"

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "shell/ControlDesign.h"

namespace quorvel {

using platform::Alignment;
using platform::BevelKind;
using platform::clBlue;
using platform::clRed;
using platform::clSilver;
using platform::TFont;
using namespace design;

namespace {

// Both the design and the red frame are measured from this size. LegendPanel, 448 wide at 80, has
// 80 pixels free on either side of it.
constexpr int kClientWidth = 608;
constexpr int kClientHeight = 359;
// How far above the board's centre line the box sits over a maximised game.
constexpr int kAboveCentre = 164;
// The gap below the game window's title bar when it is not maximised.
constexpr int kBelowTitle = 28;

}  // namespace

// Takes over the global pointer through which TJForm's About button finds the box. The controls
// are members, so they exist before buildDesign touches them.
TAboutBox::TAboutBox() : platform::TForm("AboutBox") {
    AboutBox = this;
    buildDesign();
}

// Clears the global only while it still names this box, so destroying one box can't drop the
// pointer to a later one. After that AboutButtonClick finds null and does nothing.
TAboutBox::~TAboutBox() {
    if (AboutBox == this) AboutBox = nullptr;
}

// Works from the outside in. setUp reads the parent's font and colour when it is called, so the
// form and each panel must have theirs before the controls on them are set up.
void TAboutBox::buildDesign() {
    setCaption(" Quorvel V2.0");
    setBorderless(true);
    setBorderIcons(platform::biSystemMenu);
    setClientSize(kClientWidth, kClientHeight);
    setColor(windowColour);
    setFont(makeFont(kMsSansSerif, 11, false, false, platform::clBlack));
    // Needs the outer size that setClientSize has just settled. A box 608 wide on a 1920 screen
    // gets left 656; FormActivate later replaces the top and leaves this left alone.
    setBounds((platform::screenWidth() - width()) / 2, (platform::screenHeight() - height()) / 2,
              width(), height());

    // One handler serves the OK of both pages, since OKLabelClick itself tells which page is
    // showing.
    const auto okClick = [this] { OKLabelClick(); };
    const auto keysClick = [this] { KeysLabelClick(); };

    // ---- The how-to-play page -----------------------------------------------------
    setUp(howtoPanel, {78, 29, 448, 308});
    panelLook(howtoPanel, BevelKind::Lowered, BevelKind::Lowered, clSilver);
    howtoPanel.setBevelWidth(2);
    howtoPanel.setBorderWidth(1);

    setUp(Label7, {92, 60, 257, 27}, "Mix up and deal the blocks.");
    labelLook(Label7, makeFont(kComicSans, 19, true, false, clBlue));

    const TFont howto = makeFont(kComicSans, 13, true, false, clBlue, true);
    setUp(Label8, {47, 136, 346, 19}, "Use the mouse or keys to chose blocks to be moved. ",
          "Keys: Z, X, C, V, B");
    labelLook(Label8, howto);
    setUp(Label9, {47, 162, 353, 19}, "Use the mouse or keys to chose where you want them.");
    labelLook(Label9, howto);
    setUp(Label1, {47, 188, 289, 19}, "Hints will show the next-to-move-up blocks.");
    labelLook(Label1, howto);

    setUp(Label2, {9, 222, 429, 16},
          "Next-to-move-up blocks will not be part of a move-over stack.");
    labelLook(Label2, makeFont(kMsSansSerif, 13, true, true, clBlue, true));

    setUp(Label3, {84, 96, 255, 29}, "Can you put them back? ");
    labelLook(Label3, makeFont(kComicSans, 21, true, true, clBlue));

    pictureButton(GoButton, {12, 36, 72, 44}, ":/go.svg", "Can use spacebar",
                  [this] { GoButtonClick(); });

    // The OK and Keys labels cover their panels but for a blue margin, which
    // answers a click as the label does.
    setUp(Panel5, {336, 252, 72, 48}, "OKPanel");
    panelLook(Panel5, BevelKind::Raised, BevelKind::Raised, clBlue);
    Panel5.OnClick = okClick;
    // In the 72 by 48 panel this leaves a margin of 7 pixels at the left, top and bottom and 6 at
    // the right.
    setUp(OKLabel, {7, 7, 59, 34}, " OK ");
    labelLook(OKLabel, makeFont(kArial, 29, true, true, clBlue), Alignment::Center);
    // setUp has just given the label its panel's blue, on which the blue text would not show.
    OKLabel.setColor(clSilver);
    OKLabel.setShowHint(true);
    OKLabel.OnClick = okClick;

    setUp(Panel6, {172, 7, 264, 44});
    panelLook(Panel6, BevelKind::Lowered, BevelKind::Raised, clBlue);
    setUp(Image2, {12, 4, 32, 32});
    Image2.setPicture(":/emblem.svg");
    const TFont notice = makeFont(kMsSansSerif, 11, true, false, clSilver);
    // The maker and the licence, then where a player can report a problem:
    // the README's section of that name, which ships with every copy.
    setUp(Label5, {55, 4, 197, 13}, "(c) 2026 Quorvel developers, MIT");
    // Transparent, so the silver text stands on Panel6's blue.
    labelLook(Label5, notice, Alignment::Left, false, true);
    setUp(Label18, {77, 23, 175, 13}, "README: Reporting a problem");
    labelLook(Label18, notice, Alignment::Left, false, true);

    setUp(Panel7, {88, 252, 72, 48});
    panelLook(Panel7, BevelKind::Raised, BevelKind::Raised, clBlue);
    Panel7.OnClick = keysClick;
    setUp(KeysLabel, {8, 10, 56, 28}, "Keys", "Can use spacebar.");
    labelLook(KeysLabel, makeFont(kArial, 24, true, true, clBlue), Alignment::Center);
    KeysLabel.setColor(clSilver);
    KeysLabel.OnClick = keysClick;

    // ---- The key legend, over the how-to-play page -----------------------------------
    setUp(LegendPanel, {80, 29, 448, 308});
    panelLook(LegendPanel, BevelKind::Lowered, BevelKind::Lowered, clSilver);
    LegendPanel.setBevelWidth(2);
    LegendPanel.setBorderWidth(1);
    // The visibility of this panel is the only record of which page is showing; howtoPanel stays
    // visible beneath it.
    LegendPanel.hide();

    setUp(Panel2, {65, 32, 318, 209});
    panelLook(Panel2, BevelKind::None, BevelKind::Raised, clBlue);
    Panel2.setBevelWidth(2);

    const TFont legend = makeFont(kComicSans, 16, true, false, clSilver);
    // The label is held by reference, so the loop below sets up the box's own controls. The texts
    // are only a description: the keys themselves are handled in TJForm::FormKeyDown, and a change
    // there needs one here.
    struct LegendLine {
        TLabel& label;
        Place place;
        const char* text;
    };
    const LegendLine lines[] = {
        {Label16, {6, 5, 185, 23}, "GO             spacebar"},
        {Label11, {6, 41, 123, 23}, "Sweep         S"},
        {Label17, {6, 72, 124, 23}, "Again          A"},
        {Label13, {6, 102, 125, 23}, "Quit           Q"},
        {Label12, {6, 133, 128, 23}, "Hints bar      H"},
        {Label15, {6, 173, 271, 23}, "Chose Block   Z, X, C, V, B or  N"},
    };
    for (const LegendLine& line : lines) {
        setUp(line.label, line.place, line.text);
        labelLook(line.label, legend, Alignment::Left, false, true);
    }

    // The same place as Panel5 has on the other page, so OK stays under the pointer, but for the
    // two pixels between the pages' left edges.
    setUp(Panel3, {336, 252, 72, 48}, "OKPanel");
    panelLook(Panel3, BevelKind::Raised, BevelKind::Raised, clBlue);
    Panel3.OnClick = okClick;
    setUp(Label19, {7, 7, 59, 34}, " OK ");
    labelLook(Label19, makeFont(kArial, 29, true, false, clBlue), Alignment::Center);
    Label19.setColor(clSilver);
    Label19.setShowHint(true);
    Label19.OnClick = okClick;
}

// A negative top is taken to mean maximised, as layOutWindow puts such a window at -3. With
// centreY at 400 the box then goes to 236. Otherwise it is placed from the game window's top.
// JForm must be set before the box is first activated.
void TAboutBox::FormActivate() {
    if (JForm->top() < 0)
        setTop(JForm->centreY - kAboveCentre);
    else
        setTop(JForm->top() + (height() - clientHeight()) + kBelowTitle);
}

void TAboutBox::FormPaint() {
    // Rectangle fills as well as outlines, so the brush takes the form's own colour first.
    Canvas.Brush.color = color();
    Canvas.Pen.color = clRed;
    Canvas.Pen.width = 2;
    // Starting at 1 rather than 0 keeps the full width of the two-pixel pen inside the window.
    Canvas.Rectangle(1, 1, kClientWidth, kClientHeight - 1);
}

// Steps back one page at a time: from the legend to the how-to-play page, and from there out of
// the box. The window is only hidden, so its controls keep their state for the next showing.
void TAboutBox::OKLabelClick() {
    if (LegendPanel.visible())
        LegendPanel.hide();
    else
        hideWindow();
}

void TAboutBox::KeysLabelClick() { LegendPanel.show(); }

// The box goes first, so that it doesn't cover the board when the deal starts.
void TAboutBox::GoButtonClick() {
    hideWindow();
    JForm->newDeal();
}

}  // namespace quorvel
