// Undo and redo on the real game window: every kind of step taken back and
// made again, compared with the driver's dump of the game before and after
// it, and the board undo draws compared with a full paint.
#include <QImage>

#include <functional>
#include <string>

#include "support/CanvasImage.h"
#include "support/GameDump.h"
#include "support/GameFixture.h"
#include "support/PlaySteps.h"

namespace quorvel::test {
namespace {

class Undo : public GameFixture {
public:  // for the table's steps
    using GameFixture::b;
    using GameFixture::f;

    // The dump as the driver prints it, without the keys that are no part of
    // a position: the history itself, the statistics (an undo counts), and
    // the queue's length, which is what the last animation left and is
    // emptied by the next action anyway.
    // The driver's dump without the keys that are no part of a position:
    // the history itself, the statistics (an undo counts), and the queue's
    // length, which is what the last animation left and is emptied by the
    // next action anyway.
    std::string dump() { return gameDump(f(), {"history", "stats", "queue"}); }

    void finishClock() {
        for (int guard = 0; guard < 1000 && f().Timer1.enabled(); ++guard) f().Timer1.tick();
        ASSERT_FALSE(f().Timer1.enabled());
    }

    // GO until the deal has `free` blocks free to go up at once.
    void dealWithFreeBlocks(int free) {
        for (int i = 0; i < 100; ++i) {
            f().GoButtonClick();
            if (f().play.shown.freeCount >= free && b().firstColumnWithFlaggedTop() >= 0) return;
        }
        FAIL() << "no deal with " << free << " free blocks";
    }

    void moveSomeRun() { ASSERT_TRUE(test::moveSomeRun(f())) << "no run move on this board"; }

    // A board laid out by hand, shown and followed as if it had been dealt,
    // with the sweep offered when the rules offer it.
    void playFromHand(const std::vector<std::vector<B>>& columns) {
        f().GoButtonClick();
        layOut(columns);
        if (f().play.sweepCheck()) f().play.offerSweep();
        f().play.restore(f().play.snapshot());
        f().history.dealStarted(f().play.deal());
    }

    // The columns and the base as they stand on the canvas.
    std::vector<QImage> boardPixels() {
        const QImage all = canvasImage(f().Canvas);
        std::vector<QImage> parts;
        auto part = [&](const Rect& r) { parts.push_back(all.copy(r.left, r.top, r.right - r.left, r.bottom - r.top)); };
        for (int c = 0; c < b().columnCount; ++c) part(f().geo.columnRect[c]);
        part(f().geo.baseRect);
        return parts;
    }
};

// Size 3: four blocks left, two columns empty (the sweep is offered).
const std::vector<std::vector<B>> kFourBlocksTwoEmpty = {{{1, 0}, {0, 1}}, {{1, 1}, {0, 0}}, {}, {}};

// Size 3: red 1 (not next up) can go back and forth between column 1 and
// the empty columns.
const std::vector<std::vector<B>> kRedOneAndTwoEmpty = {{{2, 0}}, {{1, 0}}, {}, {}};

struct StepCase {
    const char* name;
    bool soundOn;
    bool autoOn;
    std::function<void(Undo&)> setUp;
    std::function<void(Undo&)> step;
    bool startsAfresh = false;  // the step deals again: the dealt board before it
};

TEST_F(Undo, EveryKindOfStepIsTakenBackAndMadeAgain) {
    const StepCase cases[] = {
        {"run move", true, true, [](Undo& t) { t.dealWithFreeBlocks(0); }, [](Undo& t) { t.moveSomeRun(); }},
        {"move-up of one block, automatic moves off", true, false, [](Undo& t) { t.dealWithFreeBlocks(2); },
         [](Undo& t) { t.f().clickColumn(t.b().firstColumnWithFlaggedTop()); }},
        {"move-up of every free block", true, true, [](Undo& t) { t.dealWithFreeBlocks(2); },
         [](Undo& t) { t.f().clickColumn(t.b().firstColumnWithFlaggedTop()); }},
        {"move-up with sound off, queued", false, true, [](Undo& t) { t.dealWithFreeBlocks(2); },
         [](Undo& t) { t.f().clickColumn(t.b().firstColumnWithFlaggedTop()); }},
        {"hint action", true, true, [](Undo& t) { t.dealWithFreeBlocks(1); },
         [](Undo& t) { t.f().hintontopLabelClick(); }},
        {"sweep with sound on", true, true, [](Undo& t) { t.playFromHand(kFourBlocksTwoEmpty); },
         [](Undo& t) { t.f().SweepButtonClick(); }},
        {"sweep on the clock", false, true, [](Undo& t) { t.playFromHand(kFourBlocksTwoEmpty); },
         [](Undo& t) { t.f().SweepButtonClick(); }},
        {"quick start", true, true,
         [](Undo& t) {
             for (int i = 0; i < 100 && !(t.f().quickButton.enabled() && t.f().search.searchPathLength > 0); ++i)
                 t.f().GoButtonClick();
             t.f().AgainButtonClick();  // the dealt board as the quick start deals it
         },
         [](Undo& t) { t.f().quickButtonClick(); }, true},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.name);
        setSize(3);
        f().soundOn = k.soundOn;
        f().autoOn = k.autoOn;
        k.setUp(*this);
        if (HasFatalFailure()) return;
        const std::string before = dump();
        const int undoBefore = f().history.undoCount();
        k.step(*this);
        finishClock();
        const std::string after = dump();
        ASSERT_NE(after, before);
        EXPECT_EQ(f().history.undoCount(), k.startsAfresh ? 1 : undoBefore + 1);
        sounds();

        f().pressKey('U');
        EXPECT_EQ(difference(dump(), before), "");
        EXPECT_EQ(f().history.redoCount(), 1);
        EXPECT_TRUE(sounds().empty());
        const std::vector<QImage> undone = boardPixels();
        f().paintNow();
        EXPECT_TRUE(undone == boardPixels()) << "undo drew another board than a full paint";

        f().pressKey('R');
        EXPECT_EQ(difference(dump(), after), "");
        EXPECT_EQ(f().history.redoCount(), 0);
        EXPECT_TRUE(sounds().empty());
        expectInvariants();
    }
}

TEST_F(Undo, BackspaceUndoesAndShiftMakesNoDifference) {
    setSize(3);
    dealWithFreeBlocks(0);
    const std::string before = dump();
    moveSomeRun();
    f().pressKey(platform::vkBack);
    EXPECT_EQ(dump(), before);
    f().pressKey('R');  // the key code is the capital whatever the shift state
    EXPECT_EQ(f().history.undoCount(), 1);
}

// The clock is finished first, so the step it was animating is the one
// taken back.
TEST_F(Undo, DuringAnAnimationFinishesItFirst) {
    setSize(4);
    f().soundOn = 0;
    dealWithFreeBlocks(2);
    const std::string before = dump();
    f().clickColumn(b().firstColumnWithFlaggedTop());
    f().Timer1.tick();
    ASSERT_TRUE(f().Timer1.enabled());
    EXPECT_EQ(f().history.undoCount(), 1);  // the step on the clock
    f().pressKey('U');
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(f().history.redoCount(), 1);
}

TEST_F(Undo, GoAgainAndASizeChangeStartAfresh) {
    const struct {
        const char* name;
        std::function<void(TJForm&)> action;
        int undo;
    } cases[] = {
        {"GO", [](TJForm& g) { g.GoButtonClick(); }, 0},
        {"Again", [](TJForm& g) { g.AgainButtonClick(); }, 0},
        {"size change", [](TJForm& g) { g.changeGameSize(4); }, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        setSize(3);
        playFromHand(kRedOneAndTwoEmpty);
        moveSomeRun();
        moveSomeRun();
        f().pressKey('U');
        ASSERT_EQ(f().history.undoCount(), 1);
        ASSERT_EQ(f().history.redoCount(), 1);
        k.action(f());
        EXPECT_EQ(f().history.undoCount(), k.undo);
        EXPECT_EQ(f().history.redoCount(), 0);
        const std::string now = dump();
        f().pressKey('U');
        EXPECT_EQ(dump(), now);
    }
}

// Undo after a selection takes back the step before it, selection and all.
TEST_F(Undo, ASelectionIsNoStep) {
    setSize(3);
    dealWithFreeBlocks(0);
    const std::string dealt = dump();
    moveSomeRun();
    for (int c = 0; c < b().columnCount && b().selectedColumn < 0; ++c)
        if (b().columnTop[c] >= 0 && !b().topIsNextUp(c)) f().clickColumn(c);
    ASSERT_GE(b().selectedColumn, 0);
    EXPECT_EQ(f().history.undoCount(), 1);
    f().pressKey('U');
    EXPECT_EQ(dump(), dealt);
    EXPECT_EQ(f().history.redoCount(), 1);
}

TEST_F(Undo, ANewStepDropsWhatCouldBeRedone) {
    setSize(3);
    dealWithFreeBlocks(0);
    moveSomeRun();
    moveSomeRun();
    f().pressKey('U');
    f().pressKey('U');
    ASSERT_EQ(f().history.redoCount(), 2);
    moveSomeRun();
    EXPECT_EQ(f().history.undoCount(), 1);
    EXPECT_EQ(f().history.redoCount(), 0);
    const std::string now = dump();
    f().pressKey('R');
    EXPECT_EQ(dump(), now);
}

// More steps than the room made up front: every one is kept.
TEST_F(Undo, ALongGameKeepsEveryStep) {
    setSize(3);
    // Red 1 goes back and forth between column 1 and the empty column 2.
    playFromHand(kRedOneAndTwoEmpty);
    const std::string start = dump();
    const int steps = int(PlayHistory::kReservedSteps) + 40;
    for (int i = 0; i < steps; ++i) {
        f().clickColumn(1 + i % 2);
        f().clickColumn(2 - i % 2);
    }
    ASSERT_EQ(f().history.undoCount(), steps);
    while (f().history.undoCount() > 0) f().pressKey('U');
    EXPECT_EQ(dump(), start);
    EXPECT_EQ(f().history.redoCount(), steps);
}

}  // namespace
}  // namespace quorvel::test
