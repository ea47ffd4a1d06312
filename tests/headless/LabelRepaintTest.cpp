// A label's change painted from what lay under it, without FormPaint: when
// it is taken, when it is refused, and the check that makes every such
// paint the old way too (on in the tests: both pictures must agree).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/LabelBackdrops.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

constexpr TColor kBoardColour = rgb(98, 98, 255);

// A board in one colour, optionally hatched over it, that may say its paint
// would draw nothing new.
class BoardForm : public TForm {
public:
    BoardForm() : TForm("BoardForm") {}
    void FormPaint() override {
        const TPen pen = Canvas.Pen;
        Canvas.Pen.style = PenStyle::Clear;
        if (solid) {
            Canvas.Brush = TBrush{paper, BrushStyle::Solid};
            Canvas.Rectangle(0, 0, clientWidth(), clientHeight());
        }
        if (hatched) {
            Canvas.Brush = TBrush{clNavy, BrushStyle::Vertical};
            Canvas.Rectangle(0, 0, clientWidth(), clientHeight());
        }
        Canvas.Pen = pen;
        Canvas.Brush = TBrush{kBoardColour, BrushStyle::Solid};
        if (onPaint) onPaint();
    }
    bool labelsMayRepaintAlone() const override { return mayRepaintAlone; }
    TColor paper = kBoardColour;
    bool solid = true, hatched = false, mayRepaintAlone = true;
    std::function<void()> onPaint;
};

// A window as the game's board has its counter and message row: a
// transparent counter, and two opaque labels at one place.
struct BoardWindow {
    BoardWindow() {
        setCheckingLabelRepaints(true);
        form.setClientSize(300, 200);
        form.showWindow();
        counter.setBounds(240, 20, 40, 30);
        counter.setTransparent(true);
        counter.setAlignment(Alignment::Center);
        counter.setFont(TFont{"Arial", 24, true, false, false, clYellow});
        counter.setCaption("1");
        for (TLabel* l : {&under, &over}) {
            l->setBounds(20, 100, 200, 25);
            l->setColor(clSilver);
            l->setAlignment(Alignment::Center);
            l->setFont(TFont{"Arial", 16, true, false, false, clRed});
        }
        under.setCaption("UNDER");
        over.setCaption("OVER");
        form.deliverPendingPaint();
    }
    // Whether each change, painted after it, was painted with FormPaint (the
    // check runs FormPaint for the others too, on the side).
    std::vector<int> paintsFor(const std::vector<std::function<void()>>& changes) {
        std::vector<int> ran;
        for (const auto& change : changes) {
            const std::uint64_t before = form.damagePaints().withFormPaint;
            change();
            form.deliverPendingPaint();
            ran.push_back(int(form.damagePaints().withFormPaint - before));
        }
        return ran;
    }
    // The counter's caption going back and forth.
    std::vector<std::function<void()>> counterChanges(std::function<void()> before = nullptr) {
        std::vector<std::function<void()>> changes;
        for (const char* text : {"2", "1", "2", "1", "2", "1"}) {
            changes.push_back([this, text, before] {
                if (before) before();
                counter.setCaption(text);
            });
        }
        return changes;
    }

    BoardForm form;
    TLabel counter{&form, "counter"};
    TLabel under{&form, "under"};
    TLabel over{&form, "over"};
};

class LabelRepaintTest : public ::testing::Test, public BoardWindow {};

// A whole paint teaches nothing of which pixels FormPaint writes; each
// clipped paint shows the ones that held the old caption, and once both
// captions' pixels are known the changes between them go without it.
TEST_F(LabelRepaintTest, ACounterChangingBackAndForthSoonGoesWithoutFormPaint) {
    EXPECT_EQ(paintsFor(counterChanges()), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(form.damagePaints().labelsAlone, 4u);
    EXPECT_EQ(form.damagePaints().withFormPaint, 2u);
}

TEST(LabelRepaintCases, WhatTheCanvasMayNotShowGoesTheOldWay) {
    struct Case {
        const char* what;
        std::function<void(BoardWindow&)> setUp;
        bool drawnOver;  // something drawn over the counter before each change
        std::vector<int> paints;
    };
    const Case cases[] = {
        {"as it is", [](BoardWindow&) {}, false, {1, 1, 0, 0, 0, 0}},
        {"the form cannot say", [](BoardWindow& w) { w.form.mayRepaintAlone = false; }, false, {1, 1, 1, 1, 1, 1}},
        // Between the hatch's lines the old captions stay, as FormPaint
        // leaves them: the kept pixels change with each until both are
        // there, and then FormPaint is seen to write back the lines under
        // each caption in turn; the pixels between them it never writes,
        // but they are what was kept.
        {"a hatch alone",
         [](BoardWindow& w) {
             w.form.solid = false;
             w.form.hatched = true;
             w.form.invalidate();
         },
         false, {1, 1, 1, 1, 0, 0}},
        // A caption never shown before: between the lines its pixels were
        // never seen written, and they are not what was kept.
        {"a hatch alone, a new caption",
         [](BoardWindow& w) {
             w.form.solid = false;
             w.form.hatched = true;
             w.form.invalidate();
             w.paintsFor(w.counterChanges());
             w.counter.setFont(TFont{"Arial", 30, true, false, false, clYellow});
         },
         false, {1, 1, 1, 1, 0, 0}},
        {"drawn over", [](BoardWindow&) {}, true, {1, 1, 1, 1, 1, 1}},
        // What was kept before belongs to the old size.
        {"a new zoom",
         [](BoardWindow& w) {
             w.paintsFor(w.counterChanges());
             w.form.setZoom(2);
         },
         false, {1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWindow w;
        c.setUp(w);
        w.form.deliverPendingPaint();
        const auto drawOver = [&w] {
            w.form.Canvas.Brush = TBrush{clLime, BrushStyle::Solid};
            w.form.Canvas.FillRect(TRect{250, 25, 4, 4});
        };
        EXPECT_EQ(w.paintsFor(w.counterChanges(c.drawnOver ? std::function<void()>(drawOver) : nullptr)),
                  c.paints);
    }
}

// What was drawn over the counter is drawn away again, as a GO copies the
// board's frame over the counters: the canvas shows what lay under it, and
// the change goes without FormPaint though the place was drawn on.
TEST_F(LabelRepaintTest, APlaceDrawnBackAsItWasGoesWithoutFormPaint) {
    const auto boardAgain = [this] {
        form.Canvas.Pen.style = PenStyle::Clear;
        form.Canvas.Brush = TBrush{kBoardColour, BrushStyle::Solid};
        form.Canvas.Rectangle(200, 0, 300, 80);
        form.Canvas.Pen.style = PenStyle::Solid;
    };
    EXPECT_EQ(paintsFor(counterChanges(boardAgain)), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// Two labels at one place: hiding the upper one shows the lower one on what
// lay under both, not on the upper one's face.
TEST_F(LabelRepaintTest, LabelsAtOnePlaceShowWhatLiesUnderAll) {
    std::vector<std::function<void()>> changes;
    for (int i = 0; i < 3; ++i) {
        changes.push_back([this] { over.hide(); });
        changes.push_back([this] { over.show(); });
    }
    const std::vector<int> ran = paintsFor(changes);
    EXPECT_EQ(ran.back(), 0);
    over.hide();
    form.deliverPendingPaint();
    EXPECT_EQ(form.Canvas.Pixel(21, 101), clSilver);
    under.hide();
    form.deliverPendingPaint();
    EXPECT_EQ(form.Canvas.Pixel(21, 101), kBoardColour);
}

// A place never kept (a label moved), or damage that is no label's place.
TEST_F(LabelRepaintTest, DamageBeyondTheKeptPlacesGoesTheOldWay) {
    EXPECT_EQ(paintsFor({[this] { counter.setLeft(200); }, [this] { form.addDamage(TRect{0, 0, 50, 50}); }}),
              (std::vector<int>{1, 1}));
}

// The check catches a form that says what is not so: its paint would now
// draw another colour, or change a label.
TEST_F(LabelRepaintTest, TheCheckStopsAPaintThatWouldDiffer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    paintsFor(counterChanges());
    EXPECT_DEATH(
        {
            form.paper = clMaroon;
            counter.setCaption("2");
            form.deliverPendingPaint();
        },
        "differs from FormPaint's");
    EXPECT_DEATH(
        {
            form.onPaint = [this] { under.setCaption("CHANGED"); };
            counter.setCaption("2");
            form.deliverPendingPaint();
        },
        "left out FormPaint's changes of labels");
}

}  // namespace
}  // namespace quorvel::test
