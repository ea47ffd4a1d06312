#pragma once
// Polygon regions with a point test, from a fixed pool (nothing allocated).
// The fill rule is alternate; a pixel (x, y) is inside when its centre
// (x + 0.5, y + 0.5) is, so a rectangle's left and top edges belong to it and
// its right and bottom edges do not: two regions sharing an edge never both
// own a pixel.
#include "platform/Types.h"

namespace platform {

using HRGN = int;  // 0: no region

HRGN CreatePolygonRgn(const TPoint* points, int count);
template <class P>
HRGN CreatePolygonRgnFrom(const P* points, int count) {
    TPoint buf[16];
    for (int i = 0; i < count && i < 16; ++i) buf[i] = TPoint{points[i].x, points[i].y};
    return CreatePolygonRgn(buf, count < 16 ? count : 16);
}
bool PtInRegion(HRGN region, int x, int y);
bool DeleteObject(HRGN region);
int liveRegionCount();

}  // namespace platform
