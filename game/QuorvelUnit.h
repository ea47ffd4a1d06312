#pragma once
// game/ owns TJForm, the game window on top of everything, and its view of
// the play model (FormView.cpp). It may include core/, platform/ and its own
// folders (deals/, screen/, shell/ hold more of its member functions);
// nothing below it includes it.
//
// TJForm presents the play model (core/PlayModel.h), which owns the rules and
// the state of a game: an input becomes an action of the model, and the
// model calls the FormView back for the cues, the drawing and the labels.
// TJForm keeps the window design, the layout, the paint handler, the
// presentation options (hints, spots, shape) and the settings. Its member
// functions are spread over files by role:
//   game/    FormView.cpp (the view), Actions.cpp (a column, the clock)
//   deals/   DealActions.cpp (GO, Again, quick start, size change)
//   screen/  Layout.cpp, Regions.cpp, BoardDrawing.cpp, CylinderDrawing.cpp
//   shell/   WindowDesign.cpp, Settings.cpp, Commands.cpp, Messages.cpp
#include <array>
#include <cstdint>
#include <string>

#include "core/DealEngine.h"
#include "core/DealScreening.h"
#include "core/DealSearch.h"
#include "core/Board.h"
#include "core/PlayHistory.h"
#include "core/PlayModel.h"
#include "game/FormView.h"
#include "game/LiveSolver.h"
#include "game/PlayersBarPresenter.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Region.h"
#include "platform/Timer.h"
#include "shell/PlayerRecords.h"
#include "core/BoardGeometry.h"

namespace quorvel {

using platform::TBevel;
using platform::TBitBtn;
using platform::TImage;
using platform::TLabel;
using platform::TPanel;
using platform::TSpeedButton;
using platform::TTimer;

constexpr platform::TColor windowColour = platform::rgb(98, 98, 255);
extern const platform::TColor blockColours[kMaxColours];

// Where the game finds its settings file; empty: none is read or written.
struct GameOptions {
    std::string settingsPath;
    // The player's game (the desktop's, the browser's) has the player's bar
    // and a solver that follows the game by itself; the headless driver and
    // the tests of the design have neither.
    LiveSolverMode liveSolver = LiveSolverMode::kOff;
    bool playersBar = false;
};

class TJForm : public platform::TForm {
public:
    explicit TJForm(const GameOptions& options);
    ~TJForm() override;

    // ---- Controls, in design order -----------------------------------------
    TLabel movesnumLabel{this, "movesnumLabel"};
    TLabel freenumLabel{this, "freenumLabel"};
    TLabel hintontopLabel{this, "hintontopLabel"};
    TLabel rewardLabel{this, "rewardLabel"};
    TLabel welcomeLabel{this, "welcomeLabel"};
    TLabel ZLabel{this, "ZLabel"};
    TLabel XLabel{this, "XLabel"};
    TLabel CLabel{this, "CLabel"};
    TLabel VLabel{this, "VLabel"};
    TLabel BLabel{this, "BLabel"};
    TLabel NLabel{this, "NLabel"};
    TLabel oopsLabel{this, "oopsLabel"};
    TLabel togoLabel{this, "togoLabel"};
    TLabel wrongLabel{this, "wrongLabel"};
    TLabel sweepLabel{this, "sweepLabel"};
    TPanel AllPanel{this, "AllPanel"};
    TLabel pegLabel{&AllPanel, "pegLabel"};
    TSpeedButton GoButton{&AllPanel, "GoButton"};
    TSpeedButton quickButton{&AllPanel, "quickButton"};
    TPanel BtnPanel{&AllPanel, "BtnPanel"};
    TSpeedButton QuitButton{&BtnPanel, "QuitButton"};
    TSpeedButton AboutButton{&BtnPanel, "AboutButton"};
    TSpeedButton modeButton{&BtnPanel, "modeButton"};
    TSpeedButton OptionsButton{&BtnPanel, "OptionsButton"};
    TPanel gamePanel{&AllPanel, "gamePanel"};
    TSpeedButton SweepButton{&gamePanel, "SweepButton"};
    TSpeedButton AgainButton{&gamePanel, "AgainButton"};
    TPanel boolPanel{&AllPanel, "boolPanel"};
    TSpeedButton SquButton{&boolPanel, "SquButton"};
    TSpeedButton TriButton{&boolPanel, "TriButton"};
    TSpeedButton SpotsOffButton{&boolPanel, "SpotsOffButton"};
    TSpeedButton SpotsButton{&boolPanel, "SpotsButton"};
    TSpeedButton HintsOffButton{&boolPanel, "HintsOffButton"};
    TSpeedButton HintsButton{&boolPanel, "HintsButton"};
    TSpeedButton AutoOffButton{&boolPanel, "AutoOffButton"};
    TSpeedButton SndOffButton{&boolPanel, "SndOffButton"};
    TSpeedButton SoundButton{&boolPanel, "SoundButton"};
    TSpeedButton AutoButton{&boolPanel, "AutoButton"};
    TSpeedButton CylButton{&boolPanel, "CylButton"};
    TPanel OptionsPanel{this, "OptionsPanel"};
    TLabel Label3{&OptionsPanel, "Label3"};
    TImage Image2{&OptionsPanel, "Image2"};
    TLabel Label5{&OptionsPanel, "Label5"};
    TSpeedButton game3Button{&OptionsPanel, "game3Button"};
    TSpeedButton game4Button{&OptionsPanel, "game4Button"};
    TSpeedButton game5Button{&OptionsPanel, "game5Button"};
    TBevel Bevel2{&OptionsPanel, "Bevel2"};
    TBitBtn CancelBitBtn{&OptionsPanel, "CancelBitBtn"};
    TTimer Timer1{this, "Timer1", 150};
    TTimer Timer2{this, "Timer2", 500};

    // ---- Game state ------------------------------------------------------------
    // The play model owns it; the names below are its fields, kept for the
    // drawing code, the settings and the tests.
    FormView view{*this};
    PlayModel play{view};
    Board& board = play.board;
    DealEngine& deals = play.deals;
    DealSearch& search = play.search;
    BoardGeometry geo{};
    // Undo and redo of the present deal's steps.
    PlayHistory history{play};
    // The statistics and the game kept at quit, beside the settings file.
    PlayerRecords records{play, history};
    // The verdict of the position on the board, and the player's bar (after
    // the history and the records: the bar reads what they have taken in).
    LiveSolver live{play, LiveSolverMode::kOff};
    PlayersBarPresenter bar{*this, live};

    static constexpr int kMaxQueue = PlayModel::kMaxQueue;
    std::int32_t& autoStepLimit = play.autoStepLimit;
    QueuedMoveUp (&autoQueue)[kMaxQueue] = play.autoQueue;
    std::int32_t& autoQueueLength = play.autoQueueLength;

    // Options: the rules' own in the model, the look's here (settings file).
    std::uint8_t& soundOn = play.rules.soundOn;
    std::uint8_t hintsOn = 1;
    std::uint8_t spotsOn = 1;
    std::uint8_t& autoOn = play.rules.autoOn;
    std::uint8_t shape = kPyramids;
    std::uint8_t& sweeping = play.sweeping;
    std::uint8_t& closing = play.closed;
    std::uint8_t displayMode = 0;
    std::int16_t cursorId = 0;

    // Layout (client coordinates).
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    Rect boardRect = {};  // boardLeft, boardTop, boardRight, boardBottom
    Rect tableRect = {};
    std::int32_t restoreTop = 0;
    std::int32_t restoreLeft = 0;
    std::int32_t restoreWidth = 0;
    std::int32_t restoreHeight = 0;
    bool laidOut = false;  // a layout pass has run

    // Hit regions.
    platform::HRGN columnRegion[kMaxColumns] = {};
    platform::HRGN boardRegion = 0;

    std::int32_t blinkLimit = 0;
    // The start screen's welcome stands until the first deal: the win
    // banner's marks blink in the welcome's pattern until then.
    bool welcomeShown = true;

    bool& dealSearched = play.dealSearched;

    std::int32_t boardLeft() const { return boardRect.left; }
    std::int32_t boardTop() const { return boardRect.top; }
    std::int32_t boardRight() const { return boardRect.right; }
    std::int32_t boardBottom() const { return boardRect.bottom; }

    // ---- Play actions, as the handlers and tests make them (game/Actions.cpp)
    void clickColumn(int column);  // -1: a press that hits no column
    void Timer1Timer();
    // The last step taken back, or the last one taken back made again; a
    // running clock is finished first. Nothing when there is none.
    void undo();
    void redo();
    // Key I and the bar's "Show a move" (game/PlayersBarPresenter.cpp).
    void showMove() { bar.showMove(); }

    // ---- Deal actions (deals/DealActions.cpp) -----------------------------------
    void newDeal();
    void replayDeal();
    void quickStart(bool fromButton);
    void changeGameSize(int n);
    // Deals the board of a deal's code as GO would, without screening and
    // without touching the sequence records; false with the reason (for
    // the player) when the text is no code, and nothing changes.
    bool playCode(const std::string& text, std::string& error);
    // Brings back the game kept at the last quit, as it was then; false
    // when there is none (a new deal or a size change dropped it).
    bool resumeKeptGame();
    void game3ButtonClick();
    void game4ButtonClick();
    void game5ButtonClick();
    void setUpSize();  // the core set-up plus the key letters it shows
    void showKeyLetterCount();

    // ---- Layout (screen/Layout.cpp, screen/Regions.cpp) -------------------------
    void FormResize() override;
    void layOutWindow();
    void checkStartUpSounds();
    void modeButtonClick();
    void layOutAll();
    void layOutLabels();
    LayoutInput layoutInput() const;
    void buildRegions();
    void freeRegions();

    // ---- Drawing (screen/BoardDrawing.cpp, screen/CylinderDrawing.cpp) ----------
    void FormPaint() override;
    bool paintsNoMore() const override { return closing != 0; }
    bool labelsMayRepaintAlone() const override;
    void paintBackground();
    void redrawBoard();
    void drawBoardFrame();
    void drawBaseOutlines();
    void drawDealtBoard();
    void drawBlock(int column, int row, int last, bool outlined);
    void eraseBlock(int column, int row);
    void drawSpots(int column, int row, int size);
    void drawBaseSpots(int colour, int size);
    void drawHintMark(int column, int row, int last);
    void drawAllHintMarks();
    void drawEmptyColumn(int column);
    void showSweepOffer();
    void drawMarkStrip(const char* mark);  // the marks above the message row
    void hideSweepOffer();
    void drawBaseBlock(int colour, int size);
    void drawQueuedMove(const QueuedMoveUp& move);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawCylinder(int size, int column, int row, bool outlined);
    void eraseCylinder(int size, int column, int row);
    void drawBaseCylinder(int colour, int size, bool filled);

    // ---- Messages (shell/Messages.cpp) ------------------------------------------
    void showHintBar(bool clear);
    void showSolvedState();
    void clearKeyLetters();
    void showWinBanner();
    void Timer2Timer();
    void showCount(TLabel& label, int value);  // a decimal number as caption

    // ---- Window (shell/WindowDesign.cpp) ----------------------------------------
    void buildDesign();
    void showOptionButtons();
    void FormDestroy() override;

    // ---- Settings (shell/Settings.cpp) ------------------------------------------
    void readSettings();
    void readZoom(const std::string& text);
    void saveSettingsAndQuit();
    void writeSettings();  // the file written at quit, without quitting
    const std::string& settingsPath() const { return options_.settingsPath; }
    // The zoom the player keeps, as the settings file spells it ("fit",
    // "1"); empty while the file holds none and the player has not chosen.
    std::string keptZoom;
    // The player's bar hidden or shown ("hidden", "shown"), as the player
    // last chose; empty while the file holds no such choice.
    std::string keptBar;

    // ---- Commands (shell/Commands.cpp) ------------------------------------------
    void GoButtonClick();
    void AgainButtonClick();
    void SweepButtonClick();
    void quickButtonClick();
    void hintontopLabelClick();
    void QuitButtonClick();
    void FormClose() override;
    void AboutButtonClick();
    void OptionsButtonClick();
    void CancelBitBtnClick();
    void HintsButtonClick();
    void SpotsButtonClick();
    void SoundButtonClick();
    void AutoButtonClick();
    void ShapeButtonClick();
    // Inverts an option and shows the button of its new state.
    void toggleOption(std::uint8_t& option, TSpeedButton& onButton, TSpeedButton& offButton);
    void showOptionButton(bool on, TSpeedButton& onButton, TSpeedButton& offButton);
    void FormMouseDown(int button, int x, int y) override;
    void FormMouseMove(int x, int y) override;
    void FormKeyDown(int key) override;
    void hideTransientMessages();
    void toggleZoom();  // key F: fitted, or one design pixel a window pixel
    // The memory the kept pictures of the frame and the empty slots hold.
    std::size_t keptPictureBytes() const;

private:
    GameOptions options_;

    // What every GO draws again unchanged, drawn once and copied in after
    // (screen/BoardDrawing.cpp): a picture and the numbers its drawing read.
    struct KeptPicture {
        platform::TPicture picture;
        std::array<int, 20> key{};
    };
    KeptPicture keptFrame_, keptBaseSlots_;
    std::uint64_t frameDoneAt_ = ~std::uint64_t(0);  // the canvas's operation count after the frame
    int layoutPasses_ = 0;
    std::array<int, 20> frameKey() const;
    void drawFrameShapes();
    void drawBaseSlots();
    bool fillsStartIn(const platform::TRect& r) const;
};

// The settings file of a program at `exePath`: its last extension replaced
// by ".DAT" (appended when it has none).
std::string settingsPathFor(const std::string& exePath);

// The two windows of the program (set by their constructors).
extern TJForm* JForm;
class TAboutBox;
extern TAboutBox* AboutBox;

// The first-resize sound check runs once per run; tests reset it.
void resetFirstResizeCounter();

}  // namespace quorvel
