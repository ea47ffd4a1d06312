#pragma once
// The pixel offsets of the window layout around the board: where the board,
// the table, the panels, the labels and the marks above the message row sit,
// relative to the window's centre or to the board's edges. Each was fitted to
// the window design; the reason for each value is beside it.
#include <cstdint>

namespace quorvel::geometry {

// --- Board and table, from (centreX, centreY). ------------------------------
// The board is 630 x 390, the size every row of kSizeTables is fitted to;
// the design sets it 4 pixels further left of the centre than right of it.
inline constexpr std::int32_t kBoardLeftOfCentre = 317;
inline constexpr std::int32_t kBoardRightOfCentre = 313;
inline constexpr std::int32_t kBoardHalfHeight = 195;
// The silver table shows a 4-pixel rim round the board at the sides and 5 at
// the top, and reaches 57 below it: the button panel (kPanelGap below the
// board, 51 high) stands on it with 3 pixels to spare.
inline constexpr std::int32_t kTableLeftOfCentre = 321;
inline constexpr std::int32_t kTableAboveCentre = 200;
inline constexpr std::int32_t kTableRightOfCentre = 317;
inline constexpr std::int32_t kTableBelowCentre = 252;

// --- Panels, from the board's edges. ------------------------------------------
// The button panel starts just under the board's red frame.
inline constexpr std::int32_t kPanelGap = 3;
// The options panel stands over the board's lower left corner, clear of the
// frame and of the first column.
inline constexpr std::int32_t kOptionsPanelInset = 20;
inline constexpr std::int32_t kOptionsPanelRise = 120;

// --- The message row and its labels. ------------------------------------------
// The labels sit 2 pixels under the message bar's silver top line, inside
// the board's frame (4 pixels in, 9 narrower than the board).
inline constexpr std::int32_t kMessageGap = 2;
inline constexpr std::int32_t kMessageInset = 4;
inline constexpr std::int32_t kMessageNarrower = 9;
// The wrong-size warning sits one line gap under the welcome text.
inline constexpr std::int32_t kWrongLabelGap = 12;
// The inside of the frame at the message row: 3 pixels in on the left, 4 on
// the right (the frame's pens are 6 and 4 pixels wide, centred on its edge).
inline constexpr std::int32_t kFrameInsideLeft = 3;
inline constexpr std::int32_t kFrameInsideRight = 4;

// --- Key letters and counters. --------------------------------------------------
// A key letter stands this far inside its column's front corner on the floor.
inline constexpr std::int32_t kKeyLetterInset = 4;
// The counters sit in the board's upper right corner, inside the frame: the
// free count 12 below the top and 20 in, the move count 40 under it and 60
// in, the count to go on the move count's line 15 in.
inline constexpr std::int32_t kFreeCountTop = 12;
inline constexpr std::int32_t kFreeCountInset = 20;
inline constexpr std::int32_t kMovesCountGap = 40;
inline constexpr std::int32_t kMovesCountInset = 60;
inline constexpr std::int32_t kToGoCountInset = 15;

// --- Marks above the message row (the sweep offer and the win banner). ----------
// The strip of marks is 10 pixels high, just above the message row.
inline constexpr std::int32_t kMarkStripHeight = 10;
// Sixteen marks 38 pixels apart (19 per half step), the first 10 pixels in
// from the board's left edge (19 - 9).
inline constexpr std::int32_t kMarkHalfPitch = 19;
inline constexpr std::int32_t kMarkShift = -9;
// The strip's two silver lines run from just right of the frame to the last
// mark's x (19 * 31 - 9 = 580) plus 40, past its text.
inline constexpr std::int32_t kMarkLineLeft = 10;
inline constexpr std::int32_t kMarkLineRight = 620;
// Hiding the offer clears two pixels more than the strip, so its outline
// goes too.
inline constexpr std::int32_t kOfferClearHeight = 12;
// The win banner's blinking marks: two rows of marks 20 pixels apart on the
// text line of the message row (4 below its top), one from the board's left
// edge and one from the right of the text. With the welcome text shown (it
// is longer) there are 4 marks in each row and the second row starts at 514;
// otherwise 11, the second from 374, just right of the banner text.
inline constexpr std::int32_t kBlinkPitch = 20;
inline constexpr std::int32_t kBlinkDrop = 4;
inline constexpr std::int32_t kBlinkCountWelcome = 5;
inline constexpr std::int32_t kBlinkCountBanner = 12;
inline constexpr std::int32_t kBlinkOffsetWelcome = 514;
inline constexpr std::int32_t kBlinkOffsetBanner = 374;

}  // namespace quorvel::geometry
