// The two windows as designed: every control's place, text, look, start
// state and binding; the start-up of the game window; the option buttons;
// the how-to-play box's pages, GO and placement.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Region.h"
#include "platform/Sound.h"
#include "shell/About.h"
#include "support/HeadlessApplication.h"

namespace quorvel::test {
namespace {

using platform::clBlack;
using platform::clBlue;
using platform::clMaroon;
using platform::clNavy;
using platform::clRed;
using platform::clSilver;
using platform::clYellow;
using platform::TColor;
using platform::TControl;
using platform::TForm;

// ---- Design tables ------------------------------------------------------------

struct ControlCase {
    // Names are unique only within one window. GoButton, Image2, Label3 and Label5 occur in both
    // tables, so a lookup has to start from the right form.
    const char* name;
    const char* parent;  // nullptr: the window itself
    // Place inside the parent, not inside the window. QuitButton at 4,3 sits in BtnPanel at 4,2,
    // which sits in AllPanel at 0,390, so in the window it starts at 8,395.
    int left, top, width, height;
    // With nullptr expectDesign leaves out both caption checks. The box's Label5 and Label18 use
    // it too, because their wording is left open and EveryControlOfTheBoxAsDesigned only asks that
    // it is not empty.
    const char* caption;  // nullptr: the control has none
    const char* hint;
    bool showHint;
    // The control's own flag, whatever its parent's is. The labels in LegendPanel are listed as
    // visible although the panel itself starts hidden, so showing the panel is enough to show its
    // page.
    bool visible;
    bool enabled;
    // Compared with OnClick seen as a bool, so a row tells whether a handler is bound but not
    // which one. The tests that click cover some of the handlers themselves.
    bool clickable;  // an OnClick handler is bound
};

// The game window at start-up without a settings file: size 3 (no B and N
// letters), pyramids, every option on.
const ControlCase kGameControls[] = {
    {"movesnumLabel", nullptr, 582, 68, 38, 29, "--", "Moves made.", true, true, true, false},
    {"freenumLabel", nullptr, 528, 48, 30, 33, "--", "Free to move up at start of game", true, true,
     true, false},
    {"hintontopLabel", nullptr, 6, 200, 180, 25, " ", "Can click here. Key H", false, true, true,
     true},
    {"rewardLabel", nullptr, 14, 232, 180, 25, "YOU DID IT!", "", false, false, true, false},
    {"welcomeLabel", nullptr, 14, 264, 435, 25, "'GO' to deal shapes. Can you put them back?", "",
     false, true, true, false},
    {"ZLabel", nullptr, 216, 8, 10, 14, "Z", "Key Z", true, true, true, false},
    {"XLabel", nullptr, 224, 16, 10, 14, "X", "Key X", true, true, true, false},
    {"CLabel", nullptr, 232, 24, 10, 14, "C", "Key C", true, true, true, false},
    {"VLabel", nullptr, 240, 32, 10, 14, "V", "Key V", true, true, true, false},
    {"BLabel", nullptr, 248, 40, 10, 14, "B", "Key B", true, false, true, false},
    {"NLabel", nullptr, 256, 48, 10, 14, "N", "Key N", true, false, true, false},
    {"oopsLabel", nullptr, 96, 116, 307, 24, "OOPS!   I NEED YOUR HELP ", "", false, false, true,
     false},
    {"togoLabel", nullptr, 568, 120, 30, 29, "0", "Left to be moved", true, true, true, false},
    {"wrongLabel", nullptr, 320, 164, 202, 21, "OOPS! wrong size to stack ", "", false, false, true,
     false},
    {"sweepLabel", nullptr, 230, 216, 343, 25, "^ YOU CAN SWEEP UP THE REST ^", "", false, false,
     true, true},
    {"AllPanel", nullptr, 0, 390, 629, 51, "", "", false, true, true, false},
    {"pegLabel", "AllPanel", 528, 33, 12, 19, "..", "", false, true, true, false},
    {"GoButton", "AllPanel", 172, 4, 72, 44, "", "Can use spacebar", true, true, true, true},
    {"quickButton", "AllPanel", 246, 15, 40, 22, "****^", "quick start", true, true, true, true},
    {"BtnPanel", "AllPanel", 4, 2, 160, 46, "", "", false, true, true, false},
    {"QuitButton", "BtnPanel", 4, 3, 36, 36, "", "Can use 'Q' key.", true, true, true, true},
    {"AboutButton", "BtnPanel", 42, 3, 36, 36, "", "How to play", true, true, true, true},
    {"modeButton", "BtnPanel", 80, 3, 36, 36, "", "Change display.", true, true, true, true},
    {"OptionsButton", "BtnPanel", 118, 3, 36, 36, "", "Choose which game", true, true, true, true},
    {"gamePanel", "AllPanel", 288, 2, 96, 48, "", "", false, true, true, false},
    {"SweepButton", "gamePanel", 6, 4, 40, 40, "", "Sweep up the rest. Key S", true, true, false,
     true},
    {"AgainButton", "gamePanel", 50, 4, 40, 40, "", "Start over or play again.  Key A", true, true,
     true, true},
    {"boolPanel", "AllPanel", 394, 2, 232, 48, "", "", false, true, true, false},
    {"SquButton", "boolPanel", 4, 6, 40, 40, "", "Block shapes on", true, false, true, true},
    {"TriButton", "boolPanel", 2, 4, 40, 40, "", "Pyramid shapes on", true, true, true, true},
    {"SpotsOffButton", "boolPanel", 50, 6, 40, 40, "", "Spots are off", true, false, true, true},
    {"SpotsButton", "boolPanel", 48, 4, 40, 40, "", "Spots are on", true, true, true, true},
    {"HintsOffButton", "boolPanel", 95, 6, 40, 40, "", "Hints are off", true, false, true, true},
    {"HintsButton", "boolPanel", 93, 4, 40, 40, "", "Hints are on", true, true, true, true},
    {"AutoOffButton", "boolPanel", 141, 6, 40, 40, "", "Not automatic moves", true, false, true,
     true},
    {"SndOffButton", "boolPanel", 186, 5, 40, 40, "", "Sound is off", true, false, true, true},
    {"SoundButton", "boolPanel", 184, 4, 40, 40, "", "Sound is on", true, true, true, true},
    {"AutoButton", "boolPanel", 139, 4, 40, 40, "", "Automatic moves", true, true, true, true},
    {"CylButton", "boolPanel", 8, 4, 40, 40, "", "Cylinder shapes on", true, false, true, true},
    {"OptionsPanel", nullptr, 0, 280, 217, 97, "", "", false, false, true, false},
    {"Label3", "OptionsPanel", 63, 12, 140, 13, "^^^ CHOOSE GAME ^^^", "", false, true, true,
     false},
    {"Image2", "OptionsPanel", 12, 12, 32, 32, nullptr, "", false, true, true, false},
    {"Label5", "OptionsPanel", 56, 24, 150, 23, "STACK 3, 4, or 5 ", "", false, true, true, false},
    {"game3Button", "OptionsPanel", 64, 56, 32, 30, "3", "stacks of 3", true, true, true, true},
    {"game4Button", "OptionsPanel", 112, 56, 30, 30, "4", "stacks of 4", true, true, true, true},
    {"game5Button", "OptionsPanel", 160, 56, 30, 30, "5", "stacks of 5", true, true, true, true},
    {"Bevel2", "OptionsPanel", 56, 50, 144, 2, nullptr, "", false, true, true, false},
    {"CancelBitBtn", "OptionsPanel", 12, 56, 30, 30, "", "No Change", true, true, true, true},
};

// The box has two pages of the same size lying almost on top of each other: howtoPanel, shown at
// the start, and LegendPanel, hidden until Keys is clicked. As in the game's table, the rows must
// stay in the order in which the form numbers its controls.
const ControlCase kAboutControls[] = {
    {"howtoPanel", nullptr, 78, 29, 448, 308, "", "", false, true, true, false},
    {"Label7", "howtoPanel", 92, 60, 257, 27, "Mix up and deal the blocks.", "", false, true, true,
     false},
    {"Label8", "howtoPanel", 47, 136, 346, 19,
     "Use the mouse or keys to chose blocks to be moved. ", "Keys: Z, X, C, V, B", true, true,
     true, false},
    {"Label9", "howtoPanel", 47, 162, 353, 19,
     "Use the mouse or keys to chose where you want them.", "", false, true, true, false},
    {"Label1", "howtoPanel", 47, 188, 289, 19, "Hints will show the next-to-move-up blocks.", "",
     false, true, true, false},
    {"Label2", "howtoPanel", 9, 222, 429, 16,
     "Next-to-move-up blocks will not be part of a move-over stack.", "", false, true, true,
     false},
    {"Label3", "howtoPanel", 84, 96, 255, 29, "Can you put them back? ", "", false, true, true,
     false},
    {"GoButton", "howtoPanel", 12, 36, 72, 44, "", "Can use spacebar", true, true, true, true},
    {"Panel5", "howtoPanel", 336, 252, 72, 48, "OKPanel", "", false, true, true, true},
    {"OKLabel", "Panel5", 7, 7, 59, 34, " OK ", "", true, true, true, true},
    {"Panel6", "howtoPanel", 172, 7, 264, 44, "", "", false, true, true, false},
    {"Image2", "Panel6", 12, 4, 32, 32, nullptr, "", false, true, true, false},
    {"Label5", "Panel6", 55, 4, 197, 13, nullptr, "", false, true, true, false},
    {"Label18", "Panel6", 77, 23, 175, 13, nullptr, "", false, true, true, false},
    {"Panel7", "howtoPanel", 88, 252, 72, 48, "", "", false, true, true, true},
    {"KeysLabel", "Panel7", 8, 10, 56, 28, "Keys", "Can use spacebar.", true, true, true, true},
    {"LegendPanel", nullptr, 80, 29, 448, 308, "", "", false, false, true, false},
    {"Panel2", "LegendPanel", 65, 32, 318, 209, "", "", false, true, true, false},
    {"Label16", "Panel2", 6, 5, 185, 23, "GO             spacebar", "", false, true, true, false},
    {"Label11", "Panel2", 6, 41, 123, 23, "Sweep         S", "", false, true, true, false},
    {"Label17", "Panel2", 6, 72, 124, 23, "Again          A", "", false, true, true, false},
    {"Label13", "Panel2", 6, 102, 125, 23, "Quit           Q", "", false, true, true, false},
    {"Label12", "Panel2", 6, 133, 128, 23, "Hints bar      H", "", false, true, true, false},
    {"Label15", "Panel2", 6, 173, 271, 23, "Chose Block   Z, X, C, V, B or  N", "", false, true,
     true, false},
    {"Panel3", "LegendPanel", 336, 252, 72, 48, "OKPanel", "", false, true, true, true},
    {"Label19", "Panel3", 7, 7, 59, 34, " OK ", "", true, true, true, true},
};

// Looks are checked for a chosen set of controls, found by name. Rows may therefore be added,
// dropped or reordered freely, unlike those of ControlCase, where position and count matter.
struct LookCase {
    const char* name;
    const char* fontName;
    int pixelSize;
    bool bold, italic, underline;
    TColor fontColour;
    TColor colour;  // background (a label's own, or a panel's)
};

// The windows' own background, a lighter blue than clBlue. WindowPropertiesCanvasCursorAndTimers
// pins it to 98, 98, 255, so a changed constant cannot slip through by changing both sides of the
// comparisons here.
constexpr TColor kBlue = windowColour;
const LookCase kGameLooks[] = {
    {"movesnumLabel", "MS Sans Serif", 24, true, false, false, clSilver, kBlue},
    {"freenumLabel", "Comic Sans MS", 24, true, true, false, clNavy, kBlue},
    {"hintontopLabel", "MS Sans Serif", 11, false, false, false, clSilver, kBlue},
    {"rewardLabel", "Comic Sans MS", 19, true, false, false, clSilver, kBlue},
    {"welcomeLabel", "Comic Sans MS", 19, true, false, false, clRed, kBlue},
    {"ZLabel", "Arial", 11, true, true, false, clYellow, kBlue},
    {"NLabel", "Arial", 11, true, true, false, clYellow, kBlue},
    {"oopsLabel", "Comic Sans MS", 21, true, true, false, clSilver, kBlue},
    {"togoLabel", "MS Sans Serif", 24, true, false, false, clMaroon, kBlue},
    {"wrongLabel", "Comic Sans MS", 15, true, true, false, clSilver, kBlue},
    {"sweepLabel", "Comic Sans MS", 15, true, false, false, clSilver, kBlue},
    {"AllPanel", "Comic Sans MS", 13, true, false, false, clBlack, kBlue},
    {"pegLabel", "Comic Sans MS", 13, true, false, false, clSilver, kBlue},
    {"quickButton", "Comic Sans MS", 13, true, false, false, clBlack, kBlue},
    {"BtnPanel", "Comic Sans MS", 13, true, false, false, clBlack, kBlue},
    {"gamePanel", "Comic Sans MS", 13, true, false, false, clBlack, clSilver},
    {"boolPanel", "Comic Sans MS", 13, true, false, false, clBlack, clSilver},
    {"OptionsPanel", "Comic Sans MS", 13, true, false, false, clBlack, clYellow},
    {"Label3", "MS Sans Serif", 11, true, false, false, clBlue, clYellow},
    {"Label5", "Comic Sans MS", 16, true, false, false, clBlue, clYellow},
    {"game3Button", "Comic Sans MS", 21, true, false, false, clBlue, clYellow},
    {"game5Button", "Comic Sans MS", 21, true, false, false, clBlue, clYellow},
};

// OKLabel and Label19 carry the same text in the same font, size and colours, but only OKLabel is
// italic, so the two rows are not interchangeable.
const LookCase kAboutLooks[] = {
    {"howtoPanel", "MS Sans Serif", 11, false, false, false, clBlack, clSilver},
    {"Label7", "Comic Sans MS", 19, true, false, false, clBlue, clSilver},
    {"Label8", "Comic Sans MS", 13, true, false, true, clBlue, clSilver},
    {"Label1", "Comic Sans MS", 13, true, false, true, clBlue, clSilver},
    {"Label2", "MS Sans Serif", 13, true, true, true, clBlue, clSilver},
    {"Label3", "Comic Sans MS", 21, true, true, false, clBlue, clSilver},
    {"Panel5", "MS Sans Serif", 11, false, false, false, clBlack, clBlue},
    {"OKLabel", "Arial", 29, true, true, false, clBlue, clSilver},
    {"Label5", "MS Sans Serif", 11, true, false, false, clSilver, clBlue},
    {"Label18", "MS Sans Serif", 11, true, false, false, clSilver, clBlue},
    {"KeysLabel", "Arial", 24, true, true, false, clBlue, clSilver},
    {"Panel2", "MS Sans Serif", 11, false, false, false, clBlack, clBlue},
    {"Label16", "Comic Sans MS", 16, true, false, false, clSilver, clBlue},
    {"Label15", "Comic Sans MS", 16, true, false, false, clSilver, clBlue},
    {"Label19", "Arial", 29, true, false, false, clBlue, clSilver},
};

// ---- Fixtures -----------------------------------------------------------------------

class WindowTest : public ::testing::Test {
protected:
    // Runs anew for each test, so no window is carried over from one test to the next. The
    // recording and the two resets come before the windows are built, so that the constructors
    // already run under them. settingsPath() is called here and not in the fixture's constructor,
    // where a derived class's override would not be reached.
    void SetUp() override {
        recordSoundsAndMessages();
        resetSequenceResume();
        resetFirstResizeCounter();
        game = std::make_unique<TJForm>(GameOptions{settingsPath()});
        box = std::make_unique<TAboutBox>();
    }
    // The box goes first, the reverse of the order of creation. Tests that have already destroyed
    // the windows themselves can still end here, since resetting an empty unique_ptr does nothing.
    void TearDown() override {
        box.reset();
        game.reset();
    }
    // Hook for fixtures that start the game from a saved file. It is read once, while SetUp builds
    // the game window, so the file must be complete by then.
    virtual std::string settingsPath() const { return {}; }

    // The window as the program opens it: maximised, laid out and painted.
    void openGameWindow() {
        // Showing, resizing and painting follow the order of a real start. The constructor leaves
        // laidOut false; after these three steps it is true and the regions exist, so tests that
        // need a laid-out board call this first.
        game->showWindow();
        // The size is passed in by hand because no window manager maximises the window in a
        // headless run. The state goes with it, so the handler sees a maximised window and not
        // merely a large one.
        game->headlessResize(platform::screenWidth() + 6, platform::screenHeight() - 60,
                             platform::WindowState::Maximized);
        game->deliverPendingPaint();
    }

    TControl& gameControl(const char* name) { return control(*game, name); }
    // Lookup by name lets a test keep its controls as strings in a table, as BoxPagesTurnAndClose
    // does.
    TControl& boxControl(const char* name) { return control(*box, name); }

    // A missing name is reported without ending the test. ASSERT_ cannot be used in a function
    // that returns a value, so the form itself, which is also a TControl, is handed back to keep
    // the reference valid. Failures that follow such a report are usually its consequence.
    static TControl& control(TForm& form, const char* name) {
        TControl* c = form.findControl(name);
        if (!c) ADD_FAILURE() << "no control " << name;
        return c ? *c : form;
    }

    // Declared before the box so that, even without TearDown, the members are destroyed in the
    // same order: box first, then game.
    std::unique_ptr<TJForm> game;
    std::unique_ptr<TAboutBox> box;
};

// Walks the form's controls and the table side by side: control i must be row i. A control
// inserted in the middle of the design therefore makes the rows after it fail too, and the first
// failing name shows where to look.
void expectDesign(TForm& form, const ControlCase* cases, int count) {
    // Must hold before the loop, or the index could run past one of the two lists. A fatal check
    // ends only this helper; the calling test goes on to its next statement.
    ASSERT_EQ(form.controlCount(), count) << form.name();
    for (int i = 0; i < count; ++i) {
        const ControlCase& want = cases[i];
        SCOPED_TRACE(want.name);
        const TControl* c = form.controlAt(i);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->name(), want.name) << "design order";
        // A control placed directly on the window has a parent as well, the form. That is why a
        // row without a parent name is compared with the form's name below.
        ASSERT_NE(c->parent(), nullptr);
        EXPECT_STREQ(c->parent()->name(), want.parent ? want.parent : form.name());
        EXPECT_EQ(c->left(), want.left);
        EXPECT_EQ(c->top(), want.top);
        EXPECT_EQ(c->width(), want.width);
        EXPECT_EQ(c->height(), want.height);
        if (want.caption) {
            EXPECT_TRUE(c->hasCaption());
            EXPECT_STREQ(c->caption(), want.caption);
        }
        EXPECT_STREQ(c->hint(), want.hint);
        EXPECT_EQ(c->showHint(), want.showHint);
        EXPECT_EQ(c->visible(), want.visible);
        EXPECT_EQ(c->enabled(), want.enabled);
        // The cast is needed because a handler object converts to bool only explicitly.
        EXPECT_EQ(static_cast<bool>(c->OnClick), want.clickable);
    }
}

// Unlike expectDesign this neither checks the order nor notices controls that have no row. A name
// that is not found ends the helper, so the rows after it go unchecked until it is put right.
void expectLooks(TForm& form, const LookCase* cases, int count) {
    for (int i = 0; i < count; ++i) {
        const LookCase& want = cases[i];
        SCOPED_TRACE(want.name);
        const TControl* c = form.findControl(want.name);
        ASSERT_NE(c, nullptr);
        const platform::TFont& f = c->font();
        EXPECT_STREQ(f.name, want.fontName);
        EXPECT_EQ(f.pixelSize, want.pixelSize);
        EXPECT_EQ(f.bold, want.bold);
        EXPECT_EQ(f.italic, want.italic);
        EXPECT_EQ(f.underline, want.underline);
        EXPECT_EQ(f.color, want.fontColour);
        EXPECT_EQ(c->color(), want.colour);
    }
}

// ---- The game window ----------------------------------------------------------------

TEST_F(WindowTest, EveryControlOfTheGameWindowAsDesigned) {
    // The counts come from the arrays themselves, so a new control needs a new row and nothing
    // else. Nothing has been shown or resized yet, so these are the design values, before any
    // layout moves them.
    expectDesign(*game, kGameControls, int(std::size(kGameControls)));
    expectLooks(*game, kGameLooks, int(std::size(kGameLooks)));
}

// Covers the two label properties that the tables leave out. Labels of both windows are mixed
// here, which works because SetUp builds both.
TEST_F(WindowTest, LabelAlignmentAndTransparency) {
    using platform::Alignment;
    struct Case {
        // A reference to the live control, so the list has to be built inside the test, after
        // SetUp has created the windows.
        TLabel& label;
        Alignment alignment;
        bool transparent;
    };
    const Case cases[] = {
        {game->movesnumLabel, Alignment::Center, true},  {game->freenumLabel, Alignment::Center, true},
        {game->hintontopLabel, Alignment::Center, false}, {game->rewardLabel, Alignment::Center, false},
        {game->welcomeLabel, Alignment::Center, false},  {game->ZLabel, Alignment::Left, true},
        {game->oopsLabel, Alignment::Center, false},     {game->togoLabel, Alignment::Center, true},
        {game->wrongLabel, Alignment::Center, false},    {game->sweepLabel, Alignment::Center, false},
        {box->OKLabel, Alignment::Center, false},        {box->KeysLabel, Alignment::Center, false},
        {box->Label19, Alignment::Center, false},        {box->Label5, Alignment::Left, true},
        {box->Label16, Alignment::Left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.name());
        EXPECT_EQ(c.label.alignment(), c.alignment);
        EXPECT_EQ(c.label.transparent(), c.transparent);
    }
}

// Reads the window as the constructor leaves it. The state already says maximised while the client
// area still has its design size of 632 by 447, since openGameWindow has not been called.
TEST_F(WindowTest, WindowPropertiesCanvasCursorAndTimers) {
    EXPECT_STREQ(game->caption(), "Quorvel V2.0         a Mirthwell Entertainment");
    EXPECT_EQ(game->color(), windowColour);
    // Ties the constant to actual numbers; the line above would hold for whatever value
    // windowColour had.
    EXPECT_EQ(windowColour, platform::rgb(98, 98, 255));
    EXPECT_EQ(game->borderIcons(), unsigned(platform::biSystemMenu | platform::biMinimize));
    EXPECT_EQ(game->windowState(), platform::WindowState::Maximized);
    EXPECT_EQ(game->clientWidth(), 632);
    EXPECT_EQ(game->clientHeight(), 447);
    EXPECT_STREQ(game->font().name, "Comic Sans MS");
    EXPECT_EQ(game->font().pixelSize, 13);
    EXPECT_TRUE(game->font().bold);

    EXPECT_EQ(game->Canvas.Pen.width, 2);
    EXPECT_STREQ(game->Canvas.Font.name, "Arial");
    EXPECT_TRUE(game->Canvas.Font.bold);
    EXPECT_EQ(game->Canvas.Font.color, clSilver);
    EXPECT_EQ(game->Canvas.Font.pixelSize, 0);

    EXPECT_EQ(game->cursorId, 100);

    // Both timers start switched off but with interval and handler in place, so code that wants
    // one running only has to enable it.
    EXPECT_FALSE(game->Timer1.enabled());
    EXPECT_EQ(game->Timer1.interval(), 150);
    EXPECT_EQ(game->play.animationStep, 0);
    EXPECT_TRUE(static_cast<bool>(game->Timer1.OnTimer));
    EXPECT_FALSE(game->Timer2.enabled());
    EXPECT_EQ(game->Timer2.interval(), 500);
    EXPECT_EQ(game->Timer2.Tag, 0);
    EXPECT_TRUE(static_cast<bool>(game->Timer2.OnTimer));
}

// Everything checked here must be true before the first resize or paint. Handlers can rely on
// these values, but not on positions or regions, because laidOut is still false.
TEST_F(WindowTest, ConstructorSetsTheGameUpWithoutDrawing) {
    // JForm is the global pointer to the game window. The constructor sets it, and
    // DestroyingTheWindowReleasesItsRegions expects it to be null again afterwards.
    EXPECT_EQ(JForm, game.get());
    EXPECT_EQ(game->deals.replayPending, 0);
    EXPECT_EQ(game->closing, 0);
    EXPECT_EQ(game->displayMode, 0);
    EXPECT_FALSE(game->laidOut);

    // No settings file: size 3 with its derived counts.
    const Board& b = game->board;
    // The three counts follow from the size: size + 1 columns, a deal depth of size - 1, and a
    // capacity of their sum, size + depth. Size 3 gives 4, 2 and 5; size 5, tested further down,
    // gives 6, 4 and 9.
    EXPECT_EQ(b.gameSize, 3);
    EXPECT_EQ(b.columnCount, 4);
    EXPECT_EQ(b.dealDepth, 2);
    EXPECT_EQ(b.columnCapacity, 5);
    // Column numbers start at 0, so -1 is free to mean that no column is selected.
    EXPECT_EQ(b.selectedColumn, -1);
    // Checks the whole array and not just the part that size 3 uses, so that a later change to a
    // larger size finds no stale entries. A column of -1 means that the block stands nowhere.
    for (int s = 0; s < kMaxSizes; ++s)
        for (int c = 0; c < kMaxColours; ++c) EXPECT_EQ(b.blockWhere[s][c].column, -1);
    // Index of the topmost block, so -1 is an empty column and columnTop + 1 is the number of
    // blocks in it.
    for (int c = 0; c < kMaxColumns; ++c) EXPECT_EQ(b.columnTop[c], -1);

    std::int32_t state[kRecordLength];
    // Fills the whole array, which has no values before this call. With no settings file the
    // working state must still match the saved state that the sequence object holds for this size.
    game->deals.workingState(3, state);
    for (int i = 0; i < kRecordLength; ++i)
        EXPECT_EQ(state[i], game->deals.sequence(3).savedCurr[i]) << "value " << i;

    // These defaults are the same state that kGameControls shows as visible buttons: the "on"
    // button of each pair, and the pyramid for the shape.
    EXPECT_EQ(game->soundOn, 1);
    EXPECT_EQ(game->hintsOn, 1);
    EXPECT_EQ(game->spotsOn, 1);
    EXPECT_EQ(game->autoOn, 1);
    EXPECT_EQ(game->shape, kPyramids);
}

TEST_F(WindowTest, HintBarIsBlankFromTheStart) {
    // One space, not an empty caption. The check is repeated after opening because the first
    // layout and paint must not put a hint there.
    EXPECT_STREQ(game->hintontopLabel.caption(), " ");
    openGameWindow();
    EXPECT_STREQ(game->hintontopLabel.caption(), " ");
}

// Runs through 16 settings of the four switches times 3 shapes, 48 in all. Each switch has a pair
// of buttons in nearly the same spot, so exactly one of the pair may show; of the three shape
// buttons, exactly one.
TEST_F(WindowTest, OptionButtonsShowEveryCombinationOfOptions) {
    for (int bits = 0; bits < 16; ++bits) {
        for (int shape = 0; shape <= 2; ++shape) {
            // Each switch takes one bit of the counter. With bits at 5, sound (1) and hints (4)
            // are on while spots (2) and automatic moves (8) are off.
            const bool sound = bits & 1, spots = bits & 2, hints = bits & 4, autoMoves = bits & 8;
            SCOPED_TRACE(::testing::Message() << "options " << bits << " shape " << shape);
            // The fields are set directly and not through clicks, so the visibility that is
            // checked can only come from showOptionButtons.
            game->soundOn = sound;
            game->spotsOn = spots;
            game->hintsOn = hints;
            game->autoOn = autoMoves;
            game->shape = std::uint8_t(shape);
            game->showOptionButtons();
            EXPECT_EQ(game->SoundButton.visible(), sound);
            EXPECT_EQ(game->SndOffButton.visible(), !sound);
            EXPECT_EQ(game->SpotsButton.visible(), spots);
            EXPECT_EQ(game->SpotsOffButton.visible(), !spots);
            EXPECT_EQ(game->HintsButton.visible(), hints);
            EXPECT_EQ(game->HintsOffButton.visible(), !hints);
            EXPECT_EQ(game->AutoButton.visible(), autoMoves);
            EXPECT_EQ(game->AutoOffButton.visible(), !autoMoves);
            EXPECT_EQ(game->TriButton.visible(), shape == 0);
            EXPECT_EQ(game->SquButton.visible(), shape == 1);
            EXPECT_EQ(game->CylButton.visible(), shape == 2);
        }
    }
}

TEST_F(WindowTest, ButtonsReachTheirHandlers) {
    // A few handlers whose effect shows without a deal.
    game->OptionsButton.click();
    EXPECT_TRUE(game->OptionsPanel.visible());
    game->CancelBitBtn.click();
    EXPECT_FALSE(game->OptionsPanel.visible());

    // A click turns the option over and swaps the buttons, so the way back is a click on the other
    // button of the pair.
    game->SoundButton.click();
    EXPECT_EQ(game->soundOn, 0);
    EXPECT_TRUE(game->SndOffButton.visible());
    game->SndOffButton.click();
    EXPECT_EQ(game->soundOn, 1);
    EXPECT_TRUE(game->SoundButton.visible());

    // A disabled button does not answer.
    game->SweepButton.click();
    // SweepButton starts disabled in the design, and click() has to respect that just as a mouse
    // click would. Otherwise sweeping would begin with no deal on the board.
    EXPECT_EQ(game->sweeping, 0);
}

// Follows the count of live regions through opening, two calls of FormDestroy and the destructor.
// Releasing one region twice or forgetting one would show as a count different from the start.
TEST_F(WindowTest, RegionsAreReleasedExactlyOnce) {
    // A baseline rather than 0, so regions that exist for other reasons do not disturb the
    // comparison.
    const int before = platform::liveRegionCount();
    openGameWindow();
    // Guards the counts below: if the layout had not run, there would be no regions to release and
    // the later checks would prove nothing.
    ASSERT_TRUE(game->laidOut);
    // One region for each column and one more, so 4 + 1 = 5 at size 3. A change to what the layout
    // allocates has to be carried over here.
    EXPECT_EQ(platform::liveRegionCount(), before + game->board.columnCount + 1);

    // The first call must release everything, and the second must find nothing left. The
    // destructor further down is then a third chance to release something twice.
    game->FormDestroy();
    EXPECT_EQ(platform::liveRegionCount(), before);
    game->FormDestroy();  // the window system may deliver it again
    box.reset();
    game.reset();
    EXPECT_EQ(platform::liveRegionCount(), before);
}

// The same end without a call of FormDestroy beforehand: destroying the object alone has to give
// the regions back and clear both global pointers.
TEST_F(WindowTest, DestroyingTheWindowReleasesItsRegions) {
    const int before = platform::liveRegionCount();
    openGameWindow();
    box.reset();
    game.reset();
    EXPECT_EQ(platform::liveRegionCount(), before);
    EXPECT_EQ(JForm, nullptr);
    EXPECT_EQ(AboutBox, nullptr);
}

// A saved game of size 5 in block shapes.
class SavedSize5Test : public WindowTest {
protected:
    // The file has to be written and closed before the base SetUp, which builds the game from
    // settingsPath(). Called the other way round, the game would start before there was anything
    // to read.
    void SetUp() override {
        path_ = std::string(::testing::TempDir()) + "design_test_size5.DAT";
        std::FILE* f = std::fopen(path_.c_str(), "w");
        // If the file cannot be created, SetUp ends here, the test body is skipped and TearDown
        // still runs with both window pointers empty, which it tolerates.
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[Form]\nnsize=5\nshape=1\nsoundon=0\n");
        for (int i = 0; i < kRecordLength; ++i) {
            // A default record of size 5 serves as the saved deal, so the numbers have a form the
            // game can use. The copy in saved_ is what the test compares with later.
            saved_[i] = defaultPrevRecord(5)[i];
            // The key is curr, the size and the index run together: value 0 goes under curr50 and
            // value 12 under curr512.
            std::fprintf(f, "curr5%d=%d\n", i, saved_[i]);
        }
        // Closing writes out the buffered text; without it the game could read a file that is
        // still incomplete.
        std::fclose(f);
        WindowTest::SetUp();
    }
    // The windows are destroyed before the file is removed, so the game does not lose its settings
    // file while it still exists.
    void TearDown() override {
        WindowTest::TearDown();
        std::remove(path_.c_str());
    }
    std::string settingsPath() const override { return path_; }

    std::string path_;
    std::int32_t saved_[kRecordLength] = {};
};

TEST_F(SavedSize5Test, StartsWithSixColumnsBlocksAndTheSavedDealState) {
    EXPECT_EQ(game->board.gameSize, 5);
    // Six columns need all six key letters, so BLabel and NLabel, hidden at size 3, must be
    // visible below.
    EXPECT_EQ(game->board.columnCount, 6);
    EXPECT_EQ(game->board.dealDepth, 4);
    EXPECT_EQ(game->board.columnCapacity, 9);
    for (TLabel* key : {&game->ZLabel, &game->XLabel, &game->CLabel, &game->VLabel,
                        &game->BLabel, &game->NLabel})
        EXPECT_TRUE(key->visible()) << key->name();
    EXPECT_TRUE(game->SquButton.visible());
    EXPECT_FALSE(game->TriButton.visible());
    EXPECT_FALSE(game->CylButton.visible());
    EXPECT_TRUE(game->SndOffButton.visible());
    EXPECT_FALSE(game->SoundButton.visible());

    std::int32_t state[kRecordLength];
    game->deals.workingState(5, state);
    for (int i = 0; i < kRecordLength; ++i) {
        // Two comparisons because they catch different mistakes: this one a working state that
        // differs from what was loaded, the next one a load that passed over the file and kept
        // built-in values.
        EXPECT_EQ(state[i], game->deals.sequence(5).savedCurr[i]) << "value " << i;
        EXPECT_EQ(state[i], saved_[i]) << "value " << i;
    }
}

// ---- The how-to-play box --------------------------------------------------------------

TEST_F(WindowTest, EveryControlOfTheBoxAsDesigned) {
    // AboutBox is the box's global pointer, set on construction like JForm for the game window.
    EXPECT_EQ(AboutBox, box.get());
    EXPECT_STREQ(box->caption(), " Quorvel V2.0");
    EXPECT_EQ(box->clientWidth(), 608);
    EXPECT_EQ(box->clientHeight(), 359);
    EXPECT_EQ(box->color(), windowColour);
    EXPECT_EQ(box->borderIcons(), unsigned(platform::biSystemMenu));
    EXPECT_STREQ(box->font().name, "MS Sans Serif");
    EXPECT_EQ(box->font().pixelSize, 11);
    // Building the box must not show it; it stays hidden until showWindow is called.
    EXPECT_FALSE(box->windowShown());
    expectDesign(*box, kAboutControls, int(std::size(kAboutControls)));
    expectLooks(*box, kAboutLooks, int(std::size(kAboutLooks)));
    // The notice lines are ours to word, but they must say something.
    EXPECT_GT(std::strlen(box->Label5.caption()), 0u);
    EXPECT_GT(std::strlen(box->Label18.caption()), 0u);
}

// The labels do not fill their panels: KeysLabel covers 56 by 28 of a 72 by 48 panel. A click on
// the margin reaches the panel instead, so both need a handler with the same effect.
TEST_F(WindowTest, BoxPagesTurnAndClose) {
    // Every way onto the legend and back, by the label or its panel margin.
    struct Way {
        const char* keys;
        const char* okOnLegend;
        const char* okOnHowto;
    };
    const Way ways[] = {
        {"KeysLabel", "Label19", "OKLabel"},
        {"Panel7", "Panel3", "Panel5"},
    };
    // The second way reuses the same box, so it also proves that the first one left it closed and
    // turned back to the how-to page.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.keys);
        box->showWindow();
        ASSERT_TRUE(box->windowShown());
        EXPECT_FALSE(box->LegendPanel.visible());

        boxControl(way.keys).click();
        EXPECT_TRUE(box->LegendPanel.visible());
        boxControl(way.okOnLegend).click();
        EXPECT_FALSE(box->LegendPanel.visible());
        EXPECT_TRUE(box->windowShown()) << "OK on the legend only turns the page";

        // The two OK buttons differ: the one on the legend returns to the how-to page, this one
        // closes the box.
        boxControl(way.okOnHowto).click();
        EXPECT_FALSE(box->windowShown());
        EXPECT_FALSE(box->LegendPanel.visible());
    }
}

// Hiding the box does not touch the page. Only the legend's OK turns it back, so a box closed from
// outside opens again where it was.
TEST_F(WindowTest, LegendStaysWhileTheBoxIsHidden) {
    box->showWindow();
    box->KeysLabel.click();
    box->hideWindow();  // closed by the window system, not by OK
    box->showWindow();
    EXPECT_TRUE(box->LegendPanel.visible());
    box->Label19.click();
    EXPECT_FALSE(box->LegendPanel.visible());
}

// The button belongs to the box but acts on the game window, so that window is opened and laid out
// first, as it would be in the running program.
TEST_F(WindowTest, GoInTheBoxHidesItAndDeals) {
    openGameWindow();
    box->showWindow();
    box->GoButton.click();
    EXPECT_FALSE(box->windowShown());
    EXPECT_FALSE(game->welcomeLabel.visible());
    int onBoard = 0;
    // Adds up the blocks on the board. Tops of 1, 1, -1 and -1, for example, would count as 2 + 2
    // + 0 + 0 = 4.
    for (int c = 0; c < game->board.columnCount; ++c) onBoard += game->board.columnTop[c] + 1;
    EXPECT_GT(onBoard, 0) << "a new deal stands on the board";
    EXPECT_EQ(game->board.movesMade, 0);
}

TEST_F(WindowTest, BoxTopFollowsTheGameWindow) {
    // Maximised game window (its top is negative): above the board's centre.
    game->setBounds(-3, -3, 1926, 1086);
    // In this case the top depends on centreY alone: 198 gives 34 and 480 gives 316. FormActivate
    // is called directly, since it works out the place each time the box is activated.
    for (int centreY : {198, 480}) {
        game->centreY = centreY;
        box->FormActivate();
        EXPECT_EQ(box->top(), centreY - 164) << "centreY " << centreY;
    }
    // Normal window: below its top by the box's frame height and 28.
    const int left = box->left();
    // 0 is the edge case: a window touching the top of the screen is still a normal one, and only
    // a negative top counts as maximised. For a top of 300 the box lands at 328 plus its frame
    // height.
    for (int top : {0, 300}) {
        game->setBounds(640, top, 640, 480);
        box->FormActivate();
        EXPECT_EQ(box->top(), top + (box->height() - box->clientHeight()) + 28) << "top " << top;
        // The game window has moved to 640 from the left by now, yet the box must follow it only
        // vertically.
        EXPECT_EQ(box->left(), left) << "the left stays";
    }
}

// The client area is 608 by 359, so its last column is 607 and its last row 358. The points at 1,
// 357 and 606 each lie one pixel inside an edge. The last point, 40 from the left, is inside the
// frame but still left of howtoPanel at 78, where the plain background must show.
TEST_F(WindowTest, BoxPaintsARedFrameInside) {
    box->showWindow();
    box->paintNow();
    const TColor red = clRed;
    EXPECT_EQ(box->Canvas.Pixel(1, 180), red);
    EXPECT_EQ(box->Canvas.Pixel(300, 1), red);
    EXPECT_EQ(box->Canvas.Pixel(300, 357), red);
    EXPECT_EQ(box->Canvas.Pixel(606, 180), red);
    EXPECT_EQ(box->Canvas.Pixel(40, 180), windowColour);
}

}  // namespace
}  // namespace quorvel::test
