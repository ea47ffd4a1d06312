#pragma once
// Every polygon of the board, precomputed by the layout pass for the current
// game size and window: shape templates, cells, hint marks, spots, base
// slots, and the frame (floor, dividers, floor strips, column rectangles,
// message bar, base floor). Plain fields, nothing allocated, nothing computed
// while drawing.
#include <cstdint>

#include "core/Board.h"

namespace quorvel {

struct Point {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const Point&, const Point&) = default;
};

// left, top, right, bottom (a bottom above its top is allowed).
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Polygons are drawn by the index of their last point. A pyramid's or a
// block's 13 points run round its front face (0 to 3), its right face (to 8)
// and its top face (to 12).
inline constexpr int kWholeBlock = 12;
// Front and right faces: a filled base slot leaves the slot above it seen.
inline constexpr int kBlockWithoutTop = 8;
// A dealt block under a larger one: its right face stops short of the back
// corner, which the larger block's bottom covers.
inline constexpr int kBlockUnderLarger = 7;
// A cylinder's hint mark: the four points of its right side.
inline constexpr int kCylinderMark = 3;
// Every point of a floor slab (board and base alike), of a lane divider.
inline constexpr int kWholeFloor = 11;
inline constexpr int kWholeDivider = 2;

// What the layout pass needs to know about the window and the size.
struct LayoutInput {
    std::int32_t gameSize;
    std::int32_t unitWide, unitStep, unitHalf;
    std::int32_t boardLeft, boardTop, centreY;
    std::int32_t messageLabelHeight;  // height of hintontopLabel
};

struct BoardGeometry {
    // Templates (relative to a cell's or slot's origin).
    Point pyramidShape[kMaxSizes][13];
    Point blockShape[kMaxSizes][13];
    Point spotShape[kMaxSizes][5];
    Point cylinderShape[kMaxSizes][15];
    Point cylinderSpotShape[kMaxSizes][5];

    // Board cells [size][column][row].
    Point pyramidCell[kMaxSizes][kMaxColumns][kMaxRows][13];
    Point blockCell[kMaxSizes][kMaxColumns][kMaxRows][13];
    Point cylinderCell[kMaxSizes][kMaxColumns][kMaxRows][15];
    Point spotCell[kMaxSizes][kMaxColumns][kMaxRows][5];
    Point cylinderSpotCell[kMaxSizes][kMaxColumns][kMaxRows][5];
    Point pyramidMark[kMaxSizes][kMaxColumns][kMaxRows][5];
    Point blockMark[kMaxSizes][kMaxColumns][kMaxRows][5];
    Point cylinderMark[kMaxSizes][kMaxColumns][kMaxRows][5];

    // Base slots [size][colour].
    Point pyramidBase[kMaxSizes][kMaxColours][13];
    Point blockBase[kMaxSizes][kMaxColours][13];
    Point cylinderBase[kMaxSizes][kMaxColours][15];
    Point spotBase[kMaxSizes][kMaxColours][5];
    Point cylinderSpotBase[kMaxSizes][kMaxColours][5];

    // Frame.
    Point floorShape[12];
    Point laneDivider[5][3];
    Point laneTop[kMaxColumns][4];
    Rect columnRect[kMaxColumns];
    Rect messageRect;
    Point baseFloorShape[12];
    Rect baseRect;

    void makeShapes(const LayoutInput& in, int size);
    void makeCylinderShapes(const LayoutInput& in, int size);
    // Cells, marks, spots, base slots, then the frame (regions are the
    // window's: it builds them from columnRect and floorShape afterwards).
    void layOutBoard(const LayoutInput& in);

    // The steps of layOutBoard, in its order.
    void layOutCells(const LayoutInput& in);
    void layOutBase(const LayoutInput& in);
    void layOutFrame(const LayoutInput& in);
};

}  // namespace quorvel
