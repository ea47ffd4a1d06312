// The hit regions: one per column for the mouse press, one over the board
// for the game's cursor.
#include "game/QuorvelUnit.h"
#include "core/GeometryTables.h"

namespace quorvel {

void TJForm::buildRegions() {
    freeRegions();
    for (int c = 0; c <= board.gameSize; ++c) {
        const Rect& r = geo.columnRect[c];
        const Point area[5] = {
            {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
        columnRegion[c] = platform::CreatePolygonRgnFrom(area, 5);
    }
    const Point f0 = geo.floorShape[0], f1 = geo.floorShape[1];
    const int top = f0.y - geometry::kBoardRegionHeight;
    const Point board[5] = {f0, f1, {f1.x, top}, {f0.x, top}, f0};
    boardRegion = platform::CreatePolygonRgnFrom(board, 5);
}

void TJForm::freeRegions() {
    // Every handle, not just those of the current size: the previous layout
    // may have had more columns.
    for (platform::HRGN& region : columnRegion) {
        if (region != 0) platform::DeleteObject(region);
        region = 0;
    }
    if (boardRegion != 0) platform::DeleteObject(boardRegion);
    boardRegion = 0;
}

}  // namespace quorvel
