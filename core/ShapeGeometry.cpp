// Shape templates, and their placement in every board cell and base slot.
#include "core/BoardGeometry.h"
#include "core/GeometryTables.h"

namespace quorvel {

namespace {

// Copies `count` template points, translated by `origin`, into `out`.
void placeTemplate(const Point* shape, int count, Point origin, Point* out) {
    for (int i = 0; i < count; ++i) out[i] = Point{origin.x + shape[i].x, origin.y + shape[i].y};
}

Point shifted(Point p, std::int32_t dx) { return Point{p.x + dx, p.y}; }

}  // namespace

void BoardGeometry::makeShapes(const LayoutInput& in, int s) {
    const std::int32_t u = in.unitStep, W = in.unitWide, H = in.unitHalf;
    const std::int32_t v = s * W - 4;

    // Front face P0..P3, right face P3 P6 P7 P8 P0, top face P0 P8 P11 P1:
    // one path, so one filled polygon draws the solid with its inner edges.
    Point* p = pyramidShape[s];
    p[0] = {6 * u + v, u};
    p[1] = {2 * u, u};
    p[2] = {0, 5 * u};
    p[3] = {8 * u + v, 5 * u};
    p[4] = p[0];
    p[5] = p[3];
    p[6] = {9 * u + v + 2, 4 * u - 2};
    p[7] = {7 * u + u / 2 + v + 3, u};
    p[8] = {7 * u + v + 2, -2};
    p[9] = p[0];
    p[10] = p[8];
    p[11] = {3 * u + 2, -2};
    p[12] = p[1];

    Point* b = blockShape[s];
    b[0] = {2 * W + v, u};
    b[1] = {0, u};
    b[2] = {0, W + u - 1};
    b[3] = {2 * W + v, W + u - 1};
    b[4] = b[0];
    b[5] = b[3];
    b[6] = {9 * u + v + 2, 4 * u - 3};
    b[7] = {9 * u + v + 2, u};
    b[8] = {9 * u + v + 2, -2};
    b[9] = b[0];
    b[10] = b[8];
    b[11] = {2 * u + 2, -2};
    b[12] = b[1];

    for (int i = 0; i < in.gameSize; ++i)
        spotShape[s][i] = {6 * u + v + 2 - (2 * i + 1) * H, u + H};
}

void BoardGeometry::makeCylinderShapes(const LayoutInput& in, int s) {
    const std::int32_t u = in.unitStep, W = in.unitWide, H = in.unitHalf;
    const bool five = in.gameSize == 5;
    // The largest game's cylinders are slimmer so that five piles fit.
    const std::int32_t w = s * W - (five ? 8 : 4);
    const std::int32_t R = 2 * W + w + u;

    Point* c = cylinderShape[s];
    c[0] = {0, five ? 5 * u + 2 : W + u + 1};
    c[1] = {R + 1, five ? 3 * u : 3 * u + 1};
    c[2] = {0, five ? 5 * u - 3 : W + u - 4};
    c[3] = {R + 1, c[2].y};
    c[4] = {0, W + 1};
    c[5] = {0, 2};
    c[6] = {R, W + 1};
    c[7] = {R, 2};
    c[8] = {0, u + 2};
    c[9] = {R, 2 - u};
    c[10] = {u, H};
    c[11] = {-H, W + u + 2};
    c[12] = {R + H + 1, W - u + 2};
    c[13] = {R, W - u + 3};
    c[14] = {0, W - u + 3};

    // Spot centres line up with the pyramid's; the middle ones sag to follow
    // the curve of the body.
    static constexpr std::int32_t kSag[kMaxSizes][5] = {
        {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 1, 0, 0}, {0, 1, 2, 1, 0}};
    for (int i = 0; i < in.gameSize; ++i) {
        cylinderSpotShape[s][i] = {spotShape[s][i].x, u + H + (five ? 1 : 0) + kSag[s][i]};
    }
}

void BoardGeometry::layOutBoard(const LayoutInput& in) {
    layOutCells(in);
    layOutBase(in);
    layOutFrame(in);
}

void BoardGeometry::layOutCells(const LayoutInput& in) {
    const geometry::SizeTable& t = geometry::sizeTable(in.gameSize);
    const int n = in.gameSize;
    const std::int32_t u = in.unitStep, W = in.unitWide, H = in.unitHalf;
    const std::int32_t xc = u + t.cylinderShiftLessU;
    const std::int32_t xs = u + t.cylinderSpotShiftLessU;

    for (int c = 0; c <= n; ++c) {
        for (int s = 0; s < n; ++s) {
            for (int r = 0; r <= 2 * n - 2; ++r) {
                // Smaller sizes move right by half a unit per size step, so
                // every size is centred over its column.
                const Point origin{in.boardLeft + t.cellLeft + t.cellPitch * c + (n - 1 - s) * H,
                                   in.centreY + t.cellTop - r * W};
                placeTemplate(pyramidShape[s], 13, origin, pyramidCell[s][c][r]);
                placeTemplate(blockShape[s], 13, origin, blockCell[s][c][r]);
                placeTemplate(spotShape[s], s + 1, origin, spotCell[s][c][r]);
                placeTemplate(cylinderShape[s], 15, shifted(origin, xc), cylinderCell[s][c][r]);
                placeTemplate(cylinderSpotShape[s], s + 1, shifted(origin, xs),
                              cylinderSpotCell[s][c][r]);

                // The right face, points 4..8 of the solid's path.
                placeTemplate(&pyramidCell[s][c][r][4], 5, Point{0, 0}, pyramidMark[s][c][r]);
                placeTemplate(&blockCell[s][c][r][4], 5, Point{0, 0}, blockMark[s][c][r]);

                // A narrow band along the cylinder's right side.
                const Point c6 = cylinderCell[s][c][r][6];
                const Point c7 = cylinderCell[s][c][r][7];
                Point* m = cylinderMark[s][c][r];
                m[0] = {c7.x - 1, c7.y + 1};
                m[1] = {c6.x - 1, c6.y - 1};
                m[2] = {c6.x - u - 1, c6.y + u / 2 - 1};
                m[3] = {c7.x - u - 1, c7.y + u / 2 + 1};
                m[4] = m[0];
            }
        }
    }
}

void BoardGeometry::layOutBase(const LayoutInput& in) {
    const geometry::SizeTable& t = geometry::sizeTable(in.gameSize);
    const int n = in.gameSize;
    const std::int32_t W = in.unitWide, H = in.unitHalf;

    for (int k = 0; k < n; ++k) {
        for (int s = n - 1; s >= 0; --s) {
            // Size 0 at the top of its pile, each larger size W lower.
            const Point origin{in.boardLeft + t.baseLeft + t.basePitch * k + (n - 1 - s) * H,
                               in.boardTop + geometry::kBaseTop + s * W};
            placeTemplate(pyramidShape[s], 13, origin, pyramidBase[s][k]);
            placeTemplate(blockShape[s], 13, origin, blockBase[s][k]);
            placeTemplate(spotShape[s], s + 1, origin, spotBase[s][k]);
            placeTemplate(cylinderShape[s], 15, shifted(origin, 2 * (n - k) - 1), cylinderBase[s][k]);
            placeTemplate(cylinderSpotShape[s], s + 1, shifted(origin, 2 * (n - k) + 1),
                          cylinderSpotBase[s][k]);
        }
    }
}

}  // namespace quorvel
