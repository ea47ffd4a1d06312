// Polygon regions from a fixed pool. The point test works on doubled
// coordinates so that a pixel centre (2x + 1, 2y + 1) never lies on the
// height of a vertex; everything stays in exact integers.
#include "platform/Region.h"

#include <cstdint>

namespace platform {

namespace {

constexpr int kPoolSize = 64;
constexpr int kMaxRegionPoints = 16;

struct Region {
    bool live = false;
    int count = 0;
    TPoint points[kMaxRegionPoints];
};

Region pool[kPoolSize];
int liveCount = 0;

Region* regionOf(HRGN h) {
    if (h < 1 || h > kPoolSize) return nullptr;
    Region& r = pool[h - 1];
    return r.live ? &r : nullptr;
}

}  // namespace

HRGN CreatePolygonRgn(const TPoint* points, int count) {
    if (points == nullptr || count < 3 || count > kMaxRegionPoints) return 0;
    for (int i = 0; i < kPoolSize; ++i) {
        Region& r = pool[i];
        if (r.live) continue;
        r.live = true;
        r.count = count;
        for (int k = 0; k < count; ++k) r.points[k] = points[k];
        ++liveCount;
        return i + 1;
    }
    return 0;
}

bool PtInRegion(HRGN region, int x, int y) {
    const Region* r = regionOf(region);
    if (r == nullptr) return false;
    const std::int64_t px = 2 * std::int64_t(x) + 1;
    const std::int64_t py = 2 * std::int64_t(y) + 1;
    bool inside = false;
    for (int i = 0, j = r->count - 1; i < r->count; j = i++) {
        const std::int64_t ax = 2 * std::int64_t(r->points[j].x), ay = 2 * std::int64_t(r->points[j].y);
        const std::int64_t bx = 2 * std::int64_t(r->points[i].x), by = 2 * std::int64_t(r->points[i].y);
        if ((ay > py) == (by > py)) continue;  // the edge does not span this row
        // The edge crosses the row at x = ax + (py - ay)(bx - ax)/(by - ay);
        // count it when that lies strictly right of the pixel centre.
        const std::int64_t lhs = (px - ax) * (by - ay);
        const std::int64_t rhs = (py - ay) * (bx - ax);
        if (by > ay ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    return inside;
}

bool DeleteObject(HRGN region) {
    Region* r = regionOf(region);
    if (r == nullptr) return false;
    r->live = false;
    --liveCount;
    return true;
}

int liveRegionCount() { return liveCount; }

}  // namespace platform
