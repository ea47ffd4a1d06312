// Canvas results pixel by pixel: the game's drawing relies on exact colours,
// on box edges that stop where the classic calls stop, on hatches that leave
// the pixels between their lines alone and on flood fills that stay inside.
// The rasteriser alone, on no front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "support/CanvasFixture.h"

namespace quorvel::test {
namespace {

TEST_F(CanvasTest, RectangleCoversItsBoxWithoutTheRightAndBottomEdge) {
    canvas.Pen.color = clRed;
    canvas.Brush.color = clYellow;
    canvas.Rectangle(10, 20, 30, 40);
    EXPECT_EQ(canvas.Pixel(10, 20), clRed);
    EXPECT_EQ(canvas.Pixel(29, 39), clRed);
    EXPECT_EQ(canvas.Pixel(29, 20), clRed);
    EXPECT_EQ(canvas.Pixel(11, 21), clYellow);
    EXPECT_EQ(canvas.Pixel(28, 38), clYellow);
    EXPECT_EQ(canvas.Pixel(30, 30), kPaper);
    EXPECT_EQ(canvas.Pixel(20, 40), kPaper);
    EXPECT_EQ(canvas.Pixel(9, 30), kPaper);
}

TEST_F(CanvasTest, RectangleCornersMayComeInAnyOrder) {
    canvas.Pen.style = PenStyle::Clear;
    canvas.Brush.color = clLime;
    canvas.Rectangle(30, 40, 10, 30);  // as the banner strip is given: bottom above top
    EXPECT_EQ(canvas.Pixel(10, 30), clLime);
    EXPECT_EQ(canvas.Pixel(29, 39), clLime);
    EXPECT_EQ(canvas.Pixel(30, 35), kPaper);
    EXPECT_EQ(canvas.Pixel(20, 40), kPaper);
    EXPECT_EQ(canvas.Pixel(20, 29), kPaper);
}

TEST_F(CanvasTest, WidePenIsCentredOnTheOutline) {
    struct Case {
        int width;
        int firstPenX;  // leftmost pen column for an outline at x = 50
        int firstInsideX;
    };
    for (const Case c : {Case{2, 49, 51}, Case{4, 48, 52}, Case{6, 47, 53}}) {
        SCOPED_TRACE(c.width);
        clear(200, 120);
        canvas.Pen = TPen{clMaroon, c.width, PenStyle::Solid};
        canvas.Brush.color = clSilver;
        canvas.Rectangle(50, 30, 100, 80);
        EXPECT_EQ(canvas.Pixel(c.firstPenX - 1, 55), kPaper);
        EXPECT_EQ(canvas.Pixel(c.firstPenX, 55), clMaroon);
        EXPECT_EQ(canvas.Pixel(c.firstInsideX - 1, 55), clMaroon);
        EXPECT_EQ(canvas.Pixel(c.firstInsideX, 55), clSilver);
    }
}

TEST_F(CanvasTest, ClearPenLeavesOnlyTheFill) {
    canvas.Pen.style = PenStyle::Clear;
    canvas.Brush.color = clFuchsia;
    canvas.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(coloursIn(10, 10, 20, 20), std::set<TColor>{clFuchsia});
    EXPECT_EQ(canvas.Pixel(20, 15), kPaper);
}

TEST_F(CanvasTest, HatchesDrawTheirLinesAndLeaveThePixelsBetween) {
    struct Case {
        const char* how;
        BrushStyle style;
        bool polygon;
    };
    for (const Case c : {Case{"vertical box", BrushStyle::Vertical, false},
                         Case{"vertical polygon", BrushStyle::Vertical, true},
                         Case{"cross box", BrushStyle::DiagCross, false},
                         Case{"cross polygon", BrushStyle::DiagCross, true}}) {
        SCOPED_TRACE(c.how);
        clear(200, 120);
        canvas.Pen.style = PenStyle::Clear;
        canvas.Brush = TBrush{clNavy, c.style};
        if (c.polygon) {
            const TPoint box[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
            canvas.Polygon(box, 3);
        } else {
            canvas.Rectangle(0, 0, 64, 64);
        }
        int lines = 0, between = 0;
        for (int y = 2; y < 60; ++y) {
            for (int x = 2; x < 60; ++x) {
                const bool onLine = c.style == BrushStyle::Vertical
                                        ? x % 8 == 0
                                        : (x - y) % 8 == 0 || (x + y) % 8 == 7;
                const TColor want = onLine ? clNavy : kPaper;
                if (canvas.Pixel(x, y) != want) ADD_FAILURE() << "pixel " << x << "," << y;
                (onLine ? lines : between) += 1;
            }
        }
        EXPECT_GT(lines, 0);
        EXPECT_GT(between, lines);
    }
}

TEST_F(CanvasTest, PolygonDrawsUpToTheLastIndexAndClosesIt) {
    const TPoint points[5] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {100, 100}};
    canvas.Pen.color = clRed;
    canvas.Brush.color = clLime;
    canvas.Polygon(points, 2);  // the triangle only
    EXPECT_EQ(canvas.Pixel(50, 20), clLime);
    EXPECT_EQ(canvas.Pixel(20, 50), kPaper);  // the fourth point's corner is not part of it
    EXPECT_EQ(canvas.Pixel(35, 35), clRed);   // the closing edge back to the first point
    EXPECT_EQ(canvas.Pixel(80, 80), kPaper);
}

TEST_F(CanvasTest, PolylineIsNotClosedOrFilled) {
    const TPoint points[3] = {{10, 10}, {60, 10}, {60, 60}};
    canvas.Brush.color = clLime;
    canvas.Polyline(points, 2);
    EXPECT_EQ(canvas.Pixel(30, 10), clBlack);
    EXPECT_EQ(canvas.Pixel(60, 30), clBlack);
    EXPECT_EQ(canvas.Pixel(35, 35), kPaper);
    EXPECT_EQ(canvas.Pixel(50, 20), kPaper);
}

TEST_F(CanvasTest, LineToStartsAtThePenPosition) {
    canvas.MoveTo(20, 30);
    canvas.LineTo(80, 30);
    canvas.LineTo(80, 90);
    EXPECT_EQ(canvas.Pixel(20, 30), clBlack);
    EXPECT_EQ(canvas.Pixel(50, 30), clBlack);
    EXPECT_EQ(canvas.Pixel(80, 60), clBlack);
    EXPECT_EQ(canvas.Pixel(50, 60), kPaper);
}

TEST_F(CanvasTest, DottedOutlineLeavesGaps) {
    canvas.Pen = TPen{clSilver, 1, PenStyle::Dot};
    canvas.Brush.color = kPaper;
    canvas.Rectangle(10, 10, 110, 60);
    int silver = 0, paper = 0;
    for (int x = 12; x < 100; ++x) (canvas.Pixel(x, 10) == clSilver ? silver : paper) += 1;
    EXPECT_GT(silver, 20);
    EXPECT_GT(paper, 20);
}

TEST_F(CanvasTest, ArcRunsCounterClockwiseFromTheStartRay) {
    // From the ray to the left round to the ray to the right,
    // counter-clockwise on the screen: the lower half only.
    canvas.Pen = TPen{clRed, 2, PenStyle::Solid};
    canvas.Arc(20, 20, 120, 80, 0, 50, 200, 50);
    EXPECT_EQ(coloursIn(40, 70, 100, 80).count(clRed), 1u);
    EXPECT_EQ(coloursIn(20, 20, 120, 45).count(clRed), 0u);
    // The other way round: the upper half.
    clear(200, 120);
    canvas.Pen = TPen{clRed, 2, PenStyle::Solid};
    canvas.Arc(20, 20, 120, 80, 200, 50, 0, 50);
    EXPECT_EQ(coloursIn(40, 20, 100, 30).count(clRed), 1u);
    EXPECT_EQ(coloursIn(20, 55, 120, 80).count(clRed), 0u);
}

TEST_F(CanvasTest, ChordFillsTheCutOffPart) {
    canvas.Brush.color = clLime;
    canvas.Chord(20, 20, 120, 80, 200, 50, 0, 50);  // upper half, closed by its diameter
    EXPECT_EQ(canvas.Pixel(70, 35), clLime);
    EXPECT_EQ(canvas.Pixel(70, 65), kPaper);
}

TEST_F(CanvasTest, FloodFillStopsAtTheBorderColourAndDoesNotLeak) {
    // A closed red outline with a slanted 1-pixel edge (its pixels touch
    // only at corners), a black line across the inside that does not stop
    // the fill, and red outside that must stay as it is.
    canvas.Pen = TPen{clRed, 1, PenStyle::Solid};
    const TPoint outline[3] = {{20, 100}, {20, 20}, {120, 20}};
    canvas.Polyline(outline, 2);
    canvas.MoveTo(120, 20);
    canvas.LineTo(20, 100);
    canvas.Pen.color = clBlack;
    canvas.MoveTo(25, 40);
    canvas.LineTo(60, 40);
    canvas.Brush.color = clMaroon;
    canvas.FloodFill(30, 30, clRed);
    EXPECT_EQ(canvas.Pixel(30, 30), clMaroon);
    EXPECT_EQ(canvas.Pixel(40, 40), clMaroon);  // over the black line too
    EXPECT_EQ(canvas.Pixel(25, 90), clMaroon);
    EXPECT_EQ(canvas.Pixel(100, 80), kPaper);  // beyond the slanted edge
    EXPECT_EQ(canvas.Pixel(10, 10), kPaper);
    for (int x = 0; x < 200; ++x) EXPECT_NE(canvas.Pixel(x, 110), clMaroon);
}

// Pieces of an outline drawn apart, meeting on neighbouring client pixels
// (a slot's top ellipse ends on one column, its side starts on the next),
// must leave no device column between them at any pixel ratio, or a fill
// inside runs out over the whole window.
TEST_F(CanvasTest, PiecesOnNeighbouringPixelsCloseAtEveryRatio) {
    for (const double ratio : {1.0, 1.5, 1.75, 2.0, 2.25, 2.3125, 3.3, 4.6875}) {
        for (int corner = 20; corner < 40; ++corner) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", corner at " << corner);
            clear(80, 60, ratio);
            canvas.Pen = TPen{clSilver, 1, PenStyle::Solid};
            canvas.MoveTo(5, 10);  // the top, up to the corner's column
            canvas.LineTo(corner, 10);
            canvas.MoveTo(corner + 1, 10);  // the side, from the next column down
            canvas.LineTo(corner + 1, 50);
            canvas.LineTo(5, 50);
            canvas.LineTo(5, 10);
            canvas.Brush.color = clLime;
            canvas.FloodFill(10, 30, clSilver);
            ASSERT_EQ(canvas.Pixel(10, 30), clLime);
            ASSERT_EQ(canvas.Pixel(60, 5), kPaper);
            ASSERT_EQ(canvas.Pixel(2, 2), kPaper);
        }
    }
}

TEST_F(CanvasTest, OutlinesOfCurvesCloseForAFloodFill) {
    // A slot outline as the game draws it: the lower half of a flat ellipse,
    // two upright sides that start on its box, and the top ellipse; then a
    // fill from inside that must stop at the thin silver pen.
    struct Case {
        const char* how;
        int left, right, bottomTop, bottomBottom, topTop, topBottom;
    };
    const Case cases[] = {{"wide slot", 18, 117, 31, 43, 8, 20},
                          {"narrow slot", 30, 75, 31, 41, 11, 19},
                          {"tall slot", 40, 60, 60, 70, 10, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        clear(200, 120);
        canvas.Pen = TPen{clSilver, 1, PenStyle::Solid};
        const int mid = (c.bottomTop + c.bottomBottom) / 2;
        canvas.Arc(c.left, c.bottomBottom, c.right, c.bottomTop, c.left, mid + 1, c.right, mid + 1);
        const int sideTop = (c.topTop + c.topBottom) / 2 + 1;
        canvas.MoveTo(c.left, mid);
        canvas.LineTo(c.left, sideTop);
        canvas.MoveTo(c.right - 1, mid);
        canvas.LineTo(c.right - 1, sideTop);
        canvas.Ellipse(c.left, c.topBottom, c.right - 1, c.topTop);
        canvas.Brush.color = clLime;
        canvas.FloodFill((c.left + c.right) / 2, (sideTop + mid) / 2 + 2, clSilver);
        EXPECT_EQ(canvas.Pixel((c.left + c.right) / 2, (sideTop + mid) / 2 + 2), clLime);
        EXPECT_EQ(canvas.Pixel(2, 2), kPaper);
        EXPECT_EQ(canvas.Pixel(199, 119), kPaper);
    }
}

TEST_F(CanvasTest, FloodFillEdgeCasesEndWithoutChange) {
    canvas.Brush.color = kPaper;  // the colour that is already there
    canvas.FloodFill(5, 5, clRed);
    EXPECT_EQ(canvas.Pixel(5, 5), kPaper);
    canvas.Brush.color = clLime;
    canvas.FloodFill(-1, 5, clRed);
    canvas.FloodFill(5, 500, clRed);
    EXPECT_EQ(canvas.Pixel(5, 5), kPaper);
    canvas.FloodFill(5, 5, kPaper);  // starting on the border colour
    EXPECT_EQ(canvas.Pixel(5, 5), kPaper);
    // No border anywhere: the whole canvas.
    canvas.FloodFill(5, 5, clRed);
    EXPECT_EQ(coloursIn(0, 0, 200, 120), std::set<TColor>{clLime});
}

// A paint of part of the window: the fill finds its way through the clip
// only. Outside it lies an older picture whose outlines may not be the ones
// this paint drew, so a region that leaves the box and comes back in is
// filled on the seed's side only, and a seed outside the box fills nothing.
TEST_F(CanvasTest, ClippedFloodFillStaysInsideTheBox) {
    canvas.Pen = TPen{clRed, 1, PenStyle::Solid};
    canvas.Brush.color = kPaper;
    canvas.Rectangle(20, 20, 180, 100);  // a red frame
    canvas.MoveTo(100, 20);
    canvas.LineTo(100, 60);  // a wall from the top, open below
    canvas.setClip(60, 20, 140, 50);
    canvas.Brush.color = clYellow;
    canvas.FloodFill(80, 30, clRed);
    canvas.clearClip();
    EXPECT_EQ(canvas.Pixel(80, 30), clYellow);
    EXPECT_EQ(canvas.Pixel(139, 49), kPaper);  // beyond the wall, reached only from below
    EXPECT_EQ(canvas.Pixel(60, 49), clYellow);
    EXPECT_EQ(canvas.Pixel(50, 30), kPaper);
    EXPECT_EQ(canvas.Pixel(80, 70), kPaper);

    canvas.setClip(60, 20, 140, 50);
    canvas.Brush.color = clLime;
    canvas.FloodFill(80, 70, clRed);  // below the box
    canvas.clearClip();
    EXPECT_EQ(coloursIn(60, 20, 140, 50), (std::set<TColor>{clYellow, clRed, kPaper}));
    EXPECT_EQ(canvas.Pixel(80, 70), kPaper);
}

TEST_F(CanvasTest, ResizingKeepsWhatWasDrawn) {
    canvas.Brush.color = clYellow;
    canvas.Rectangle(10, 10, 50, 50);
    canvas.setSize(400, 300);
    EXPECT_EQ(canvas.Pixel(30, 30), clYellow);
    canvas.setSize(40, 40);
    EXPECT_EQ(canvas.Pixel(30, 30), clYellow);
    EXPECT_EQ(canvas.width(), 40);
}

// The canvas keeps its memory while a new size fits in it and moves its
// lines within it: growing wider moves them towards the end, narrower
// towards the start. Each step keeps the part both sizes share and starts
// the rest in the background colour, whichever way the memory was used.
TEST(CanvasMemoryTest, EverySizeKeepsTheSharedPartAndStartsTheRestInTheBackground) {
    const TColor palette[5] = {clRed, clYellow, clLime, clNavy, clSilver};
    const auto pattern = [&](int x, int y) { return palette[(x * 7 + y * 3) % 5]; };
    TCanvas canvas;
    canvas.setBackgroundColour(kPaper);
    canvas.setSize(60, 40);
    canvas.Pen.style = PenStyle::Clear;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            canvas.Brush.color = pattern(x, y);
            canvas.FillRect(TRect{x, y, 1, 1});
        }
    }
    struct Size {
        int width, height;
    };
    // Wider and lower, narrower and higher (both within the first memory),
    // beyond it, then within the new memory again, wider once more; then
    // sizes of a window's pixels, which take memory of their own.
    const Size sizes[] = {{80, 30}, {30, 50}, {100, 60}, {50, 20}, {90, 60}, {45, 45},
                          {900, 700}, {700, 900}, {1000, 800}, {40, 30}};
    int keptWidth = 60, keptHeight = 40;
    for (const Size& size : sizes) {
        canvas.setSize(size.width, size.height);
        keptWidth = std::min(keptWidth, size.width);
        keptHeight = std::min(keptHeight, size.height);
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const TColor expected = x < keptWidth && y < keptHeight ? pattern(x, y) : kPaper;
                wrong += canvas.Pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "at " << size.width << " x " << size.height;
    }
}

// A new canvas starts all in its background colour; the window's erase in
// that colour and a hatch over all of it then write every pixel once.
TEST(CanvasMemoryTest, AFirstPictureStartsInTheBackgroundColour) {
    TCanvas canvas;
    canvas.setBackgroundColour(kPaper);
    canvas.setSize(30, 20, 2.0);
    EXPECT_EQ(canvas.Pixel(0, 0), kPaper);
    EXPECT_EQ(canvas.Pixel(29, 19), kPaper);
    int changes = 0;
    canvas.setChangedHook([](void* n) { ++*static_cast<int*>(n); }, &changes);
    canvas.Brush = TBrush{kPaper, BrushStyle::Solid};
    canvas.FillRect(TRect{0, 0, 30, 20});
    EXPECT_EQ(changes, 1);
    const TRect change = canvas.lastChange();
    EXPECT_EQ(std::vector<int>({change.left, change.top, change.width, change.height}),
              std::vector<int>({0, 0, 30, 20}));
    canvas.Brush = TBrush{clNavy, BrushStyle::Vertical};
    canvas.Pen.style = PenStyle::Clear;
    canvas.Rectangle(-1, -1, 40, 30);
    EXPECT_EQ(canvas.Pixel(8, 5), clNavy);
    EXPECT_EQ(canvas.Pixel(9, 5), kPaper);
    EXPECT_EQ(canvas.Pixel(29, 19), kPaper);
}

TEST_F(CanvasTest, EmptyCanvasDoesNothing) {
    int changes = 0;
    canvas.setChangedHook([](void* n) { ++*static_cast<int*>(n); }, &changes);
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(changes, 1);
    canvas.setSize(0, 0);
    const TPoint points[3] = {{0, 0}, {5, 0}, {0, 5}};
    canvas.Rectangle(0, 0, 10, 10);
    canvas.RoundRect(0, 0, 10, 10);
    canvas.Ellipse(0, 0, 10, 10);
    canvas.Polygon(points, 2);
    canvas.Polyline(points, 2);
    canvas.LineTo(4, 4);
    canvas.Arc(0, 0, 10, 10, 0, 5, 10, 5);
    canvas.Chord(0, 0, 10, 10, 0, 5, 10, 5);
    canvas.FloodFill(1, 1, clRed);
    canvas.TextOut(0, 0, "x");
    canvas.FillRect(TRect{0, 0, 10, 10});
    canvas.TextRect(TRect{0, 0, 10, 10}, "x", Alignment::Left, false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(canvas.pixels().bits, nullptr);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(CanvasTest, HighPixelRatioDrawsCrispAtDeviceResolution) {
    clear(100, 60, 2.0);
    EXPECT_EQ(canvas.pixels().width, 200);
    canvas.Pen.color = clRed;
    canvas.Brush.color = clYellow;
    canvas.Rectangle(10, 10, 30, 30);
    const TPixels image = canvas.pixels();
    const auto at = [&](int x, int y) { return TColor(image.bits[y * image.stride + x] & 0xFFFFFF); };
    EXPECT_EQ(at(20, 20), clRed);
    EXPECT_EQ(at(21, 21), clRed);
    EXPECT_EQ(at(22, 22), clYellow);
    EXPECT_EQ(at(59, 59), clRed);
    EXPECT_EQ(at(60, 60), kPaper);
    canvas.Brush.color = clLime;
    canvas.FloodFill(20, 20, clRed);
    EXPECT_EQ(canvas.Pixel(20, 20), clLime);
    EXPECT_EQ(canvas.Pixel(40, 40), kPaper);
}

// At any pixel ratio a hatch's device pixel is on its line exactly when the
// client pixel it shows is, and every other pixel keeps its colour.
TEST_F(CanvasTest, HatchesFollowTheClientPixelsAtEveryRatio) {
    struct Case {
        double ratio;
        BrushStyle style;
        bool polygon;
    };
    for (const Case c : {Case{1.0, BrushStyle::Vertical, false}, Case{1.25, BrushStyle::Vertical, false},
                         Case{1.5, BrushStyle::DiagCross, true}, Case{1.75, BrushStyle::Vertical, true},
                         Case{2.0, BrushStyle::DiagCross, false}, Case{1.25, BrushStyle::DiagCross, true}}) {
        SCOPED_TRACE(testing::Message() << c.ratio << (c.style == BrushStyle::Vertical ? " vertical" : " cross"));
        clear(90, 70, c.ratio);
        canvas.Pen.style = PenStyle::Clear;
        canvas.Brush = TBrush{clNavy, c.style};
        const TPoint box[4] = {{3, 2}, {83, 2}, {83, 66}, {3, 66}};
        if (c.polygon) canvas.Polygon(box, 3);
        else canvas.Rectangle(3, 2, 83, 66);
        const TPixels px = canvas.pixels();
        const auto wrap = [](int v) { return ((v % 8) + 8) % 8; };
        int wrong = 0;
        // Rows and columns well inside the box: its edges are the fill rules' business.
        for (int y = int(4 * c.ratio); y < int(64 * c.ratio); ++y) {
            for (int x = int(5 * c.ratio); x < int(81 * c.ratio); ++x) {
                const int lx = int(std::floor(x / c.ratio)), ly = int(std::floor(y / c.ratio));
                const bool onLine = c.style == BrushStyle::Vertical ? wrap(lx) == 0
                                                                    : wrap(lx - ly) == 0 || wrap(lx + ly) == 7;
                const TColor got = px.bits[y * px.stride + x] & 0xFFFFFFu;
                if (got != (onLine ? clNavy : kPaper) && ++wrong <= 3) ADD_FAILURE() << "device pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Drawing clipped to a few boxes gives, inside them, the pixels of the same
// drawing unclipped, and leaves the rest alone: work skipped for lying
// outside the boxes must never be work that reached into one (a dashed
// outline's pattern runs on over the pieces it skips).
TEST(CanvasClipTest, ClippedDrawingMatchesTheUnclippedInsideTheBoxes) {
    const auto draw = [](TCanvas& c) {
        c.Pen = TPen{clRed, 3, PenStyle::Solid};
        c.Brush = TBrush{clYellow, BrushStyle::Solid};
        for (int i = 0; i < 12; ++i) c.Ellipse(10 + 15 * i, 8 + 6 * i, 24 + 15 * i, 20 + 6 * i);
        c.Pen = TPen{clBlack, 1, PenStyle::Dot};
        c.Brush = TBrush{clSilver, BrushStyle::DiagCross};
        const TPoint zigzag[8] = {{4, 100}, {60, 4}, {70, 110}, {120, 6}, {130, 108}, {190, 10}, {196, 100}, {100, 116}};
        c.Polygon(zigzag, 7);
        c.Pen = TPen{clBlue, 1, PenStyle::Dash};
        c.Rectangle(2, 2, 198, 118);
        const TPoint path[4] = {{20, 100}, {80, 100}, {80, 105}, {185, 105}};  // begins far from every box
        c.Polyline(path, 3);
        c.Pen = TPen{clLime, 6, PenStyle::Solid};
        c.MoveTo(0, 119);
        c.LineTo(199, 0);
        c.Pen = TPen{clMaroon, 2, PenStyle::Solid};
        c.Arc(30, 30, 170, 100, 170, 65, 30, 65);
    };
    const auto start = [](TCanvas& c) {
        c.setSize(200, 120);
        c.Pen = TPen{kPaper, 1, PenStyle::Solid};
        c.Brush = TBrush{kPaper, BrushStyle::Solid};
        c.Rectangle(0, 0, 200, 120);
    };
    TCanvas whole, clipped;
    start(whole);
    start(clipped);
    draw(whole);
    TBoxList boxes;
    for (const TRect r : {TRect{5, 5, 12, 9}, TRect{150, 90, 40, 20}, TRect{96, 0, 3, 120}, TRect{0, 60, 200, 2}})
        boxes.add(r);
    clipped.setClip(boxes);
    draw(clipped);
    clipped.clearClip();
    int wrong = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            const TColor want = boxes.covers(TRect{x, y, 1, 1}) ? whole.Pixel(x, y) : kPaper;
            if (clipped.Pixel(x, y) != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The erase before a full paint and the paint's first call: whatever that
// call is, the picture is the one of the two written one after the other
// (the reference erases through a clip of the whole canvas, which writes
// at once).
TEST(CanvasEraseTest, WhatFollowsAWholeFillSeesItWritten) {
    const std::function<void(TCanvas&)> steps[] = {
        [](TCanvas&) {},
        [](TCanvas& c) {
            c.Brush = TBrush{clNavy, BrushStyle::Vertical};
            c.Rectangle(-1, -1, 150, 90);  // the background: all of it
        },
        [](TCanvas& c) {
            c.Brush = TBrush{clNavy, BrushStyle::Vertical};
            c.Rectangle(10, 10, 150, 90);  // part of it
        },
        [](TCanvas& c) {
            c.setClip(0, 0, 70, 90);
            c.Brush = TBrush{clNavy, BrushStyle::Vertical};
            c.Rectangle(-1, -1, 150, 90);
            c.clearClip();
        },
        [](TCanvas& c) {
            c.Brush = TBrush{clNavy, BrushStyle::DiagCross};
            c.Rectangle(-1, -1, 150, 90);
        },
        [](TCanvas& c) {
            c.Brush = TBrush{clRed, BrushStyle::Solid};
            c.FloodFill(5, 5, clBlack);
        },
        [](TCanvas& c) {
            c.Brush = TBrush{clLime, BrushStyle::Solid};
            c.Ellipse(20, 20, 60, 50);
        },
    };
    for (double ratio : {1.0, 1.5}) {
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i << " at " << ratio);
            TCanvas erased, reference;
            for (TCanvas* c : {&erased, &reference}) {
                c->setBackgroundColour(clYellow);
                c->setSize(150, 90, ratio);
                c->Pen = TPen{clBlack, 2, PenStyle::Solid};
                c->Brush = TBrush{kPaper, BrushStyle::Solid};
            }
            erased.FillRect(TRect{0, 0, 150, 90});
            reference.setClip(0, 0, 150, 90);
            reference.FillRect(TRect{0, 0, 150, 90});
            reference.clearClip();
            steps[i](erased);
            steps[i](reference);
            int wrong = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 150; ++x)
                    if (erased.Pixel(x, y) != reference.Pixel(x, y) && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(erased.lastChange().width, reference.lastChange().width);
        }
    }
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// The fill keeps a table of the edges each row spans; it must fill the very
// pixels a scan of every edge on every row fills, whatever the outline:
// horizontal edges, vertices on a row's centre, points off the canvas, any
// pixel ratio. The scan is written out here as the rule it is.
std::vector<char> everyEdgeFill(const TPoint* q, int count, int devW, int devH, double dpr) {
    std::vector<char> inside(std::size_t(devW) * std::size_t(devH), 0);
    for (int y = 0; y < devH; ++y) {
        const double sy = (y + 0.5) / dpr;
        std::vector<double> cross;
        for (int i = 0, j = count - 1; i < count; j = i++) {
            if ((q[j].y > sy) == (q[i].y > sy)) continue;
            cross.push_back(q[j].x + (sy - q[j].y) * (q[i].x - q[j].x) / double(q[i].y - q[j].y));
        }
        std::sort(cross.begin(), cross.end());
        for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
            const int first = std::max(0, int(std::ceil(cross[k] * dpr - 0.5)));
            const int last = std::min(devW - 1, int(std::ceil(cross[k + 1] * dpr - 0.5)) - 1);
            for (int x = first; x <= last; ++x) inside[std::size_t(y) * std::size_t(devW) + std::size_t(x)] = 1;
        }
    }
    return inside;
}

TEST(CanvasFillTest, EdgeTableFillsWhatEveryEdgeOnEveryRowFills) {
    std::uint32_t seed = 12345;
    const auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    for (const double dpr : {1.0, 1.5, 2.0}) {
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(::testing::Message() << "ratio " << dpr << " round " << round);
            const int count = 3 + next(TCanvas::kMaxPoints - 3);
            TPoint q[TCanvas::kMaxPoints];
            for (int i = 0; i < count; ++i) {
                // Coarse steps make horizontal edges and shared rows common.
                q[i] = TPoint{next(26) * 5 - 10, next(16) * 5 - 10};
                if (i > 0 && next(4) == 0) q[i].y = q[i - 1].y;
            }
            TCanvas c;
            c.setSize(110, 60, dpr);
            c.Brush = TBrush{kPaper, BrushStyle::Solid};
            c.Pen.style = PenStyle::Clear;
            c.Rectangle(0, 0, 110, 60);
            c.Brush.color = clRed;
            c.Polygon(q, count - 1);
            const TPixels px = c.pixels();
            const auto expected = everyEdgeFill(q, count, px.width, px.height, dpr);
            int wrong = 0;
            for (int y = 0; y < px.height; ++y)
                for (int x = 0; x < px.width; ++x)
                    wrong += ((px.bits[std::size_t(y) * std::size_t(px.stride) + std::size_t(x)] & 0xFFFFFFu) == clRed) !=
                             (expected[std::size_t(y) * std::size_t(px.width) + std::size_t(x)] != 0);
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// Shapes are worked out once and drawn again from what was worked out: in
// other colours, under a clip, over other pixels, and after the store of
// shapes has filled and started again, each drawing is what a canvas that
// never saw the shape draws.
void someShapes(TCanvas& c, TColor pen, TColor brush, int shift) {
    c.Pen = TPen{pen, 2, PenStyle::Solid};
    c.Brush = TBrush{brush, BrushStyle::Solid};
    c.Ellipse(10, 10, 60, 40);
    c.Pen.width = 1;
    c.Pen.style = PenStyle::Dot;
    c.RoundRect(5, 50, 190, 115);
    c.Pen = TPen{pen, 3, PenStyle::Solid};
    c.Arc(70, 10, 150, 60, 150, 35, 70, 35);
    c.Brush.style = BrushStyle::DiagCross;
    c.Chord(100, 20, 180, 100, 180, 60, 100, 60);
    const TPoint star[5] = {{120 + shift, 5}, {140, 70}, {90, 30}, {150, 30}, {100, 70}};
    c.Polygon(star, 4);
    c.Polyline(star, 3);
}

std::vector<std::uint32_t> pixelsOf(const TCanvas& c) {
    const TPixels px = c.pixels();
    return std::vector<std::uint32_t>(px.bits, px.bits + std::size_t(px.stride) * std::size_t(px.height));
}

TEST_F(CanvasTest, RememberedShapesDrawWhatNewOnesDraw) {
    for (const double dpr : {1.0, 1.5}) {
        SCOPED_TRACE(dpr);
        TCanvas fresh;
        clear(200, 120, dpr);
        fresh.setSize(200, 120, dpr);
        // Worked out in one set of colours over paper...
        someShapes(canvas, clRed, clYellow, 0);
        // ...and drawn again in others, clipped, over what is there.
        for (TCanvas* c : {&canvas, &fresh}) {
            c->Pen = TPen{clLime, 1, PenStyle::Solid};
            c->Brush = TBrush{clNavy, BrushStyle::Solid};
            c->Rectangle(0, 0, 200, 120);
            TBoxList boxes;
            boxes.add(TRect{0, 0, 90, 60});
            boxes.add(TRect{120, 50, 50, 70});
            c->setClip(boxes);
            someShapes(*c, clBlue, clFuchsia, 0);
            c->clearClip();
            someShapes(*c, clMaroon, clSilver, 7);
        }
        EXPECT_EQ(pixelsOf(canvas), pixelsOf(fresh));
    }
}

TEST_F(CanvasTest, ShapesStillDrawOnceTheirStoreIsFull) {
    // Far more rows than the store holds: it starts again many times.
    for (int i = 0; i < 3000; ++i) {
        canvas.Pen = TPen{clBlack, 1 + i % 3, PenStyle::Solid};
        canvas.Ellipse(i % 97, i % 53, 199 - i % 41, 119 - i % 23);
    }
    TCanvas fresh;
    fresh.setSize(200, 120);
    for (TCanvas* c : {&canvas, &fresh}) {
        c->Pen = TPen{clRed, 2, PenStyle::Solid};
        c->Brush = TBrush{clYellow, BrushStyle::Solid};
        c->Rectangle(0, 0, 200, 120);
        someShapes(*c, clBlue, clLime, 3);
        c->Ellipse(49, 29, 160, 100);
    }
    EXPECT_EQ(pixelsOf(canvas), pixelsOf(fresh));
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// A run of drawing with hatches, pens and fills that reads nothing.
void frameLikeRun(TCanvas& c) {
    c.Pen = TPen{clRed, 6, PenStyle::Solid};
    c.Brush = TBrush{clNavy, BrushStyle::Solid};
    c.RoundRect(20, 15, 180, 105);
    c.Pen = TPen{clMaroon, 4, PenStyle::Solid};
    c.Brush = TBrush{clSilver, BrushStyle::DiagCross};
    c.RoundRect(21, 16, 179, 104);
    c.Pen = TPen{clSilver, 1, PenStyle::Dot};
    c.Brush = TBrush{clLime, BrushStyle::Solid};
    const TPoint slot[4] = {{40, 30}, {90, 30}, {100, 60}, {50, 60}};
    c.Polygon(slot, 3);
    c.Pen.style = PenStyle::Clear;
    c.Rectangle(110, 70, 160, 95);
}

// Something else over part of the canvas, as play draws between GOs.
void scribble(TCanvas& c, int seed) {
    c.Pen = TPen{clBlack, 2, PenStyle::Solid};
    c.Brush = TBrush{seed % 2 ? clYellow : clFuchsia, BrushStyle::Solid};
    c.Ellipse(30 + seed * 7, 20 + seed * 3, 80 + seed * 7, 70 + seed * 3);
    c.Rectangle(120 - seed * 5, 40, 150 - seed * 5, 90);
}

// The canvas each test draws by hand beside the one that copies pictures:
// in the paper colour, as the fixture's.
void paper(TCanvas& c, int w, int h, double dpr = 1.0) {
    c.setSize(w, h, dpr);
    c.Brush = TBrush{kPaper, BrushStyle::Solid};
    c.Pen.style = PenStyle::Clear;
    c.Rectangle(0, 0, w, h);
}

class CanvasPictureTest : public CanvasTest {
protected:
    // The frame and then the slots over it, taken as pictures of the
    // canvas and drawn on `drawn` by hand.
    void takeFrameAndSlots(TCanvas& drawn, TPicture& frame, TPicture& slots);
};

TEST_F(CanvasPictureTest, CopiedPictureIsTheDrawingAgain) {
    for (const double dpr : {1.0, 1.5, 2.0, 4.6875}) {
        SCOPED_TRACE(dpr);
        clear(200, 120, dpr);
        TCanvas drawn;
        paper(drawn, 200, 120, dpr);
        TPicture picture;
        ASSERT_TRUE(canvas.BeginPicture(TRect{10, 5, 180, 110}));
        frameLikeRun(canvas);
        ASSERT_TRUE(canvas.EndPicture(picture));
        frameLikeRun(drawn);
        EXPECT_EQ(pixelsOf(canvas), pixelsOf(drawn)) << "taking the picture draws the run";
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            for (TCanvas* c : {&canvas, &drawn}) scribble(*c, round);
            TBoxList boxes;
            if (round % 3 == 2) {
                boxes.add(TRect{0, 0, 70, 50});
                boxes.add(TRect{100, 60, 100, 60});
                canvas.setClip(boxes);
                drawn.setClip(boxes);
            }
            ASSERT_TRUE(canvas.DrawPicture(picture));
            frameLikeRun(drawn);
            canvas.clearClip();
            drawn.clearClip();
            EXPECT_EQ(pixelsOf(canvas), pixelsOf(drawn));
        }
        canvas.setSize(201, 120, dpr);
        EXPECT_FALSE(canvas.DrawPicture(picture)) << "a picture of the canvas at another size";
    }
}

TEST_F(CanvasPictureTest, RunsThatCannotBeKeptStillDraw) {
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> run;
    };
    const Case cases[] = {
        {"writes outside the area", [](TCanvas& c) { frameLikeRun(c); c.Rectangle(0, 0, 5, 5); }},
        {"writes text", [](TCanvas& c) { frameLikeRun(c); c.TextOut(30, 30, "Z"); }},
        {"is clipped", [](TCanvas& c) { c.setClip(0, 0, 100, 100); frameLikeRun(c); c.clearClip(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clear(200, 120);
        TCanvas drawn;
        paper(drawn, 200, 120);
        TPicture picture;
        ASSERT_TRUE(canvas.BeginPicture(TRect{10, 5, 180, 110}));
        k.run(canvas);
        EXPECT_FALSE(canvas.EndPicture(picture));
        EXPECT_FALSE(picture.made());
        k.run(drawn);
        const std::vector<std::uint32_t> pixels = pixelsOf(canvas);
        EXPECT_EQ(pixels, pixelsOf(drawn));
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; }));
        EXPECT_FALSE(canvas.DrawPicture(picture));
    }
    canvas.setClip(0, 0, 10, 10);
    EXPECT_FALSE(canvas.BeginPicture(TRect{0, 0, 200, 120})) << "a clipped canvas takes no picture";
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

TEST_F(CanvasPictureTest, CoversWhatLiesWithinAPixelOfTheInnerPicture) {
    const auto take = [&](int x1, int y1, int x2, int y2, TPicture& p) {
        ASSERT_TRUE(canvas.BeginPicture(TRect{0, 0, 200, 120}));
        canvas.Pen.style = PenStyle::Clear;
        canvas.Brush = TBrush{clLime, BrushStyle::Solid};
        canvas.Rectangle(x1, y1, x2, y2);
        ASSERT_TRUE(canvas.EndPicture(p));
    };
    TPicture outer, inner, touching, hatched;
    take(10, 10, 100, 80, outer);
    take(11, 11, 99, 79, inner);
    take(10, 30, 50, 50, touching);
    EXPECT_TRUE(outer.covers(inner));
    EXPECT_FALSE(outer.covers(touching));
    EXPECT_FALSE(inner.covers(outer));
    ASSERT_TRUE(canvas.BeginPicture(TRect{0, 0, 200, 120}));
    canvas.Brush = TBrush{clSilver, BrushStyle::DiagCross};
    canvas.Rectangle(10, 10, 100, 80);
    ASSERT_TRUE(canvas.EndPicture(hatched));
    EXPECT_FALSE(hatched.covers(inner)) << "a hatch leaves the pixels between its lines";
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// A second run over the first, as the empty slots lie over the frame.
void slotsLikeRun(TCanvas& c) {
    c.Pen = TPen{clSilver, 1, PenStyle::Dash};
    c.Brush = TBrush{clWhite, BrushStyle::Solid};
    c.Ellipse(50, 40, 120, 90);
    const TPoint slot[4] = {{60, 45}, {95, 45}, {100, 70}, {55, 70}};
    c.Polygon(slot, 3);
}

void CanvasPictureTest::takeFrameAndSlots(TCanvas& drawn, TPicture& frame, TPicture& slots) {
    ASSERT_TRUE(canvas.BeginPicture(TRect{10, 5, 180, 110}));
    frameLikeRun(canvas);
    ASSERT_TRUE(canvas.EndPicture(frame));
    ASSERT_TRUE(canvas.BeginPicture(TRect{10, 5, 180, 110}));
    slotsLikeRun(canvas);
    ASSERT_TRUE(canvas.EndPicture(slots));
    frameLikeRun(drawn);
    slotsLikeRun(drawn);
}

// A picture copied in is written when the next operation or read comes, or
// together with a second picture copied straight over it: either way every
// drawing and every read sees the two runs as drawn one after the other.
TEST_F(CanvasPictureTest, PictureOverAPictureIsBothRunsInTurn) {
    TCanvas drawn;
    paper(drawn, 200, 120);
    TPicture frame, slots;
    ASSERT_NO_FATAL_FAILURE(takeFrameAndSlots(drawn, frame, slots));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (TCanvas* c : {&canvas, &drawn}) scribble(*c, round);
        ASSERT_TRUE(canvas.DrawPicture(frame));
        frameLikeRun(drawn);
        switch (round) {
            case 0:  // read at once
                EXPECT_EQ(canvas.Pixel(100, 60), drawn.Pixel(100, 60));
                break;
            case 1:  // a flood fill reads what the frame left
                for (TCanvas* c : {&canvas, &drawn}) {
                    c->Brush = TBrush{clYellow, BrushStyle::Solid};
                    c->FloodFill(135, 80, clRed);
                }
                break;
            default: break;
        }
        ASSERT_TRUE(canvas.DrawPicture(slots));
        slotsLikeRun(drawn);
        EXPECT_EQ(pixelsOf(canvas), pixelsOf(drawn));
    }
    {
        TPicture gone;
        ASSERT_TRUE(canvas.BeginPicture(TRect{0, 0, 200, 120}));
        scribble(canvas, 5);
        ASSERT_TRUE(canvas.EndPicture(gone));
        scribble(drawn, 5);
        frameLikeRun(canvas);
        frameLikeRun(drawn);
        ASSERT_TRUE(canvas.DrawPicture(gone));
        scribble(drawn, 5);
    }  // a picture that goes is written first
    EXPECT_EQ(pixelsOf(canvas), pixelsOf(drawn));
}

// The frame copied in again under the same slots skips what the two wrote
// last time; whatever came between, alone, clipped or drawn over, it still
// shows both runs in turn.
TEST_F(CanvasPictureTest, PairCopiedAgainAfterAnythingBetweenIsBothRuns) {
    for (const double dpr : {1.0, 4.6875}) {
        SCOPED_TRACE(dpr);
        clear(200, 120, dpr);
        TCanvas drawn;
        paper(drawn, 200, 120, dpr);
        TPicture frame, slots;
        ASSERT_NO_FATAL_FAILURE(takeFrameAndSlots(drawn, frame, slots));
        std::function<void(TCanvas&)> slotsRun = slotsLikeRun;
        const auto both = [&] {
            ASSERT_TRUE(canvas.DrawPicture(frame));
            ASSERT_TRUE(canvas.DrawPicture(slots));
            frameLikeRun(drawn);
            slotsRun(drawn);
        };
        struct Between {
            const char* name;
            std::function<void()> run;
        };
        const Between betweens[] = {
            {"nothing", [] {}},
            {"the frame alone", [&] {
                 ASSERT_TRUE(canvas.DrawPicture(frame));
                 canvas.Pixel(0, 0);
                 frameLikeRun(drawn);
             }},
            {"the slots alone", [&] {
                 ASSERT_TRUE(canvas.DrawPicture(slots));
                 canvas.Pixel(0, 0);
                 slotsRun(drawn);
             }},
            {"the frame alone, clipped", [&] {
                 for (TCanvas* c : {&canvas, &drawn}) c->setClip(40, 30, 110, 80);
                 ASSERT_TRUE(canvas.DrawPicture(frame));
                 frameLikeRun(drawn);
                 for (TCanvas* c : {&canvas, &drawn}) c->clearClip();
             }},
            {"a drawing over the slots", [&] {
                 for (TCanvas* c : {&canvas, &drawn}) scribble(*c, 2);
             }},
            {"the slots taken again, smaller", [&] {
                 slotsRun = [](TCanvas& c) {
                     c.Pen = TPen{clSilver, 1, PenStyle::Solid};
                     c.Brush = TBrush{clWhite, BrushStyle::Solid};
                     c.Ellipse(60, 50, 90, 70);
                 };
                 ASSERT_TRUE(canvas.BeginPicture(TRect{10, 5, 180, 110}));
                 slotsRun(canvas);
                 ASSERT_TRUE(canvas.EndPicture(slots));
                 slotsRun(drawn);
             }},
        };
        for (const Between& between : betweens) {
            SCOPED_TRACE(between.name);
            both();
            between.run();
            both();
            EXPECT_EQ(pixelsOf(canvas), pixelsOf(drawn));
            both();
            EXPECT_EQ(pixelsOf(canvas), pixelsOf(drawn));
        }
    }
}

}  // namespace
}  // namespace quorvel::test
