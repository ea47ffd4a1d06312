// What the drawing leaves on the canvas: colours at the places that matter,
// incremental drawing against a full repaint, and the pen at rest after
// every operation.
#include <cstdlib>
#include <string>

#include "support/GameFixture.h"
#include "support/GeometryPrint.h"

namespace quorvel::test {
namespace {

using platform::clBlack;
using platform::clMaroon;
using platform::clRed;
using platform::clSilver;
using platform::TColor;

Point mid(Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

class Paint : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->soundOn = 0;
        game->spotsOn = 0;  // tests that look at spots or marks turn them on
        game->hintsOn = 0;
        game->headlessResize(640, 447, platform::WindowState::Maximized);
    }

    // A size, a board laid out by hand and a full repaint.
    void show(int n, int shape, std::initializer_list<std::vector<B>> columns) {
        if (b().gameSize != n) setSize(n);
        f().shape = static_cast<std::uint8_t>(shape);
        layOut(columns);
        f().paintNow();
    }

    TColor px(Point p) const { return game->Canvas.Pixel(p.x, p.y); }
    // The colour is at p or one pixel next to it (pen widths round either way).
    bool near(Point p, TColor c) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (game->Canvas.Pixel(p.x + dx, p.y + dy) == c) return true;
        return false;
    }
    // Somewhere in the box (inclusive).
    bool anyIn(int x1, int y1, int x2, int y2, TColor c) const {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                if (game->Canvas.Pixel(x, y) == c) return true;
        return false;
    }
    std::vector<TColor> box(int x1, int y1, int x2, int y2) const {
        std::vector<TColor> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.push_back(game->Canvas.Pixel(x, y));
        return out;
    }
};

// Three columns of the smallest game and an empty fourth; red 2 went up.
const std::initializer_list<std::vector<B>> kSmallBoard = {
    {B{1, 0}, B{0, 1}}, {B{0, 0}}, {B{2, 1}, B{1, 1}, B{2, 2}, B{1, 2}, B{0, 2}}, {}};

TEST_F(Paint, EmptiedColumnGetsItsFloorStripBack) {
    for (int shape : {kPyramids, kBlocks, kCylinders}) {
        show(3, shape, kSmallBoard);
        const Point* strip = f().geo.laneTop[1];
        const int x1 = f().geo.laneDivider[0][2].x + 1, x2 = f().geo.laneDivider[1][1].x - 1;
        // The strip's top face, up to (not including) the floor's front edge.
        const int y1 = f().geo.laneDivider[0][2].y, y2 = f().geo.laneDivider[0][1].y - 1;

        // Column 1 loses its only block, as a move-up draws it.
        f().eraseBlock(1, 0);
        b().cells[1][0].size = -1;
        b().columnTop[1] = -1;
        f().drawEmptyColumn(1);
        EXPECT_EQ(px(strip[3]), clMaroon) << "shape " << shape;
        EXPECT_TRUE(near(mid(strip[0], strip[1]), clRed)) << "shape " << shape;
        EXPECT_TRUE(near(mid(strip[1], strip[2]), clRed)) << "shape " << shape;
        const std::vector<TColor> drawn = box(x1, y1, x2, y2);

        f().paintNow();
        EXPECT_EQ(drawn, box(x1, y1, x2, y2)) << "shape " << shape;
    }
}

// A paint of the key letters alone (their look changed) redraws the floor
// under them, then the base's empty slots, filled until silver: outside the
// paint lies the last picture, where the slot of a block that went up is
// outlined in black. Such a fill must not wipe the floor's edge under the
// letters, or the next emptied column's floor runs over the whole window.
TEST_F(Paint, EmptiedColumnAfterAPaintOfTheKeyLettersKeepsItsFloor) {
    const auto maroon = [&] {
        const platform::TPixels p = f().Canvas.pixels();
        long n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += (p.bits[y * p.stride + x] & 0xFFFFFFu) == clMaroon;
        return n;
    };
    for (int shape : {kPyramids, kBlocks, kCylinders}) {
        show(3, shape, kSmallBoard);
        for (const platform::TLabel* key : {&f().ZLabel, &f().XLabel, &f().CLabel, &f().VLabel})
            f().addDamage(key->rectInForm());
        f().deliverPendingPaint();

        f().eraseBlock(1, 0);
        b().cells[1][0].size = -1;
        b().columnTop[1] = -1;
        f().drawEmptyColumn(1);
        const long drawn = maroon();
        f().paintNow();
        EXPECT_EQ(drawn, maroon()) << "shape " << shape;
    }
}

TEST_F(Paint, SelectedRunIsOutlinedInSilverUntilTheNextRepaint) {
    show(3, kPyramids, kSmallBoard);
    const Point* cell = f().geo.pyramidCell[0][2][4];
    const Point edge = mid(cell[1], cell[2]);  // front face, left side
    EXPECT_FALSE(near(edge, clSilver));
    f().drawBlock(2, 4, 12, true);
    EXPECT_TRUE(near(edge, clSilver));
    EXPECT_EQ(px(mid(cell[0], cell[2])), blockColours[2]);  // the face keeps its colour
    f().paintNow();
    EXPECT_FALSE(near(edge, clSilver));
    EXPECT_TRUE(near(edge, clBlack));
}

TEST_F(Paint, HintMarksAreSilverOnlyWithHintsOn) {
    // Yellow 2 is the largest yellow left: the top of column 0 in this board.
    for (int shape : {kPyramids, kBlocks, kCylinders}) {
        for (int hints : {1, 0}) {
            f().hintsOn = static_cast<std::uint8_t>(hints);
            show(3, shape, {{B{1, 0}, B{2, 2}}, {B{0, 0}, B{1, 2}, B{0, 2}}, {B{2, 1}, B{1, 1}},
                            {B{0, 1}}});
            ASSERT_TRUE(b().cells[0][1].nextUp);
            Point inside;
            if (shape == kCylinders) {
                const Point* m = f().geo.cylinderMark[2][0][1];
                inside = Point{(m[0].x + m[1].x + m[3].x) / 3, (m[0].y + m[1].y + m[3].y) / 3};
            } else {
                // Below the diagonal from point 0 to point 2.
                const Point* m = shape == kPyramids ? f().geo.pyramidMark[2][0][1]
                                                    : f().geo.blockMark[2][0][1];
                inside = Point{(m[0].x + m[1].x + m[2].x) / 3, (m[0].y + m[1].y + m[2].y) / 3};
            }
            EXPECT_EQ(near(inside, clSilver), hints == 1) << "shape " << shape;
        }
    }
}

TEST_F(Paint, SpotsAreBlackRingsAroundBlackDots) {
    f().spotsOn = 1;
    for (int shape : {kPyramids, kCylinders}) {
        show(3, shape, kSmallBoard);
        const int u = f().deals.unitStep;
        // Yellow 2 at column 2, row 2: three spots.
        for (int i = 0; i <= 2; ++i) {
            const Point p = shape == kPyramids ? f().geo.spotCell[2][2][2][i]
                                               : f().geo.cylinderSpotCell[2][2][2][i];
            EXPECT_EQ(px(p), clBlack) << "spot " << i;
            EXPECT_EQ(px(Point{p.x + u / 2, p.y}), blockColours[2]) << "spot " << i;
            EXPECT_TRUE(near(Point{p.x - u + 1, p.y}, clBlack)) << "spot " << i;
        }
    }
    f().spotsOn = 0;
    show(3, kPyramids, kSmallBoard);
    EXPECT_EQ(px(f().geo.spotCell[2][2][2][1]), blockColours[2]);
}

// Records, after every canvas operation, whether one pixel ever showed a
// colour (the hook sees states that later drawing covers).
struct PixelWatch {
    const platform::TCanvas* canvas;
    Point at;
    TColor colour;
    bool seen = false;
    static void hook(void* self) {
        auto* w = static_cast<PixelWatch*>(self);
        if (w->canvas->Pixel(w->at.x, w->at.y) == w->colour) w->seen = true;
    }
};

TEST_F(Paint, FreshDealDrawsALowBlockUnderALargerOneWithoutItsTopFace) {
    // Red 0 in row 0 under lime 1; column 1 has a red 1 under lime 2, row 1
    // shows its top face only in the watch below.
    show(3, kPyramids, {{B{0, 0}, B{1, 1}, B{2, 2}}, {B{1, 0}, B{0, 2}}, {B{2, 0}, B{0, 1}},
                        {B{2, 1}, B{1, 2}}});
    const Point* low = f().geo.pyramidCell[0][0][0];
    const Point topFace = mid(low[8], low[1]);  // between P8 and P1
    PixelWatch watch{&f().Canvas, topFace, blockColours[0]};
    f().Canvas.setChangedHook(&PixelWatch::hook, &watch);
    f().drawDealtBoard();
    f().Canvas.setChangedHook(nullptr, nullptr);
    EXPECT_FALSE(watch.seen);

    // The same block drawn whole does show it.
    f().drawBlock(0, 0, 12, false);
    EXPECT_EQ(px(topFace), blockColours[0]);
}

TEST_F(Paint, EmptyBaseSlotsAreDottedSilver) {
    for (int shape : {kPyramids, kBlocks}) {
        show(3, shape, {{B{0, 0}, B{1, 1}, B{2, 2}}, {B{1, 0}, B{0, 2}}, {B{2, 0}, B{0, 1}},
                        {B{2, 1}, B{1, 2}}});
        for (int k = 0; k < 3; ++k) {
            for (int s = 0; s < 3; ++s) {
                const Point* slot = shape == kPyramids ? f().geo.pyramidBase[s][k]
                                                       : f().geo.blockBase[s][k];
                int silver = 0, gaps = 0, black = 0;
                for (int x = slot[2].x + 2; x <= slot[3].x - 2; ++x) {
                    const TColor c = f().Canvas.Pixel(x, slot[2].y);
                    silver += c == clSilver;
                    gaps += c != clSilver && c != clBlack;  // what lies under the gaps
                    black += c == clBlack;
                }
                EXPECT_GT(silver, 0) << "shape " << shape << " slot " << s << "," << k;
                EXPECT_GT(gaps, 0) << "shape " << shape << " slot " << s << "," << k;
                EXPECT_EQ(black, 0) << "shape " << shape << " slot " << s << "," << k;
            }
        }
    }
}

// A cylinder standing on a larger one paints a rim in its own colour over
// the upper edge of the top of the block below, so that its body fills
// down to its own bottom instead of stopping at that edge. In the base the
// rims are drawn in the pile's colour and the empty bodies are cleared.
TEST_F(Paint, CylinderRimsLetTheBodyCoverTheEdgeBelow) {
    // Column 0: yellow 0 on lime 1 on red 2 (one size larger each); column 1:
    // lime 0 straight on yellow 2 (two sizes larger).
    show(3, kCylinders, {{B{2, 0}, B{1, 1}, B{0, 2}}, {B{2, 2}, B{0, 1}}, {B{1, 0}, B{0, 0}},
                         {B{2, 1}, B{1, 2}}});
    struct Case {
        int column, row, size, colour;
    };
    for (const Case& c : {Case{0, 1, 1, 1}, Case{0, 2, 0, 2}, Case{1, 1, 0, 1}}) {
        const Point* C = f().geo.cylinderCell[c.size][c.column][c.row];
        const int x = (C[4].x + C[6].x) / 2;
        for (int y = C[12].y - 1; y < C[4].y; ++y) {
            EXPECT_EQ(px(Point{x, y}), blockColours[c.colour])
                << "column " << c.column << " row " << c.row << " y " << y - C[12].y;
        }
    }
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < 2; ++s) {
            const Point* C = f().geo.cylinderBase[s][k];
            const int x = (C[4].x + C[6].x) / 2;
            for (int y = C[12].y - 1; y <= C[12].y + 2; ++y)
                EXPECT_EQ(px(Point{x, y}), windowColour) << "slot " << s << "," << k;
        }
    }
}

// A cylinder's body is flood-filled inside its own outline: nothing around
// it may change colour, neither on the board nor in the base.
TEST_F(Paint, CylinderFillsStayInsideTheirBodies) {
    for (int n = 3; n <= 5; ++n) {
        show(n, kCylinders, {{B{1, 0}, B{0, 0}}, {B{0, 1}}, {}});
        // The strips of the empty columns, and the floor's front face.
        for (int c = 2; c <= n; ++c)
            EXPECT_EQ(px(f().geo.laneTop[c][3]), clMaroon) << "N " << n << ", column " << c;
        const Point f0 = f().geo.floorShape[0], f1 = f().geo.floorShape[1];
        for (int x = f0.x + 2; x < f1.x - 2; x += 7) {
            // The key letters are painted on the floor's front.
            bool onKeyLetter = false;
            for (const auto* key : {&f().ZLabel, &f().XLabel, &f().CLabel, &f().VLabel, &f().BLabel, &f().NLabel}) {
                if (key->visible() && x >= key->left() && x < key->left() + key->width() &&
                    f0.y + 4 >= key->top() && f0.y + 4 < key->top() + key->height())
                    onKeyLetter = true;
            }
            if (onKeyLetter) continue;
            const TColor c = f().Canvas.Pixel(x, f0.y + 4);
            EXPECT_TRUE(c == clMaroon || c == clRed) << "N " << n << ", x " << x;
        }
        const Point* base = f().geo.baseFloorShape;
        EXPECT_EQ(px(Point{(base[0].x + base[1].x) / 2, base[0].y + 4}), clMaroon) << "N " << n;
        // The board's hatch between the base floor and the message bar.
        const int y = (base[5].y + f().geo.messageRect.bottom) / 2;
        EXPECT_TRUE(anyIn(f().boardLeft() + 20, y, f().boardLeft() + 40, y + 4, clSilver)) << "N " << n;
    }
}

// With sound off the data runs ahead of the screen: when red 2 and red 1
// have both gone up, the animation still draws red 1 standing on a cell
// that the data has already emptied.
TEST_F(Paint, QueuedMoveUpsOfCylindersDrawWhileTheDataIsAhead) {
    f().autoOn = 1;
    show(3, kCylinders, {{B{0, 0}, B{1, 0}, B{2, 0}}, {B{2, 1}, B{1, 1}, B{0, 1}}, {B{0, 2}},
                         {B{2, 2}, B{1, 2}}});
    f().play.moveUpAllFree();
    ASSERT_EQ(f().autoQueueLength, 3);
    f().play.startQueueAnimation();
    ASSERT_EQ(b().columnTop[0], -1);
    for (int tick = 0; tick < 10 && f().Timer1.enabled(); ++tick) f().Timer1Timer();
    EXPECT_FALSE(f().Timer1.enabled());
    // Column 0 is empty on the screen too, and the red pile is home.
    EXPECT_EQ(px(f().geo.laneTop[0][3]), clMaroon);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(px(f().geo.cylinderBase[s][0][10]), blockColours[0]);
}

TEST_F(Paint, SolvedBoardShowsTheBannerOfCarets) {
    setSize(3);
    f().deals.initDealTables(b());  // every block in the base
    f().paintNow();
    const int L = f().boardLeft(), T = f().hintontopLabel.top();
    int silver = 0;
    for (int x = L + 10; x < L + 620; ++x) silver += f().Canvas.Pixel(x, T - 1) == clSilver;
    EXPECT_GE(silver, 600);
    // The carets, inside the strip.
    for (int i = 1; i <= 31; i += 2) {
        const int x = L - 9 + 19 * i;
        EXPECT_TRUE(anyIn(x, T - 8, x + 25, T - 3, clSilver)) << "caret " << i;
    }
    // Every block stands in its slot: just below the top edge of its front.
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < 3; ++s) {
            const Point* slot = f().geo.pyramidBase[s][k];
            EXPECT_EQ(px(Point{(slot[0].x + slot[1].x) / 2, slot[0].y + 3}), blockColours[k]);
        }
    }
}

// Every drawing operation leaves the pen black, 2 wide, solid and the brush
// solid, whatever the shape.
TEST_F(Paint, EveryOperationPutsThePenBack) {
    struct Op {
        const char* name;
        void (*run)(TJForm&);
    };
    const Op ops[] = {
        {"paintBackground", [](TJForm& w) { w.paintBackground(); }},
        {"redrawBoard", [](TJForm& w) { w.redrawBoard(); }},
        {"drawBoardFrame", [](TJForm& w) { w.drawBoardFrame(); }},
        {"drawBaseOutlines", [](TJForm& w) { w.drawBaseOutlines(); }},
        {"drawBlock", [](TJForm& w) { w.drawBlock(2, 4, 12, false); }},
        {"drawBlock outlined", [](TJForm& w) { w.drawBlock(2, 4, 12, true); }},
        {"drawBlock on a larger", [](TJForm& w) { w.drawBlock(2, 3, 12, true); }},
        {"eraseBlock", [](TJForm& w) { w.eraseBlock(2, 4); }},
        {"drawSpots", [](TJForm& w) { w.drawSpots(2, 4, 0); }},
        {"drawBaseSpots", [](TJForm& w) { w.drawBaseSpots(0, 2); }},
        {"drawHintMark 4", [](TJForm& w) { w.drawHintMark(2, 4, 4); }},
        {"drawHintMark 3", [](TJForm& w) { w.drawHintMark(2, 3, 3); }},
        {"drawAllHintMarks", [](TJForm& w) { w.drawAllHintMarks(); }},
        {"drawEmptyColumn", [](TJForm& w) { w.drawEmptyColumn(3); }},
        {"showSweepOffer", [](TJForm& w) { w.showSweepOffer(); }},
        {"hideSweepOffer", [](TJForm& w) { w.hideSweepOffer(); }},
        {"drawBaseBlock 2", [](TJForm& w) { w.drawBaseBlock(0, 2); }},
        {"drawBaseBlock 0", [](TJForm& w) { w.drawBaseBlock(0, 0); }},
        {"drawQueuedMove", [](TJForm& w) { w.drawQueuedMove(w.autoQueue[0]); }},
        {"drawQueuedMove empty", [](TJForm& w) { w.drawQueuedMove(w.autoQueue[1]); }},
    };
    for (int shape : {kPyramids, kBlocks, kCylinders}) {
        show(3, shape, kSmallBoard);
        f().autoQueue[0] = QueuedMoveUp{2, 4, 0, 2};
        f().autoQueue[1] = QueuedMoveUp{3, -1, 0, 0};
        for (const Op& op : ops) {
            op.run(f());
            const platform::TCanvas& canvas = f().Canvas;
            EXPECT_EQ(canvas.Pen.color, clBlack) << op.name << ", shape " << shape;
            EXPECT_EQ(canvas.Pen.width, 2) << op.name << ", shape " << shape;
            EXPECT_EQ(canvas.Pen.style, platform::PenStyle::Solid) << op.name << ", shape " << shape;
            EXPECT_EQ(canvas.Brush.style, platform::BrushStyle::Solid) << op.name << ", shape " << shape;
        }
    }
}

// Writes pictures of every shape and size (fresh deal, a selected run,
// half-played, won) into $QUORVEL_SCREEN_PNG_DIR, to be looked at.
TEST_F(Paint, Snapshots) {
    const char* dir = std::getenv("QUORVEL_SCREEN_PNG_DIR");
    if (!dir) GTEST_SKIP() << "QUORVEL_SCREEN_PNG_DIR not set";
    const char* shapes[] = {"pyramids", "blocks", "cylinders"};
    auto save = [&](int shape, int n, const char* stage) {
        const std::string path =
            std::string(dir) + "/" + shapes[shape] + std::to_string(n) + "-" + stage + ".png";
        EXPECT_TRUE(f().saveImage(path.c_str())) << path;
    };
    f().spotsOn = 1;
    f().hintsOn = 1;
    for (int shape = 0; shape < 3; ++shape) {
        for (int n = 3; n <= 5; ++n) {
            setSize(n);
            f().shape = static_cast<std::uint8_t>(shape);
            f().autoOn = 0;
            f().newDeal();
            save(shape, n, "fresh");
            for (int c = 0; c <= n; ++c) {
                if (b().columnTop[c] >= 0 && !b().topIsNextUp(c)) {
                    f().clickColumn(c);
                    break;
                }
            }
            save(shape, n, "selected");
            f().paintNow();
            f().play.moveUpAllFree();
            f().play.startQueueAnimation();
            for (int tick = 0; tick < 30 && f().Timer1.enabled(); ++tick) f().Timer1Timer();
            save(shape, n, "played");
            f().deals.initDealTables(b());
            f().paintNow();
            save(shape, n, "won");
        }
    }
}

}  // namespace
}  // namespace quorvel::test
