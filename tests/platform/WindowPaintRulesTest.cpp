// The window system's own paint rules that the game relies on: a whole
// repaint starts from the window colour, a paint of damage covers the
// damaged places only (not the box around them), and no window is larger
// than a display can be.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

namespace platform {
namespace {

constexpr TColor kWindowColour = rgb(98, 98, 255);

// Paints as the game's background does: navy vertical hatch lines over
// whatever the canvas holds, and notes how often it ran.
class HatchForm : public TForm {
public:
    HatchForm() : TForm("HatchForm") {}
    void FormPaint() override {
        ++paints;
        Canvas.Brush = TBrush{clNavy, BrushStyle::Vertical};
        Canvas.Pen.style = PenStyle::Clear;
        Canvas.Rectangle(-1, -1, width(), height());
        Canvas.Pen.style = PenStyle::Solid;
        Canvas.Brush = TBrush{kWindowColour, BrushStyle::Solid};
    }
    int paints = 0;
};

void scribble(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.Brush = TBrush{clYellow, BrushStyle::Solid};
    canvas.FillRect(TRect{x1, y1, x2 - x1, y2 - y1});
}

int countColour(const TCanvas& canvas, TColor c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += canvas.Pixel(x, y) == c;
    return n;
}

TEST(WindowPaintRulesTest, AWholeRepaintStartsFromTheWindowColour) {
    HatchForm form;
    form.setColor(kWindowColour);
    form.headlessResize(400, 300, WindowState::Maximized);
    form.showWindow();
    form.deliverPendingPaint();
    // Something drawn between paints, as a smaller window's board was.
    scribble(form.Canvas, 10, 10, 120, 90);
    // Shrinking and growing again keeps the old pixels where they were; the
    // area the resize exposes starts in the window colour.
    form.headlessResize(200, 100, WindowState::Normal);
    form.headlessResize(400, 300, WindowState::Maximized);
    EXPECT_EQ(countColour(form.Canvas, kWindowColour, 200, 100, 392, 300), 192 * 200);
    form.invalidate();
    form.deliverPendingPaint();
    EXPECT_EQ(countColour(form.Canvas, clYellow, 0, 0, 392, 300), 0);
    // Between the hatch lines: the window colour, nothing older.
    EXPECT_EQ(form.Canvas.Pixel(11, 11), kWindowColour);
    EXPECT_EQ(form.Canvas.Pixel(16, 11), clNavy);
    // paintNow (a paint nobody asked for) is a whole repaint too.
    scribble(form.Canvas, 10, 10, 120, 90);
    form.paintNow();
    EXPECT_EQ(countColour(form.Canvas, clYellow, 0, 0, 392, 300), 0);
}

TEST(WindowPaintRulesTest, APaintOfDamageErasesNothingOutsideItsPlaces) {
    HatchForm form;
    form.setColor(kWindowColour);
    form.headlessResize(400, 300, WindowState::Maximized);
    form.showWindow();
    form.deliverPendingPaint();
    TLabel top(&form, "freenumLabel"), row(&form, "hintontopLabel");
    top.setBounds(300, 20, 40, 30);
    top.setCaption("3");
    row.setBounds(20, 200, 300, 25);
    row.setCaption(" ");
    form.deliverPendingPaint();
    const int paints = form.paints;

    // Marks drawn between the two labels, as the sweep offer's strip lies
    // between the counters and the message row; then both labels change.
    scribble(form.Canvas, 20, 180, 320, 190);
    top.setCaption("2");
    row.setCaption("^^^^ HINT ^^^^");
    ASSERT_TRUE(form.damaged());
    EXPECT_EQ(form.damage().count, 2);
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, paints + 1);  // one paint, clipped to both places
    EXPECT_EQ(countColour(form.Canvas, clYellow, 20, 180, 320, 190), 300 * 10);
    // Inside the places the paint and the labels are seen again.
    EXPECT_EQ(form.Canvas.Pixel(300, 20), kWindowColour);
    EXPECT_FALSE(form.damaged());
}

TEST(WindowPaintRulesTest, DamageKeepsEachPlaceAndMergesOnlyWhenFull) {
    struct Case {
        const char* what;
        std::vector<TRect> added;
        int count;
        TRect bounds;
    };
    const Case cases[] = {
        {"two apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, 2, {0, 0, 60, 60}},
        {"inside another", {{0, 0, 100, 100}, {10, 10, 5, 5}}, 1, {0, 0, 100, 100}},
        {"around others", {{10, 10, 5, 5}, {30, 30, 5, 5}, {0, 0, 100, 100}}, 1, {0, 0, 100, 100}},
        {"empty ones", {{10, 10, 0, 5}, {10, 10, 5, -1}}, 0, {0, 0, 0, 0}},
        {"the same twice", {{5, 5, 20, 20}, {5, 5, 20, 20}}, 1, {5, 5, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoxList boxes;
        for (const TRect& r : c.added) boxes.add(r);
        EXPECT_EQ(boxes.count, c.count);
        const TRect b = boxes.bounds();
        EXPECT_EQ(b.left, c.bounds.left);
        EXPECT_EQ(b.top, c.bounds.top);
        EXPECT_EQ(b.width, c.bounds.width);
        EXPECT_EQ(b.height, c.bounds.height);
        for (const TRect& r : c.added) {
            if (r.width > 0 && r.height > 0) {
                EXPECT_TRUE(boxes.covers(r));
            }
        }
    }
    // More places than it holds: every one is still covered, and places
    // near each other are the ones joined.
    TBoxList many;
    std::vector<TRect> added;
    for (int i = 0; i < TBoxList::kCapacity + 7; ++i) {
        added.push_back(TRect{(i % 8) * 100, (i / 8) * 100, 10, 10});
        many.add(added.back());
    }
    EXPECT_EQ(many.count, TBoxList::kCapacity);
    for (const TRect& r : added) EXPECT_TRUE(many.covers(r));
    EXPECT_FALSE(many.meets(TRect{50, 50, 10, 10}));
}

TEST(WindowPaintRulesTest, NoClientAreaIsLargerThanADisplayCanBe) {
    constexpr int kMax = TForm::kMaxClientSize;
    struct Case {
        const char* what;
        int outerWidth, clientHeight;
        int clientWidth, expectedHeight;
    };
    const Case cases[] = {
        {"the largest", kMax + TForm::kFrameWidth, kMax, kMax, kMax},
        {"too wide", INT_MAX, 300, kMax, 300},
        {"too high", 400, INT_MAX, 400 - TForm::kFrameWidth, kMax},
        {"one too many", kMax + TForm::kFrameWidth + 1, kMax + 1, kMax, kMax},
        {"narrower than the frame", 3, 0, 0, 0},
        {"negative", INT_MIN, INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HatchForm form;
        // One side at a time: the canvas of the largest client area would
        // take a gigabyte.
        form.headlessResize(c.outerWidth, 1, WindowState::Maximized);
        EXPECT_EQ(form.clientWidth(), c.clientWidth);
        EXPECT_EQ(form.Canvas.width(), c.clientWidth);
        EXPECT_LE(form.width(), kMax + TForm::kFrameWidth);
        EXPECT_GE(form.width(), 0);
        form.headlessResize(400, c.clientHeight, WindowState::Maximized);
        EXPECT_EQ(form.clientHeight(), c.expectedHeight);
        EXPECT_EQ(form.height(), c.expectedHeight + TForm::kFrameHeight);
        EXPECT_EQ(form.Canvas.height(), c.expectedHeight);
    }
    // The other ways a size reaches a form (a shown one: a window never
    // shown takes its picture with the show).
    HatchForm form;
    form.showWindow();
    form.setClientSize(INT_MAX, 10);
    EXPECT_EQ(form.clientWidth(), kMax);
    EXPECT_EQ(form.Canvas.width(), kMax);
    form.setBounds(0, 0, 100, INT_MAX);
    EXPECT_EQ(form.clientHeight(), kMax);
    EXPECT_EQ(form.height(), kMax + TForm::kFrameHeight);
    form.setBounds(INT_MIN, INT_MIN, INT_MIN, 10);
    EXPECT_EQ(form.clientWidth(), 0);
    EXPECT_EQ(form.clientHeight(), 0);
}

}  // namespace
}  // namespace platform
