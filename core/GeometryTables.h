#pragma once
// The hand-fitted pixel constants of the board, one row per game size. Every
// x is relative to boardLeft. They were tuned so that each size fills the
// same 630 x 390 board, which is why they follow no single formula.
#include <cstdint>

namespace quorvel::geometry {

struct SizeTable {
    // Board cells: origin of column c, row 0, largest size at
    // (cellLeft + cellPitch * c, centreY + cellTop).
    std::int32_t cellLeft, cellPitch, cellTop;
    // Cylinders sit a little right of the pyramid origin; these are added to
    // unitStep to get the shift of the body and of its spots.
    std::int32_t cylinderShiftLessU, cylinderSpotShiftLessU;
    // Base slots: pile k starts at baseLeft + basePitch * k.
    std::int32_t baseLeft, basePitch;
    // Board floor slab and the dividers on it.
    std::int32_t floorLeft, floorRight;
    std::int32_t dividerLeft, dividerPitch;
    // Width of a column's hit area (0: taken from the largest pyramid).
    std::int32_t columnPitch;
    // Base floor slab; baseRect reaches baseRectExtra past its right face.
    std::int32_t baseFloorLeft, baseFloorRight, baseRectExtra;
};

inline constexpr SizeTable kSizeTables[3] = {
    // N = 3
    {37, 150, 148, 0, 3, 110, 121, 8, 609, 158, 150, 150, 98, 448, 2},
    // N = 4
    {19, 121, 152, 0, 3, 20, 121, 6, 611, 127, 121, 121, 8, 483, 2},
    // N = 5
    {6, 103, 156, -1, -1, 8, 101, 4, 617, 99, 103, 0, 6, 508, 0},
};

// Game sizes outside 3..5 never reach the layout; clamp so a bad size reads
// a real row rather than past the table.
constexpr const SizeTable& sizeTable(int gameSize) {
    const int i = gameSize < 3 ? 0 : gameSize > 5 ? 2 : gameSize - 3;
    return kSizeTables[i];
}

// Column hit areas and the message bar span this many pixels above the
// bottom of row 0.
inline constexpr std::int32_t kColumnHeight = 164;
// The base piles start this far below boardTop.
inline constexpr std::int32_t kBaseTop = 36;
// Depth of the floor slabs' front face.
inline constexpr std::int32_t kSlabDepth = 8;
// The base area reaches this far above the base floor.
inline constexpr std::int32_t kBaseHeight = 108;
// The board region reaches this far above the floor's front edge.
inline constexpr std::int32_t kBoardRegionHeight = 160;

}  // namespace quorvel::geometry
