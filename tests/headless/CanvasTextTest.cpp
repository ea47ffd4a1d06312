// Text on the canvas, written by the front end into the canvas's pixels: on
// the brush's background or none, aligned in a box, cut at the clip and the
// box like every other write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include <QImage>
#include <QPainter>

#include "desktop/QtDrawing.h"
#include "support/CanvasFixture.h"

namespace quorvel::test {
namespace {

// The colours found are compared as a whole set, so the test fails on one blended edge pixel as
// well as on a missing colour. The pen, brush and font use three different colours to tell the
// outline, fill and text apart.
TEST_F(CanvasTest, ShapesUseOnlyExactColours) {
    canvas.Pen = TPen{clBlack, 2, PenStyle::Solid};
    canvas.Brush.color = clYellow;
    canvas.Ellipse(10, 10, 70, 50);
    canvas.RoundRect(80, 10, 150, 60);
    const TPoint slanted[4] = {{160, 10}, {190, 20}, {180, 70}, {150, 60}};
    // The second argument is the index of the last point, one less than the array's length: 3 for
    // four points here, 2 for the triangle in the clip test.
    canvas.Polygon(slanted, 3);
    canvas.Font = TFont{"Arial", 13, true, false, false, clSilver};
    canvas.TextOut(10, 80, "Quorvel ^^ s^s");
    EXPECT_EQ(coloursIn(0, 0, 200, 120), (std::set<TColor>{kPaper, clBlack, clYellow, clSilver}));
}

TEST_F(CanvasTest, TextSitsOnAnOpaqueBackgroundOfTheBrushColour) {
    canvas.Brush = TBrush{clNavy, BrushStyle::Solid};
    canvas.Rectangle(0, 0, 200, 120);
    canvas.Brush.color = kPaper;
    canvas.Font = TFont{"Arial", 0, true, false, false, clSilver};
    // The leading blanks keep the caret's own pixels away from the corner, so the pixel at (40,
    // 30) can only show background.
    canvas.TextOut(40, 30, "  ^  ");
    EXPECT_EQ(canvas.Pixel(40, 30), kPaper);  // top-left corner: the blank's background
    EXPECT_EQ(canvas.Pixel(39, 30), clNavy);
    EXPECT_EQ(canvas.Pixel(40, 29), clNavy);
    // This box of 12 by 10 pixels starts at the text's corner. Finding no navy in it means the
    // background has no gaps between or above the glyphs.
    const auto inside = coloursIn(40, 30, 52, 40);
    EXPECT_EQ(inside, (std::set<TColor>{kPaper, clSilver}));
}

TEST_F(CanvasTest, TextOverAHatchedBrushHasNoBackground) {
    canvas.Brush = TBrush{clNavy, BrushStyle::DiagCross};
    canvas.Font = TFont{"Arial", 0, true, false, false, clSilver};
    // Blanks have no ink of their own, so a background or hatch line written behind them would be
    // the only thing to bring navy into the box.
    canvas.TextOut(40, 30, "    ");
    EXPECT_EQ(coloursIn(40, 30, 60, 40), std::set<TColor>{kPaper});
}

// Runs each kind of drawing under the same small clip, with shapes that reach past it, then checks
// the inside and the outside separately.
TEST_F(CanvasTest, ClipBoxLimitsEveryWrite) {
    const TPoint triangle[3] = {{0, 0}, {199, 0}, {0, 119}};
    struct Case {
        const char* what;
        std::function<void(TCanvas&)> draw;
    };
    const Case cases[] = {
        {"rectangle", [](TCanvas& c) { c.Rectangle(0, 0, 200, 120); }},
        {"fill", [](TCanvas& c) { c.FillRect(TRect{0, 0, 200, 120}); }},
        {"polygon", [&](TCanvas& c) { c.Polygon(triangle, 2); }},
        {"ellipse", [](TCanvas& c) { c.Ellipse(-50, -50, 250, 170); }},
        {"wide line", [](TCanvas& c) {
             // Six pixels around y = 60 stay within the clip's rows 50 to 69, so this line is cut
             // only at its left and right ends.
             c.Pen.width = 6;
             c.MoveTo(0, 60);
             c.LineTo(199, 60);
         }},
        {"hatch", [](TCanvas& c) {
             c.Brush.style = BrushStyle::Vertical;
             c.Rectangle(0, 0, 200, 120);
         }},
        {"copied text", [](TCanvas& c) { c.TextOut(36, 55, "^^^^^^^^^^"); }},
        {"painted text", [](TCanvas& c) {
             // A hatched brush gives the text no background, unlike the solid one in the case
             // before, so here the glyphs alone have to respect the clip.
             c.Brush.style = BrushStyle::DiagCross;
             c.TextOut(36, 55, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
         }},
        {"text in a box", [](TCanvas& c) { c.TextRect(TRect{0, 40, 200, 40}, "WWWWWWWWWWWWWWWWWWWW", Alignment::Center, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear(200, 120);
        // Pen, brush and font are set again for each case because some cases change the pen's
        // width or the brush's style, which would otherwise carry over into the next.
        canvas.Pen = TPen{clRed, 1, PenStyle::Solid};
        canvas.Brush = TBrush{clYellow, BrushStyle::Solid};
        canvas.Font = TFont{"Arial", 16, true, false, false, clRed};
        canvas.setClip(40, 50, 90, 70);
        EXPECT_TRUE(canvas.clipped());
        c.draw(canvas);
        canvas.clearClip();
        // Without this check a clip that blocked all drawing would pass the four below.
        EXPECT_NE(coloursIn(40, 50, 90, 70), std::set<TColor>{kPaper});
        // The four boxes outside and the clip box together cover the canvas exactly once: 10000 +
        // 10000 + 800 + 2200 + 1000 = 200 x 120 pixels. Right and bottom edges are exclusive, so
        // column 90 and row 70 already count as outside.
        EXPECT_EQ(coloursIn(0, 0, 200, 50), std::set<TColor>{kPaper});
        EXPECT_EQ(coloursIn(0, 70, 200, 120), std::set<TColor>{kPaper});
        EXPECT_EQ(coloursIn(0, 50, 40, 70), std::set<TColor>{kPaper});
        EXPECT_EQ(coloursIn(90, 50, 200, 70), std::set<TColor>{kPaper});
    }
    canvas.Brush = TBrush{clLime, BrushStyle::Solid};
    canvas.Rectangle(0, 0, 200, 120);
    // (5, 5) lies outside the old clip and inside the one pixel outline, so lime there shows that
    // clearClip lifted the limit.
    EXPECT_EQ(canvas.Pixel(5, 5), clLime);
    EXPECT_FALSE(canvas.clipped());
}

TEST_F(CanvasTest, TextInABoxIsAlignedAndCutAtTheBox) {
    canvas.Font = TFont{"Arial", 16, true, false, false, clRed};
    // The x of the first and last red column, the y of the first red row.
    const auto extent = [&](int& first, int& last, int& top) {
        // The start values lie beyond the opposite ends, so a canvas without red leaves first =
        // 200 and last = -1, which the ASSERT_LE below catches.
        first = 200, last = -1, top = 120;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.Pixel(x, y) == clRed) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y);
                }
    };
    // Left, top, width, height: the box ends at x = 180 and y = 100, and its middle is at x = 100.
    // The limits below follow from these numbers.
    const TRect box{20, 20, 160, 80};
    int first, last, top;
    int leftTop = 0;
    for (const Alignment a : {Alignment::Left, Alignment::Center, Alignment::Right}) {
        SCOPED_TRACE(int(a));
        clear(200, 120);
        canvas.Font.color = clRed;
        canvas.TextRect(box, "I I", a, false);
        extent(first, last, top);
        ASSERT_LE(first, last);
        if (a == Alignment::Left) {
            EXPECT_LT(first, 30);
            leftTop = top;
        }
        if (a == Alignment::Center) {
            EXPECT_NEAR((first + last) / 2, 100, 4);
        }
        if (a == Alignment::Right) {
            EXPECT_GT(last, 170);
        }
        EXPECT_LT(top, 30);
    }
    clear(200, 120);
    canvas.TextRect(box, "I I", Alignment::Left, true);
    extent(first, last, top);
    // A line h pixels high moves down by (80 - h) / 2 when centred, which is more than 20 as long
    // as h is below 40.
    EXPECT_GT(top, leftTop + 20);  // centred in the box's height
    // Nothing spills over the box's edges.
    clear(200, 120);
    // The box spans 50 to 80 by 50 to 60, too narrow for ten letters and too low for a 16 pixel
    // font, so the text has to be cut.
    canvas.TextRect(TRect{50, 50, 30, 10}, "WWWWWWWWWW", Alignment::Center, true);
    EXPECT_EQ(coloursIn(0, 0, 200, 50), std::set<TColor>{kPaper});
    EXPECT_EQ(coloursIn(0, 60, 200, 120), std::set<TColor>{kPaper});
    EXPECT_EQ(coloursIn(0, 0, 50, 120), std::set<TColor>{kPaper});
    EXPECT_EQ(coloursIn(80, 0, 200, 120), std::set<TColor>{kPaper});
    EXPECT_NE(coloursIn(50, 50, 80, 60), std::set<TColor>{kPaper});
}

// A text in a box is the text Qt draws there, written again from what was
// rendered the first time: the same pixels at every place, ratio and clip,
// and nothing past the canvas when the box reaches beyond it.
TEST_F(CanvasTest, TextInABoxIsQtsOwnTextWhereverItIsWritten) {
    struct Case {
        double ratio;
        TRect box;
        Alignment alignment;
        bool centred;
        bool clipped;
    };
    const TFont font{"Arial", 13, true, false, false, clBlue};
    // The fourth box runs past the canvas on the right and bottom (150 + 120 = 270, 100 + 40 =
    // 140), the fifth starts before its left and top edges.
    for (const Case c : {Case{1.0, {10, 10, 120, 20}, Alignment::Left, false, false},
                         Case{1.0, {33, 47, 90, 30}, Alignment::Center, true, true},
                         Case{2.0, {15, 60, 150, 25}, Alignment::Right, true, false},
                         Case{1.0, {150, 100, 120, 40}, Alignment::Left, false, false},
                         Case{2.0, {-20, -5, 100, 30}, Alignment::Center, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.box.left << "," << c.box.top << " at " << c.ratio);
        for (int pass = 0; pass < 2; ++pass) {  // rendered, then from what was rendered
            // Clearing on both passes keeps the second from matching merely because the first
            // one's pixels are still there.
            clear(200, 120, c.ratio);
            const TRect clip{0, 0, 140, 70};
            // setClip takes edges, not a size, hence the sums: 0, 0, 140, 70.
            if (c.clipped) canvas.setClip(clip.left, clip.top, clip.left + clip.width, clip.top + clip.height);
            canvas.Font = font;
            canvas.TextRect(c.box, "HINT 34 ^^", c.alignment, c.centred);
            canvas.clearClip();
            const TPixels px = canvas.pixels();
            QImage want(px.width, px.height, QImage::Format_RGB32);
            // Must be the colour that clear leaves on the canvas, since untouched pixels are
            // compared too.
            want.fill(QColor(98, 98, 255));
            // Lets the painter below use the canvas's own coordinates: at ratio 2 a box at x = 15
            // begins at pixel 30.
            want.setDevicePixelRatio(c.ratio);
            {
                // The painter's scope ends before the comparison, so that its drawing is finished
                // when the image is read.
                QPainter p(&want);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                if (c.clipped) p.setClipRect(QRect(clip.left, clip.top, clip.width, clip.height));
                p.setFont(platform::toQFont(font));
                p.setPen(QColor(0, 0, 255));
                const int h = c.alignment == Alignment::Center  ? Qt::AlignHCenter
                              : c.alignment == Alignment::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
                p.drawText(QRect(c.box.left, c.box.top, c.box.width, c.box.height),
                           Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces | h |
                               (c.centred ? Qt::AlignVCenter : Qt::AlignTop),
                           QStringLiteral("HINT 34 ^^"));
            }
            int wrong = 0, blue = 0;
            for (int y = 0; y < px.height; ++y) {
                for (int x = 0; x < px.width; ++x) {
                    // Only the low 24 bits are compared, as the top byte holds no colour. The
                    // stride is counted in pixels here, not bytes.
                    const std::uint32_t got = px.bits[y * px.stride + x] & 0xFFFFFFu;
                    blue += got == clBlue;
                    // Counts all differing pixels but reports only the first three, to keep a
                    // failure readable.
                    if (got != (want.pixel(x, y) & 0xFFFFFFu) && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
                }
            }
            EXPECT_EQ(wrong, 0);
            // Two pictures without text would also be equal, so some blue must have been written.
            EXPECT_GT(blue, 0);
        }
    }
}

}  // namespace
}  // namespace quorvel::test
