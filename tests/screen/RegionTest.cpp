// Hit regions: which column a press selects, and that no region outlives
// its layout.
#include "support/ScreenFixture.h"

namespace quorvel::test {
namespace {


using Regions = ScreenFixture;

// Counts the column regions that hold the point, so 0 means no column would take a press there and
// 2 or more means an overlap. The bound is inclusive because size n has n + 1 columns.
int columnsAt(const TJForm& w, int x, int y) {
    int owners = 0;
    for (int c = 0; c <= w.board.gameSize; ++c) owners += platform::PtInRegion(w.columnRegion[c], x, y);
    return owners;
}

TEST_F(Regions, NeighbouringColumnsOfFiveShareNoPixel) {
    useSize(5);
    const TJForm& w = f();
    const int y = (w.geo.columnRect[0].top + w.geo.columnRect[0].bottom) / 2;
    // The scan runs three pixels past both outer edges, where no owner is needed, so the check is
    // for at most one.
    for (int x = w.geo.columnRect[0].left - 3; x <= w.geo.columnRect[5].right + 3; ++x)
        EXPECT_LE(columnsAt(w, x, y), 1) << "x " << x;
    // The boundary of columns 0 and 1 belongs to one of them.
    EXPECT_EQ(w.geo.columnRect[0].right, w.geo.columnRect[1].left);
    EXPECT_EQ(columnsAt(w, w.geo.columnRect[0].right, y), 1);
}

TEST_F(Regions, EachColumnOwnsItsArea) {
    useSize(3);
    const TJForm& w = f();
    for (int c = 0; c <= 3; ++c) {
        const Rect& r = w.geo.columnRect[c];
        const int x = (r.left + r.right) / 2;
        // In these rectangles bottom is the smaller y, the upper edge on screen. The upper edge
        // row itself must hit, while the lower end is probed one pixel inside.
        for (int y : {r.bottom, (r.top + r.bottom) / 2, r.top - 1}) {
            EXPECT_TRUE(platform::PtInRegion(w.columnRegion[c], x, y)) << "column " << c << " y " << y;
            EXPECT_EQ(columnsAt(w, x, y), 1);
        }
        // Above the areas lies the message bar; below, the floor's front.
        EXPECT_EQ(columnsAt(w, x, r.bottom - 1), 0);
        EXPECT_EQ(columnsAt(w, x, r.top + 1), 0);
    }
    const Point f0 = w.geo.floorShape[0], f1 = w.geo.floorShape[1];
    EXPECT_TRUE(platform::PtInRegion(w.boardRegion, (f0.x + f1.x) / 2, f0.y - 1));
    // Over the first floor point the board region reaches exactly 160 pixels up: 160 is in, 161 is
    // out.
    EXPECT_TRUE(platform::PtInRegion(w.boardRegion, f0.x, f0.y - 160));
    EXPECT_FALSE(platform::PtInRegion(w.boardRegion, f0.x, f0.y - 161));
    EXPECT_FALSE(platform::PtInRegion(w.boardRegion, (f0.x + f1.x) / 2, f0.y + 1));
}

TEST_F(Regions, NoneLeftAfterASmallerSizeOrTheWindowsEnd) {
    useSize(5);
    // Six column regions and the board's make 7; size 3 has four and the board's, so 5.
    EXPECT_EQ(platform::liveRegionCount(), regionsBefore + 7);
    useSize(3);
    EXPECT_EQ(platform::liveRegionCount(), regionsBefore + 5);
    // Handles past the last column in use must be zeroed as well as released.
    for (int c = 4; c < kMaxColumns; ++c) EXPECT_EQ(f().columnRegion[c], 0) << "column " << c;
    resizeToDesign();
    // An unchanged count shows that laying out again replaces regions and does not add to them.
    EXPECT_EQ(platform::liveRegionCount(), regionsBefore + 5);
    form.reset();
    EXPECT_EQ(platform::liveRegionCount(), regionsBefore);
}

}  // namespace
}  // namespace quorvel::test
