// The board's frame: floor slab, dividers, floor strips, column areas,
// message bar and the base floor.
#include "core/BoardGeometry.h"
#include "core/GeometryTables.h"

namespace quorvel {

namespace {

// The 12-point path of a slab: top face 0-1-2-3, front face 0-5-6-1 and
// right face 1-2-9-6, from its front top edge (left..right at y) receding
// by `half` to the right and upward.
void makeSlab(std::int32_t left, std::int32_t right, std::int32_t y, std::int32_t half,
              Point* out) {
    const std::int32_t d = geometry::kSlabDepth;
    out[0] = {left, y};
    out[1] = {right, y};
    out[2] = {right + half, y - half};
    out[3] = {left + half, y - half};
    out[4] = out[0];
    out[5] = {left, y + d};
    out[6] = {right, y + d};
    out[7] = out[1];
    out[8] = out[2];
    out[9] = {right + half, y - half + d};
    out[10] = out[6];
    out[11] = out[1];
}

}  // namespace

void BoardGeometry::layOutFrame(const LayoutInput& in) {
    const geometry::SizeTable& t = geometry::sizeTable(in.gameSize);
    const int n = in.gameSize;
    const std::int32_t u = in.unitStep, W = in.unitWide, H = in.unitHalf;
    const std::int32_t x0 = in.boardLeft;

    const std::int32_t yb = in.centreY + t.cellTop + 5 * u;  // bottom of row 0's blocks
    const std::int32_t yf = yb + 2;                          // front top edge of the floor

    makeSlab(x0 + t.floorLeft, x0 + t.floorRight, yf, H, floorShape);

    for (int d = 0; d < n; ++d) {
        const std::int32_t xd = x0 + t.dividerLeft + t.dividerPitch * d;
        laneDivider[d][0] = {xd, yf + geometry::kSlabDepth};
        laneDivider[d][1] = {xd, yf};
        laneDivider[d][2] = {xd + H, yf - H};
    }

    // Floor strips: two outlined edges (the third is the red divider or the
    // floor's front edge) and a fill point inside the strip's top face.
    auto fillLeftOf = [&](int d) {
        return Point{laneDivider[d][2].x - 3 * W, laneDivider[d][2].y + 4};
    };
    laneTop[0][0] = floorShape[0];
    laneTop[0][1] = floorShape[3];
    laneTop[0][2] = laneDivider[0][2];
    laneTop[0][3] = fillLeftOf(0);
    for (int c = 1; c < n; ++c) {
        laneTop[c][0] = laneDivider[c][1];
        laneTop[c][1] = laneDivider[c][2];
        laneTop[c][2] = laneDivider[c - 1][2];
        laneTop[c][3] = fillLeftOf(c);
    }
    laneTop[n][0] = laneDivider[n - 1][1];
    laneTop[n][1] = laneDivider[n - 1][2];
    laneTop[n][2] = floorShape[2];
    laneTop[n][3] = Point{laneDivider[n - 1][2].x + 3 * W, laneDivider[n - 1][2].y + 4};

    // Column areas: from the floor's front edge up to the message bar.
    const std::int32_t areaTop = yb - geometry::kColumnHeight;
    if (t.columnPitch > 0) {
        const std::int32_t p = t.columnPitch;
        for (int c = 0; c < n; ++c) {
            columnRect[c] = Rect{laneDivider[c][2].x - p, yb, laneDivider[c][2].x - 1, areaTop};
        }
        columnRect[0].left = laneDivider[0][0].x - p + 2;
        const std::int32_t left = columnRect[n - 1].right + 1;
        columnRect[n] = Rect{left, yb, left + p, areaTop};
    } else {
        // The dividers of the largest game are too close to frame the
        // columns; its areas hug the largest pyramid and touch each other.
        for (int c = 0; c <= n; ++c) {
            const Point* p = pyramidCell[n - 1][c][0];
            columnRect[c] = Rect{p[2].x - 1, yb, p[6].x + 4, areaTop};
        }
    }

    messageRect = Rect{columnRect[0].left, areaTop, columnRect[n].right,
                       areaTop - in.messageLabelHeight - 2};

    const std::int32_t yk = in.boardTop + geometry::kBaseTop + (n - 1) * W + 5 * u + 2;
    makeSlab(x0 + t.baseFloorLeft, x0 + t.baseFloorRight, yk, H, baseFloorShape);
    baseRect = Rect{x0 + t.baseFloorLeft, yk, x0 + t.baseFloorRight + H + t.baseRectExtra,
                    yk - geometry::kBaseHeight};
}

}  // namespace quorvel
