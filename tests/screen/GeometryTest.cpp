// Templates, cells, base slots and frame against the worked numbers of the
// board's design, and the properties that keep the pieces lined up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/BoardGeometry.h"
#include "support/GeometryPrint.h"

namespace quorvel::test {
namespace {

std::vector<Point> points(const Point* p, int count) { return std::vector<Point>(p, p + count); }

// The pixel units of each size (unitWide, unitStep, unitHalf).
LayoutInput inputFor(int n, int boardLeft, int centreY) {
    const int u = n == 3 ? 6 : n == 4 ? 5 : 4;
    return LayoutInput{n, 4 * u, u, 2 * u, boardLeft, centreY - 195, centreY, 25};
}

// A full layout pass, as the window runs it.
std::unique_ptr<BoardGeometry> layOut(const LayoutInput& in) {
    auto g = std::make_unique<BoardGeometry>();
    for (int s = 0; s < in.gameSize; ++s) {
        g->makeShapes(in, s);
        g->makeCylinderShapes(in, s);
    }
    g->layOutBoard(in);
    return g;
}

TEST(ShapeGeometry, WorkedTemplatesAndCells) {
    {
        auto g = layOut(inputFor(3, 0, 0));
        EXPECT_EQ(points(g->pyramidCell[2][0][0], 13),
                  (std::vector<Point>{{117, 154}, {49, 154}, {37, 178}, {129, 178}, {117, 154},
                                      {129, 178}, {137, 170}, {129, 154}, {125, 146}, {117, 154},
                                      {125, 146}, {57, 146}, {49, 154}}));
        EXPECT_EQ(points(g->cylinderShape[0], 15),
                  (std::vector<Point>{{0, 31}, {51, 19}, {0, 26}, {51, 26}, {0, 25}, {0, 2},
                                      {50, 25}, {50, 2}, {0, 8}, {50, -4}, {6, 12}, {-12, 32},
                                      {63, 20}, {50, 21}, {0, 21}}));
    }
    {
        auto g = layOut(inputFor(4, 0, 0));
        EXPECT_EQ(g->pyramidShape[3][7], (Point{96, 5}));
    }
    {
        auto g = layOut(inputFor(5, 0, 0));
        EXPECT_EQ(points(g->cylinderSpotShape[4], 5),
                  (std::vector<Point>{{78, 13}, {62, 14}, {46, 15}, {30, 14}, {14, 13}}));
        EXPECT_EQ(points(g->spotShape[4], 5),
                  (std::vector<Point>{{78, 12}, {62, 12}, {46, 12}, {30, 12}, {14, 12}}));
    }
}

// The screen plan of the board, relative to (boardLeft, centreY), by size.
struct PlanCase {
    int n;
    int slotX, slotPitch, slotStep;  // base slot origin of colour k, size s
    int slotStepY;                   // y per size of a base slot
    int baseFloorLeft, baseFloorRight, baseFloorY;
    int areaTop, areaBottom;  // column hit areas, y from .. to
    int cellX, cellPitch;     // board cell origin, largest size, row 0
    int cellY;
    int floorLeft, floorRight, floorY;
};

class ScreenPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ScreenPlan, MatchesTheBoardDesign) {
    const PlanCase& p = GetParam();
    const int left = 100, cy = 300;  // anywhere: the plan is relative
    const LayoutInput in = inputFor(p.n, left, cy);
    auto g = layOut(in);
    const int u = in.unitStep, W = in.unitWide;

    for (int k = 0; k < p.n; ++k) {
        for (int s = 0; s < p.n; ++s) {
            // The origin of a slot is P2 of its pyramid, lifted by 5u.
            const Point p2 = g->pyramidBase[s][k][2];
            EXPECT_EQ(p2.x - left, p.slotX + p.slotPitch * k + (p.n - 1 - s) * p.slotStep);
            EXPECT_EQ(p2.y - 5 * u - cy, -159 + p.slotStepY * s);
        }
    }
    EXPECT_EQ(g->baseFloorShape[0], (Point{left + p.baseFloorLeft, cy + p.baseFloorY}));
    EXPECT_EQ(g->baseFloorShape[1], (Point{left + p.baseFloorRight, cy + p.baseFloorY}));
    for (int c = 0; c <= p.n; ++c) {
        EXPECT_EQ(g->columnRect[c].top - cy, p.areaBottom);
        EXPECT_EQ(g->columnRect[c].bottom - cy, p.areaTop);
        for (int r = 0; r <= 2 * p.n - 2; ++r) {
            const Point p2 = g->pyramidCell[p.n - 1][c][r][2];
            EXPECT_EQ(p2.x - left, p.cellX + p.cellPitch * c);
            EXPECT_EQ(p2.y - 5 * u - cy, p.cellY - W * r);
        }
    }
    EXPECT_EQ(g->floorShape[0], (Point{left + p.floorLeft, cy + p.floorY}));
    EXPECT_EQ(g->floorShape[1], (Point{left + p.floorRight, cy + p.floorY}));
    // The message labels (25 high) end where the column areas begin.
    EXPECT_EQ(g->messageRect.bottom + 2 + 25, g->columnRect[0].bottom);
}

INSTANTIATE_TEST_SUITE_P(
    BySize, ScreenPlan,
    ::testing::Values(PlanCase{3, 110, 121, 12, 24, 98, 448, -79, 14, 178, 37, 150, 148, 8, 609, 180},
                      PlanCase{4, 20, 121, 10, 20, 8, 483, -72, 13, 177, 19, 121, 152, 6, 611, 179},
                      PlanCase{5, 8, 101, 8, 16, 6, 508, -73, 12, 176, 6, 103, 156, 4, 617, 178}),
    [](const auto& info) { return "N" + std::to_string(info.param.n); });

TEST(FrameGeometry, WorkedNumbersForThree) {
    auto g = layOut(inputFor(3, 0, 0));
    EXPECT_EQ(g->floorShape[0], (Point{8, 180}));
    EXPECT_EQ(g->floorShape[1], (Point{609, 180}));
    EXPECT_EQ(g->floorShape[2], (Point{621, 168}));
    EXPECT_EQ(points(g->laneDivider[0], 3), (std::vector<Point>{{158, 188}, {158, 180}, {170, 168}}));
    const Rect columns[] = {{10, 178, 169, 14}, {170, 178, 319, 14}, {320, 178, 469, 14},
                            {470, 178, 620, 14}};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g->columnRect[c], columns[c]) << "column " << c;
    EXPECT_EQ(g->messageRect, (Rect{10, 14, 620, -13}));
    EXPECT_EQ(g->baseRect, (Rect{98, -79, 462, -187}));
}

TEST(FrameGeometry, ColumnAreasOfFourAndFive) {
    {
        auto g = layOut(inputFor(4, 0, 0));
        const int lr[][2] = {{8, 136}, {137, 257}, {258, 378}, {379, 499}, {500, 621}};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(g->columnRect[c].left, lr[c][0]) << "column " << c;
            EXPECT_EQ(g->columnRect[c].right, lr[c][1]) << "column " << c;
        }
        EXPECT_EQ(g->baseRect, (Rect{8, -72, 495, -180}));
    }
    {
        auto g = layOut(inputFor(5, 0, 0));
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(g->columnRect[c].left, 5 + 103 * c) << "column " << c;
            EXPECT_EQ(g->columnRect[c].right, 108 + 103 * c) << "column " << c;
        }
        EXPECT_EQ(g->baseRect, (Rect{6, -73, 516, -181}));
    }
}

class EverySize : public ::testing::TestWithParam<int> {};

// A floor strip is outlined from point 0 through 1 to 2 and filled from
// point 3, which must lie inside the floor's top face between its edges.
TEST_P(EverySize, FloorStripsCloseOnTheFloorTop) {
    const int n = GetParam();
    const LayoutInput in = inputFor(n, 3, 198);
    auto g = layOut(in);
    const Point f0 = g->floorShape[0], f2 = g->floorShape[2];
    for (int c = 0; c <= n; ++c) {
        const Point fill = g->laneTop[c][3];
        EXPECT_GT(fill.y, f2.y) << "column " << c;
        EXPECT_LT(fill.y, f0.y) << "column " << c;
        // Between the strip's left edge and the divider on its right.
        const int leftEdge = c == 0 ? f0.x + in.unitHalf : g->laneDivider[c - 1][2].x;
        const int rightEdge = c == n ? f2.x - in.unitHalf : g->laneDivider[c][0].x;
        EXPECT_GT(fill.x, leftEdge) << "column " << c;
        EXPECT_LT(fill.x, rightEdge) << "column " << c;
    }
}

// Every size is centred over the same column (the front face's bottom edge
// shares its middle), and rows are one unitWide apart.
TEST_P(EverySize, SizesShareTheColumnCentreAndRowsStack) {
    const int n = GetParam();
    const LayoutInput in = inputFor(n, 3, 198);
    auto g = layOut(in);
    for (int c = 0; c <= n; ++c) {
        const int mid = g->pyramidCell[n - 1][c][0][2].x + g->pyramidCell[n - 1][c][0][3].x;
        for (int s = 0; s < n; ++s) {
            for (int r = 0; r <= 2 * n - 2; ++r) {
                const Point* p = g->pyramidCell[s][c][r];
                const Point* b = g->blockCell[s][c][r];
                EXPECT_EQ(p[2].x + p[3].x, mid);
                EXPECT_EQ(b[2].x + b[3].x, mid);
                EXPECT_EQ(p[2].y, g->pyramidCell[s][c][0][2].y - r * in.unitWide);
                // Spots sit on the front face's middle line, a unit apart.
                for (int i = 0; i <= s; ++i) {
                    EXPECT_EQ(g->spotCell[s][c][r][i].y, p[0].y + in.unitHalf);
                    if (i > 0) {
                        EXPECT_EQ(g->spotCell[s][c][r][i - 1].x - g->spotCell[s][c][r][i].x,
                                  in.unitWide);
                    }
                }
                // Marks are the right face of their solid.
                for (int i = 0; i < 5; ++i) {
                    EXPECT_EQ(g->pyramidMark[s][c][r][i], p[4 + i]);
                    EXPECT_EQ(g->blockMark[s][c][r][i], b[4 + i]);
                }
            }
        }
    }
}

// Board cylinders and their spots are shifted right of the pyramid origin;
// the base ones by an amount that shrinks with the pile.
TEST_P(EverySize, CylinderPlacement) {
    const int n = GetParam();
    const LayoutInput in = inputFor(n, 3, 198);
    auto g = layOut(in);
    const int u = in.unitStep;
    const int xc = n == 5 ? u - 1 : u, xs = n == 5 ? u - 1 : u + 3;
    for (int s = 0; s < n; ++s) {
        const Point origin = g->pyramidCell[s][1][2][2];
        const Point oy{origin.x, origin.y - 5 * u};
        EXPECT_EQ(g->cylinderCell[s][1][2][5], (Point{oy.x + xc, oy.y + 2}));
        EXPECT_EQ(g->cylinderSpotCell[s][1][2][0].x, oy.x + xs + g->cylinderSpotShape[s][0].x);
        const Point* m = g->cylinderMark[s][1][2];
        const Point c6 = g->cylinderCell[s][1][2][6], c7 = g->cylinderCell[s][1][2][7];
        EXPECT_EQ(m[0], (Point{c7.x - 1, c7.y + 1}));
        EXPECT_EQ(m[1], (Point{c6.x - 1, c6.y - 1}));
        EXPECT_EQ(m[2], (Point{c6.x - u - 1, c6.y + u / 2 - 1}));
        EXPECT_EQ(m[3], (Point{c7.x - u - 1, c7.y + u / 2 + 1}));
        EXPECT_EQ(m[4], m[0]);
        for (int k = 0; k < n; ++k) {
            const Point slot = g->blockBase[s][k][1];  // B1 = origin + (0, u)
            EXPECT_EQ(g->cylinderBase[s][k][5], (Point{slot.x + 2 * (n - k) - 1, slot.y - u + 2}));
            EXPECT_EQ(g->cylinderSpotBase[s][k][0].x,
                      slot.x + 2 * (n - k) + 1 + g->cylinderSpotShape[s][0].x);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BySize, EverySize, ::testing::Values(3, 4, 5),
                         [](const auto& info) { return "N" + std::to_string(info.param); });

}  // namespace
}  // namespace quorvel::test
