// Hit regions: which pixels a polygon owns, and the fixed pool behind them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Region.h"

namespace quorvel::test {
namespace {

using namespace platform;

// A closed rectangle as the game builds its column regions: five points,
// the last one repeating the first.
HRGN columnRegion(int left, int top, int right, int bottom) {
    const TPoint p[5] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
    return CreatePolygonRgn(p, 5);
}

// Each test must end with no live regions. TearDown deletes the handles gathered in made before it
// checks the count, so a region created without keep must be deleted by the test or pushed to made
// by hand.
class RegionTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (HRGN r : made) DeleteObject(r);
        EXPECT_EQ(liveRegionCount(), 0);
    }
    HRGN keep(HRGN r) {
        // Zero is a failed creation: it is passed back for the caller to check but not queued for
        // deletion.
        if (r) made.push_back(r);
        return r;
    }
    std::vector<HRGN> made;
};

TEST_F(RegionTest, RectangleOwnsItsLeftAndTopEdgesOnly) {
    const HRGN r = keep(columnRegion(10, 20, 30, 40));
    ASSERT_NE(r, 0);
    EXPECT_TRUE(PtInRegion(r, 10, 20));
    // The last owned pixel: right 30 and bottom 40 are excluded, so the region is 20 by 20 pixels.
    EXPECT_TRUE(PtInRegion(r, 29, 39));
    EXPECT_FALSE(PtInRegion(r, 30, 30));
    EXPECT_FALSE(PtInRegion(r, 20, 40));
    EXPECT_FALSE(PtInRegion(r, 9, 30));
    EXPECT_FALSE(PtInRegion(r, 20, 19));
}

TEST_F(RegionTest, NeighboursSharingAnEdgeNeverBothOwnAPixel) {
    struct Case {
        const char* how;
        TPoint a[4];
        TPoint b[4];
    };
    // Each pair shares one edge. The slanted one runs from (40,0) to (10,50) and passes exactly
    // through pixel (25,25), where a tie has to go to one side.
    const Case cases[] = {
        {"upright edge", {{5, 12}, {108, 12}, {108, 176}, {5, 176}}, {{108, 12}, {211, 12}, {211, 176}, {108, 176}}},
        {"slanted edge", {{0, 0}, {40, 0}, {10, 50}, {0, 50}}, {{40, 0}, {60, 0}, {60, 50}, {10, 50}}},
        {"shallow edge", {{0, 0}, {70, 0}, {70, 7}, {0, 20}}, {{0, 20}, {70, 7}, {70, 40}, {0, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const HRGN a = keep(CreatePolygonRgn(c.a, 4));
        const HRGN b = keep(CreatePolygonRgn(c.b, 4));
        int owned = 0;
        for (int y = -2; y < 180; ++y) {
            for (int x = -2; x < 215; ++x) {
                const bool inA = PtInRegion(a, x, y), inB = PtInRegion(b, x, y);
                EXPECT_FALSE(inA && inB) << x << "," << y;
                owned += inA || inB;
            }
        }
        // Two regions that own nothing would pass the overlap check above, so some pixel has to be
        // owned.
        EXPECT_GT(owned, 0);
    }
    // The shared upright boundary at x = 108 belongs to the right-hand one.
    EXPECT_FALSE(PtInRegion(made[0], 108, 100));
    // Indexes 0 and 1 are the upright pair only while that case stays first in the table.
    EXPECT_TRUE(PtInRegion(made[1], 108, 100));
}

TEST_F(RegionTest, AlternateRuleLeavesTheOverlapOfASelfCrossingOutlineOut) {
    // Two overlapping squares as one outline: the overlap is crossed twice.
    const TPoint p[10] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0},
                          {10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    const HRGN r = keep(CreatePolygonRgn(p, 10));
    EXPECT_TRUE(PtInRegion(r, 5, 5));
    EXPECT_TRUE(PtInRegion(r, 25, 25));
    // Going right from (15,15) crosses x = 20 and x = 30, an even count, so it is outside; (5,5)
    // and (25,25) cross one side each.
    EXPECT_FALSE(PtInRegion(r, 15, 15));
}

TEST_F(RegionTest, PoolHandsOutAndTakesBackHandles) {
    const TPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_EQ(CreatePolygonRgn(tri, 2), 0);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3), 0);
    TPoint many[17] = {};
    EXPECT_EQ(CreatePolygonRgn(many, 17), 0);
    EXPECT_EQ(liveRegionCount(), 0);

    HRGN first = 0;
    int created = 0;
    // Fills the pool without knowing its size; the 10000 limit ends the loop if creation never
    // fails.
    for (;;) {
        const HRGN r = keep(CreatePolygonRgn(tri, 3));
        if (r == 0) break;
        if (first == 0) first = r;
        ++created;
        ASSERT_LT(created, 10000);
    }
    EXPECT_GE(created, 16);
    EXPECT_EQ(liveRegionCount(), created);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_FALSE(PtInRegion(first, 1, 1));
    EXPECT_EQ(liveRegionCount(), created - 1);
    // The pool was full before one deletion, so this succeeds only if the freed slot can be used
    // again.
    const HRGN again = CreatePolygonRgn(tri, 3);
    EXPECT_NE(again, 0);
    EXPECT_TRUE(PtInRegion(again, 1, 1));
    made.erase(made.begin());  // `first` is gone; `again` took its place
    made.push_back(again);
    EXPECT_FALSE(DeleteObject(0));
    EXPECT_FALSE(DeleteObject(-5));
    EXPECT_FALSE(PtInRegion(0, 1, 1));
}

}  // namespace
}  // namespace quorvel::test
