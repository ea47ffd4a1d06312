// Any bytes as a player's session on a new game window: each step is one
// thing a person (or the window system) can do, delivered as the headless
// driver delivers it, the pending repaint included. After every step the
// board keeps its invariants and the window's own fields stay in their
// ranges; a failed check aborts with the step and what was wrong.
//
// Input: one byte of set-up (wave folder or none, screen size), then steps,
// each an opcode byte and its operands; missing operand bytes read as 0.
// Q (the key or the Quit button) ends the game as it ends the program: the
// session ends there, after the checks of the quit itself.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/DealEngine.h"
#include "game/QuorvelUnit.h"
#include "headless/HeadlessFrontEnd.h"
#include "headless/Recorders.h"
#include "platform/Application.h"
#include "platform/FrontEnd.h"
#include "platform/LabelBackdrops.h"
#include "shell/About.h"

namespace {

using quorvel::TJForm;
using quorvel::TAboutBox;

// The largest client area a display offers; a window system reports no more.
constexpr int kMaxClient = 16384;

// Side lengths a resize picks from: tiny, the design's, common screens,
// around the largest client, far beyond it.
constexpr int kSides[] = {0,    1,    2,    8,    9,    33,   100,  200,   320,    479,    480,     640,
                          641,  800,  1024, 1080, 1920, 2560, 4096, 16383, 16384, 16385, 100000, INT_MAX};
constexpr int kSideCount = int(sizeof kSides / sizeof *kSides);

// A paint of a display-sized canvas takes a second or more under the
// sanitizers, and with the board scaled to it so does every move drawn. A
// big window is therefore kept for one step only (resized, painted, checked,
// then back to the size before), once per input, and only when the state
// byte's upper bits ask for it; other big resizes are taken modulo a common
// size, so that inputs stay fast enough to explore.
constexpr long long kBigArea = 4096LL * 4096LL;

struct Screen {
    int width, height;
};
// Mostly small screens: every paint costs in proportion to the area, and
// the layout's arithmetic is the same at every scale.
constexpr Screen kScreens[] = {{1024, 768}, {640, 480}, {640, 480}, {800, 600},
                               {640, 480}, {800, 600}, {640, 480}, {1920, 1080}};

const char* const kWavesDir = QUORVEL_BINARY_DIR;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0u; }
    unsigned word() { return byte() | byte() << 8; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What the session has done so far, for the report of a failed check.
int stepNumber = 0;
// Over the whole run, printed at its end: how far the inputs got.
long long totalInputs = 0, totalSteps = 0;
char stepText[96] = "";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "action fuzzer: after step %d (%s): %s\n", stepNumber, stepText, what);
    std::abort();
}

void expect(bool ok, const char* what) {
    if (!ok) fail(what);
}

class Session {
public:
    Session() {
        quorvel::resetFirstResizeCounter();
        quorvel::resetSequenceResume();
        platform::clearRecordedSounds();
        platform::clearRecordedMessages();
        // As the program starts: the game window, the hidden box, the
        // maximised window shown and its first paint.
        game_ = std::make_unique<TJForm>(quorvel::GameOptions{});
        about_ = std::make_unique<TAboutBox>();
        game_->showWindow();
        deliverPaints();
    }
    ~Session() {
        about_.reset();
        game_.reset();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One step; false when the game has ended.
    bool step(Input& in) {
        const unsigned op = in.byte() % 16;
        switch (op) {
            case 0:
            case 1: pressColumn(in.byte()); break;
            case 2:
            case 3: key(in.byte()); break;
            case 4: clickControl(in.byte()); break;
            case 5: pressAnywhere(in.word(), in.word()); break;
            case 6: moveMouse(in.word(), in.word()); break;
            case 7: tick(game_->Timer1, "tick Timer1"); break;
            case 8: tick(game_->Timer2, "tick Timer2"); break;
            case 9: runTimer1Out(); break;
            case 10: changeSize(in.byte()); break;
            case 11: toggleOption(in.byte()); break;
            case 12: resize(in.byte(), in.byte(), in.byte(), in.word(), in.word()); break;
            case 13: wavesFolder(in.byte()); break;
            case 14:
                std::snprintf(stepText, sizeof stepText, "paint");
                game_->paintNow();
                break;
            default: clickButton(in.byte()); break;
        }
        deliverPaints();
        platform::clearRecordedSounds();
        platform::clearRecordedMessages();
        if (game_->closing) {
            checkQuit();
            return false;
        }
        check();
        return true;
    }

private:
    TJForm& g() { return *game_; }

    // After each command: the repaint it asked for, as a window system
    // delivers it before the next input.
    void deliverPaints() {
        game_->deliverPendingPaint();
        about_->deliverPendingPaint();
        platform::syncAllForms();
    }

    // A person's click on the middle of a control, if its window is shown:
    // whatever lies on top there takes it, and a hidden one is not there.
    void personClick(platform::TForm& form, platform::TControl& c) {
        if (!form.windowShown()) return;
        form.syncToWidgets();
        const platform::TRect r = c.rectInForm();
        form.clickAt(r.left + r.width / 2, r.top + r.height / 2);
    }

    void pressColumn(unsigned which) {
        const int c = int(which % unsigned(quorvel::kMaxColumns));
        std::snprintf(stepText, sizeof stepText, "press column %d", c);
        // Columns not in play have no place on the board: a press there is
        // one on the middle of the window.
        const quorvel::Rect& r = g().geo.columnRect[c];
        if (c < g().board.columnCount && r.right > r.left)
            g().clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        else
            g().clickAt(g().clientWidth() / 2, g().clientHeight() / 2);
    }

    void key(unsigned which) {
        // Space, Escape, then A to Z; the column keys and the game's letters
        // twice as often as the rest.
        static constexpr char kCommon[] = "ZXCVBNSHAW ZXCVBNSHAW";
        const unsigned pick = which % 64;
        int k;
        if (pick < 28)
            k = pick == 26 ? platform::vkSpace : pick == 27 ? platform::vkEscape : int('A' + pick);
        else
            k = kCommon[(pick - 28) % (sizeof kCommon - 1)];
        if (k == platform::vkSpace)
            std::snprintf(stepText, sizeof stepText, "key Space");
        else if (k == platform::vkEscape)
            std::snprintf(stepText, sizeof stepText, "key Escape");
        else
            std::snprintf(stepText, sizeof stepText, "key %c", char(k));
        g().pressKey(k);
    }

    // Any control of either window by its place in the design order.
    void clickControl(unsigned which) {
        const int own = g().controlCount();
        const int all = own + about_->controlCount();
        const int i = int(which % unsigned(all));
        platform::TForm& form = i < own ? static_cast<platform::TForm&>(g()) : *about_;
        platform::TControl* c = i < own ? g().controlAt(i) : about_->controlAt(i - own);
        std::snprintf(stepText, sizeof stepText, "click %s%s", i < own ? "" : "AboutBox.", c->name());
        personClick(form, *c);
    }

    // The buttons a player uses most, so that short inputs play a game.
    void clickButton(unsigned which) {
        platform::TControl* const buttons[] = {&g().GoButton, &g().AgainButton, &g().quickButton,
                                               &g().SweepButton, &g().sweepLabel, &g().hintontopLabel,
                                               &g().modeButton, &g().OptionsButton, &g().AboutButton};
        platform::TControl* c = buttons[which % (sizeof buttons / sizeof *buttons)];
        std::snprintf(stepText, sizeof stepText, "click %s", c->name());
        personClick(g(), *c);
    }

    // Somewhere in or just beyond the client area.
    int place(unsigned raw, int extent) const {
        const int span = (extent > 0 ? extent : 0) + 64;
        return int(raw % unsigned(span)) - 32;
    }

    void pressAnywhere(unsigned rx, unsigned ry) {
        const int x = place(rx, g().clientWidth()), y = place(ry, g().clientHeight());
        std::snprintf(stepText, sizeof stepText, "press %d %d", x, y);
        g().clickAt(x, y);
    }

    void moveMouse(unsigned rx, unsigned ry) {
        const int x = place(rx, g().clientWidth()), y = place(ry, g().clientHeight());
        std::snprintf(stepText, sizeof stepText, "move %d %d", x, y);
        g().FormMouseMove(x, y);
    }

    // A timer ticks only while it runs.
    void tick(platform::TTimer& timer, const char* what) {
        std::snprintf(stepText, sizeof stepText, "%s", what);
        if (timer.enabled()) timer.tick();
    }

    // The animation runs to its end (a sweep goes on meanwhile), as time
    // passing without input does. It ends within the blocks of a game a
    // few times over; one that does not is a hang.
    void runTimer1Out() {
        std::snprintf(stepText, sizeof stepText, "Timer1 to its end");
        for (int ticks = 0; g().Timer1.enabled(); ++ticks) {
            expect(ticks < 10 * (TJForm::kMaxQueue + 2), "Timer1 never stops");
            g().Timer1.tick();
            deliverPaints();
            check();
        }
    }

    // As a player changes size: the options panel opened if it is not, then
    // the size's button.
    void changeSize(unsigned which) {
        platform::TControl* const buttons[] = {&g().game3Button, &g().game4Button, &g().game5Button};
        platform::TControl* button = buttons[which % 3];
        std::snprintf(stepText, sizeof stepText, "size: %s", button->name());
        if (!g().OptionsPanel.visible()) personClick(g(), g().OptionsButton);
        personClick(g(), *button);
    }

    // Whichever button of the option shows, as a player toggles it.
    void toggleOption(unsigned which) {
        TJForm& f = g();
        platform::TControl* const pairs[][3] = {{&f.HintsButton, &f.HintsOffButton, nullptr},
                                                {&f.SpotsButton, &f.SpotsOffButton, nullptr},
                                                {&f.SoundButton, &f.SndOffButton, nullptr},
                                                {&f.AutoButton, &f.AutoOffButton, nullptr},
                                                {&f.TriButton, &f.SquButton, &f.CylButton}};
        const auto& pair = pairs[which % 5];
        for (platform::TControl* c : pair) {
            if (c == nullptr || !c->visible()) continue;
            std::snprintf(stepText, sizeof stepText, "toggle %s", c->name());
            personClick(f, *c);
            return;
        }
        std::snprintf(stepText, sizeof stepText, "toggle: no button of option %u shows", which % 5);
    }

    int side(unsigned pick, unsigned raw) const {
        return pick % 2 == 0 ? kSides[(pick / 2) % unsigned(kSideCount)] : int(raw % 3000u);
    }

    // What the window system reports: an outer width, a client height and
    // the state; the form keeps the client area to what a display can have.
    void resize(unsigned pickW, unsigned pickH, unsigned state, unsigned rawW, unsigned rawH) {
        int w = side(pickW, rawW), h = side(pickH, rawH);
        const long long area = static_cast<long long>(w < kMaxClient ? w : kMaxClient) * (h < kMaxClient ? h : kMaxClient);
        bool big = area > kBigArea;
        if (big && (bigResized_ || (state / 3) % 8 != 0)) {
            w %= 2048;
            h %= 2048;
            big = false;
        }
        static constexpr platform::WindowState kStates[] = {
            platform::WindowState::Normal, platform::WindowState::Maximized, platform::WindowState::Minimized};
        static constexpr const char* kStateNames[] = {"normal", "maximized", "minimized"};
        std::snprintf(stepText, sizeof stepText, "resize %d %d %s", w, h, kStateNames[state % 3]);
        const int oldWidth = g().width(), oldHeight = g().clientHeight();
        const platform::WindowState oldState = g().windowState();
        g().headlessResize(w, h, kStates[state % 3]);
        expect(g().clientWidth() <= kMaxClient && g().clientHeight() <= kMaxClient,
               "the client area is larger than a display");
        expect(g().Canvas.width() <= kMaxClient && g().Canvas.height() <= kMaxClient,
               "the canvas is larger than a display");
        if (!big) return;
        bigResized_ = true;
        deliverPaints();
        check();
        g().headlessResize(oldWidth, oldHeight, oldState);
    }

    // The wave files appear or vanish mid-game.
    void wavesFolder(unsigned which) {
        const bool waves = which % 2 == 0;
        std::snprintf(stepText, sizeof stepText, "wave files %s", waves ? "present" : "missing");
        platform::setSoundRecorder(true, waves ? kWavesDir : nullptr);
    }

    void check() {
        TJForm& f = g();
        char why[256];
        if (!quorvel::checkBoardInvariants(f.board, why, sizeof why)) fail(why);
        expect(f.board.gameSize >= 3 && f.board.gameSize <= 5, "gameSize out of range");
        expect(f.board.movesMade >= 0, "movesMade is negative");
        for (const std::uint8_t flag : {f.soundOn, f.hintsOn, f.spotsOn, f.autoOn, f.sweeping, f.displayMode})
            expect(flag <= 1, "a flag is neither 0 nor 1");
        expect(f.shape <= quorvel::kCylinders, "shape out of range");
        expect(f.closing == 0, "closing set without a quit");
        // Exactly the button of each option's state shows.
        expect(f.HintsButton.visible() == bool(f.hintsOn) && f.HintsOffButton.visible() == !f.hintsOn,
               "the hints buttons disagree with hintsOn");
        expect(f.SpotsButton.visible() == bool(f.spotsOn) && f.SpotsOffButton.visible() == !f.spotsOn,
               "the spots buttons disagree with spotsOn");
        expect(f.SoundButton.visible() == bool(f.soundOn) && f.SndOffButton.visible() == !f.soundOn,
               "the sound buttons disagree with soundOn");
        expect(f.AutoButton.visible() == bool(f.autoOn) && f.AutoOffButton.visible() == !f.autoOn,
               "the automatic-move buttons disagree with autoOn");
        expect(f.TriButton.visible() == (f.shape == quorvel::kPyramids) &&
                   f.SquButton.visible() == (f.shape == quorvel::kBlocks) &&
                   f.CylButton.visible() == (f.shape == quorvel::kCylinders),
               "the shape buttons disagree with shape");
        // The move-up queue and the timers' tick counts.
        expect(f.autoQueueLength >= 0 && f.autoQueueLength <= TJForm::kMaxQueue, "autoQueueLength out of range");
        expect(f.autoStepLimit >= 0 && f.autoStepLimit <= TJForm::kMaxQueue + 1, "autoStepLimit out of range");
        expect(f.play.animating == f.Timer1.enabled(), "Timer1 disagrees with the model's animation");
        expect(f.play.sweepOffered == f.SweepButton.enabled(), "the sweep button disagrees with the offer");
        expect(f.play.quickStartOffered == f.quickButton.enabled(), "the quick button disagrees with the offer");
        if (f.Timer1.enabled())
            expect(f.play.animationStep >= 0 && f.play.animationStep < f.autoStepLimit, "Timer1's tick count out of range");
        else
            expect(f.play.animationStep == 0, "Timer1 stopped with a tick count");
        if (f.Timer2.enabled())
            expect(f.Timer2.Tag >= 0 && f.Timer2.Tag < f.blinkLimit, "Timer2's tick count out of range");
        else
            expect(f.Timer2.Tag == 0, "Timer2 stopped with a tick count");
        // The deal sequence of the size in play stays where a deal can be
        // made from it.
        const quorvel::DealEngine& d = f.deals;
        const int n = f.board.gameSize;
        const quorvel::SizeSequence& seq = d.sequence(n);
        for (const std::int32_t* record : {seq.savedCurr, seq.savedPrev}) {
            expect(record[quorvel::kLayoutNumber] >= 0 && record[quorvel::kLayoutNumber] <= seq.layoutCount,
                   "layoutNumber out of range");
            expect(record[quorvel::kDealCounter] >= 1 && record[quorvel::kDealCounter] <= d.dealCount,
                   "dealCounter out of range");
            expect(record[quorvel::kSizeRotation] >= 0 && record[quorvel::kSizeRotation] <= n - 1,
                   "sizeRotation out of range");
            expect(record[quorvel::kColourTurn] >= 0 && record[quorvel::kColourTurn] <= d.colourTurnMax,
                   "colourTurn out of range");
            expect(record[quorvel::kColumnShift] >= 0 && record[quorvel::kColumnShift] <= n,
                   "columnShift out of range");
            expect(record[quorvel::kKindShuffle] >= 0 && record[quorvel::kKindShuffle] <= d.kindShuffleMax,
                   "kindShuffle out of range");
        }
        expect(f.clientWidth() <= kMaxClient && f.clientHeight() <= kMaxClient,
               "the client area is larger than a display");
    }

    // A quit stops both timers and leaves the board whole.
    void checkQuit() {
        TJForm& f = g();
        char why[256];
        if (!quorvel::checkBoardInvariants(f.board, why, sizeof why)) fail(why);
        expect(!f.Timer1.enabled() && f.play.animationStep == 0, "Timer1 runs after the quit");
        expect(!f.Timer2.enabled() && f.Timer2.Tag == 0, "Timer2 runs after the quit");
    }

    std::unique_ptr<TJForm> game_;
    std::unique_ptr<TAboutBox> about_;
    bool bigResized_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc, (void)argv;
    platform::startHeadlessFrontEnd();
    // Nothing is heard and no box waits for a click.
    platform::setMessageRecorder(true);
    // Every label repaint made without FormPaint is checked against FormPaint's.
    platform::setCheckingLabelRepaints(true);
    std::atexit([] {
        std::fprintf(stderr, "action fuzzer: %lld inputs, %lld actions (%.1f an input)\n", totalInputs, totalSteps,
                     totalInputs ? double(totalSteps) / double(totalInputs) : 0.0);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const unsigned setUp = in.byte();
    platform::setSoundRecorder(true, setUp % 2 == 0 ? kWavesDir : nullptr);
    const Screen& screen = kScreens[(setUp / 2) % (sizeof kScreens / sizeof *kScreens)];
    platform::setScreenSize(screen.width, screen.height);
    stepNumber = 0;
    std::snprintf(stepText, sizeof stepText, "start");
    Session session;
    ++totalInputs;
    while (!in.done()) {
        ++stepNumber;
        ++totalSteps;
        if (!session.step(in)) break;
    }
    return 0;
}
