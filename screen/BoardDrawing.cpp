// Drawing the board on the window's canvas: the background, the frame, the
// base, every block with its spots and hint marks, and the small pieces the
// rules redraw as play goes on. The frame and the empty base slots, which
// every GO draws again as they were, are drawn once per layout into
// pictures and copied in after that.
#include "core/LayoutOffsets.h"
#include "game/QuorvelUnit.h"
#include "screen/CanvasKit.h"

namespace quorvel {

using platform::BrushStyle;
using platform::clBlack;
using platform::clMaroon;
using platform::clNavy;
using platform::clRed;
using platform::clSilver;
using platform::PenStyle;

// Indexed by a block's colour, which is also the number of its pile in the base, so a cell's
// colour must be checked as real (size not negative) before it is used here.
const platform::TColor blockColours[kMaxColours] = {platform::clRed, platform::clLime,
                                                     platform::clYellow, platform::clFuchsia,
                                                     platform::clBlue};

// The order is from back to front: the background fills the whole canvas and would wipe out
// anything drawn earlier, then the board goes on top, and the counter labels are shown last.
void TJForm::FormPaint() {
    // A paint before the first layout has no polygons to draw with.
    if (!laidOut) return;
    paintBackground();
    redrawBoard();
    movesnumLabel.show();
    freenumLabel.show();
    togoLabel.show();
}

// FormPaint's changes beside its pixels: the counters shown, the key letters
// written again, the frame's picture taken anew for a new layout, and on a
// board with no block the win banner with its blinking. When none of them
// would change anything, a label's change may be painted without it; what
// it draws is the board as the rules have drawn it, at once, all along, and
// every drawing sets the pen and brush colours it draws with.
bool TJForm::labelsMayRepaintAlone() const {
    if (!laidOut || closing || keptFrame_.key != frameKey()) return false;
    for (const TLabel* l : {&movesnumLabel, &freenumLabel, &togoLabel})
        if (!l->visible()) return false;
    const TLabel* keys[] = {&ZLabel, &XLabel, &CLabel, &VLabel, &BLabel, &NLabel};
    const char letters[] = "ZXCVBN";
    for (int i = 0; i < 6; ++i)
        if (keys[i]->caption()[0] != letters[i] || keys[i]->caption()[1] != '\0') return false;
    const int n = board.gameSize;
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < n; ++k)
            if (board.blockWhere[s][k].column >= 0) return true;
    return false;
}

void TJForm::paintBackground() {
    kit::AtRest rest(Canvas);
    Canvas.Brush.color = clNavy;
    Canvas.Brush.style = BrushStyle::Vertical;
    Canvas.Rectangle(-1, -1, width(), height());
    Canvas.Brush.style = BrushStyle::Solid;
    Canvas.Brush.color = clSilver;
    Canvas.Rectangle(tableRect.left, tableRect.top, tableRect.right, tableRect.bottom);
    // AtRest resets the brush style but not its colour, so the window colour is put back by hand
    // for later drawing.
    Canvas.Brush.color = windowColour;
}

// Rebuilds the board from the current data alone, so it suits a position at any stage of play.
// Frame and empty slots come first because their fills would cover blocks already drawn.
void TJForm::redrawBoard() {
    drawBoardFrame();
    drawBaseOutlines();
    const int n = board.gameSize;
    for (int c = 0; c <= n; ++c) {
        // For a game size of 5 this visits columns 0 to 5 and rows 0 to 8. Rows run upwards
        // because a block overlaps the one it stands on, and a cylinder also touches up the top of
        // the block below, which must be there already.
        for (int r = 0; r <= 2 * n - 2; ++r) {
            const Cell& cell = board.cells[c][r];
            if (cell.size < 0) continue;
            drawBlock(c, r, kWholeBlock, false);
            if (cell.nextUp && hintsOn) drawHintMark(c, r, kWholeMark);
        }
    }
    bool blockOnBoard = false;
    // Larger sizes go first. Drawing a base block of size 3 also redraws the empty slot of size 2
    // above it; if the block of size 2 is home too, the next round paints it over that slot. In
    // ascending order the empty slots would wipe out finished blocks.
    for (int s = n - 1; s >= 0; --s) {
        for (int k = n - 1; k >= 0; --k) {
            // A negative column means the block lies in the base. When none of the blocks has a
            // column left, the game is won, and since this is worked out afresh, a repaint brings
            // the banner back.
            if (board.blockWhere[s][k].column < 0) {
                drawBaseBlock(k, s);
            } else {
                blockOnBoard = true;
            }
        }
    }
    if (!blockOnBoard) showWinBanner();
}

namespace {

// The frame's pens reach this far outside the board's box.
constexpr int kFramePenReach = 8;

platform::TRect asBox(const Rect& r, int grow) {
    return platform::TRect{r.left - grow, r.top - grow, r.right - r.left + 2 * grow, r.bottom - r.top + 2 * grow};
}

}  // namespace

// Everything the frame's drawing reads beside the layout's geometry.
std::array<int, 20> TJForm::frameKey() const {
    std::array<int, 20> key{layoutPasses_, board.gameSize, boardRect.left, boardRect.top, boardRect.right,
                            boardRect.bottom};
    int i = 6;
    for (const TLabel* l : {&movesnumLabel, &freenumLabel, &togoLabel}) {
        key[std::size_t(i++)] = l->left();
        key[std::size_t(i++)] = l->top();
        key[std::size_t(i++)] = l->width();
        key[std::size_t(i++)] = l->height();
    }
    return key;
}

void TJForm::drawBoardFrame() {
    const std::array<int, 20> key = frameKey();
    if (keptFrame_.key != key) {
        // The first frame of a layout (the start screen's, or a window
        // resized) is drawn straight in: taking its picture costs more than
        // drawing it, which only the GOs after it win back, so the first
        // GO takes it and the start pays nothing for it.
        keptFrame_.picture.clear();
        drawFrameShapes();
        keptFrame_.key = key;
    } else if (!Canvas.DrawPicture(keptFrame_.picture)) {
        const bool taking = Canvas.BeginPicture(asBox(boardRect, kFramePenReach));
        drawFrameShapes();
        if (!taking || !Canvas.EndPicture(keptFrame_.picture)) keptFrame_.picture.clear();
    }
    // Drawn whole, the frame is what the empty slots may be drawn over.
    frameDoneAt_ = Canvas.clipped() ? ~std::uint64_t(0) : Canvas.operationsDone();

    ZLabel.setCaption("Z");
    XLabel.setCaption("X");
    CLabel.setCaption("C");
    VLabel.setCaption("V");
    BLabel.setCaption("B");
    NLabel.setCaption("N");
}

void TJForm::drawFrameShapes() {
    kit::AtRest rest(Canvas);
    const Rect& b = boardRect;
    Canvas.Brush.style = BrushStyle::Solid;
    Canvas.Brush.color = windowColour;
    kit::setPen(Canvas, clRed, 6);
    Canvas.RoundRect(b.left, b.top, b.right, b.bottom);
    kit::setPen(Canvas, clMaroon, 4);
    Canvas.Brush.color = clSilver;
    Canvas.Brush.style = BrushStyle::DiagCross;
    Canvas.RoundRect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
    Canvas.Brush.style = BrushStyle::Solid;
    Canvas.Brush.color = windowColour;

    // Counter rings: a wide maroon one under a thin red one.
    for (int width : {4, 1}) {
        Canvas.Pen.color = width == 4 ? clMaroon : clRed;
        Canvas.Pen.width = width;
        const TLabel& m = movesnumLabel;
        Canvas.Ellipse(m.left() - 2, m.top() - 4, m.left() + m.width() + 2,
                       m.top() + m.height() + 4);
        const TLabel& f = freenumLabel;
        Canvas.Ellipse(f.left(), f.top() - 4, f.left() + f.width() + 10, f.top() + f.height() + 4);
        const TLabel& t = togoLabel;
        Canvas.Rectangle(t.left() - 5, t.top() - 4, t.left() + t.width() + 5,
                         t.top() + t.height() + 4);
    }

    // The column and base areas become plain window colour.
    Canvas.Pen.style = PenStyle::Clear;
    for (int c = 0; c <= board.gameSize; ++c) {
        const Rect& r = geo.columnRect[c];
        Canvas.Rectangle(r.left, r.top, r.right, r.bottom);
    }
    Canvas.Rectangle(geo.baseRect.left, geo.baseRect.top, geo.baseRect.right, geo.baseRect.bottom);

    Canvas.Pen.style = PenStyle::Solid;
    Canvas.Brush.color = clMaroon;
    Canvas.Polygon(geo.floorShape, kWholeFloor);
    Canvas.Polygon(geo.baseFloorShape, kWholeFloor);
    for (int t = 0; t < board.gameSize; ++t) Canvas.Polyline(geo.laneDivider[t], kWholeDivider);

    Canvas.Pen.color = clSilver;
    Canvas.Brush.color = windowColour;
    Canvas.Rectangle(b.left + geometry::kFrameInsideLeft, geo.messageRect.top + 1, b.right - geometry::kFrameInsideRight,
                     geo.messageRect.bottom);
}

// The empty slots read the canvas (a cylinder's slot is cleared by a flood
// fill from a point inside its outline), so their picture is taken and used
// only right after the frame, on the pixels the frame has just written, and
// only when every pixel they read is one the frame writes: the pixels next
// to what they write, and the points their fills start from. Not under a
// clip either: a clipped flood fill finds its way only through the clip.
void TJForm::drawBaseOutlines() {
    std::array<int, 20> key = frameKey();
    key.back() = shape;
    const bool onFreshFrame =
        Canvas.operationsDone() == frameDoneAt_ && keptFrame_.picture.made() && !Canvas.clipped();
    if (onFreshFrame && keptBaseSlots_.key == key && Canvas.DrawPicture(keptBaseSlots_.picture)) return;
    const bool taking = onFreshFrame && Canvas.BeginPicture(asBox(boardRect, 0));
    drawBaseSlots();
    if (!taking) return;  // a paint of damage: the picture stays for the next GO
    keptBaseSlots_.key = key;
    if (!Canvas.EndPicture(keptBaseSlots_.picture) || !keptFrame_.picture.covers(keptBaseSlots_.picture) ||
        !fillsStartIn(keptBaseSlots_.picture.box()))
        keptBaseSlots_.picture.clear();
}

std::size_t TJForm::keptPictureBytes() const {
    return keptFrame_.picture.bytes() + keptBaseSlots_.picture.bytes();
}

// Whether the flood fills of the empty slots start inside r.
bool TJForm::fillsStartIn(const platform::TRect& r) const {
    for (int s = 0; s < board.gameSize; ++s) {
        for (int k = 0; k < board.gameSize; ++k) {
            const Point p = geo.cylinderBase[s][k][10];
            if (p.x < r.left || p.y < r.top || p.x >= r.left + r.width || p.y >= r.top + r.height) return false;
        }
    }
    return true;
}

void TJForm::drawBaseSlots() {
    kit::AtRest rest(Canvas);
    Canvas.Brush.color = windowColour;
    kit::setPen(Canvas, clSilver, 1);
    const int n = board.gameSize;
    for (int k = 0; k < n; ++k) {
        for (int s = n - 1; s >= 0; --s) {
            switch (shape) {
                case kPyramids:
                    Canvas.Pen.style = PenStyle::Dot;
                    Canvas.Polygon(geo.pyramidBase[s][k], kWholeBlock);
                    break;
                case kBlocks:
                    Canvas.Pen.style = PenStyle::Dot;
                    Canvas.Polygon(geo.blockBase[s][k], kWholeBlock);
                    break;
                default:
                    drawBaseCylinder(k, s, false);
                    break;
            }
        }
    }
}

// Fits only the position just after the deal, as it assumes which cells are filled. With a game
// size of 5 it draws 6 columns of 4 blocks and one extra, 25 in all, which is one for each of the
// 5 x 5 base slots.
void TJForm::drawDealtBoard() {
    drawBaseOutlines();
    const int n = board.gameSize;
    for (int c = 0; c <= n; ++c) {
        for (int r = 0; r <= n - 2; ++r) {
            // The lowest blocks under a larger one are drawn without their
            // top face, which the block above would hide only in part.
            const bool underLarger = r < 2 && board.cells[c][r].size < board.cells[c][r + 1].size;
            const int last = underLarger ? kBlockUnderLarger : kWholeBlock;
            drawBlock(c, r, last, false);
            if (board.cells[c][r].nextUp && hintsOn) drawHintMark(c, r, underLarger ? kCoveredMark : kWholeMark);
        }
    }
    // Column 0 is dealt one block more.
    drawBlock(0, n - 1, kWholeBlock, false);
    if (board.cells[0][n - 1].nextUp && hintsOn) drawHintMark(0, n - 1, kWholeMark);
}

// `last` selects how much of the polygon is drawn and has no effect on cylinders. The pen is
// expected at rest on entry, which gives the black outline unless `outlined` asks for silver. The
// brush keeps the block's colour afterwards.
void TJForm::drawBlock(int column, int row, int last, bool outlined) {
    const Cell& cell = board.cells[column][row];
    if (cell.size < 0) return;  // an empty cell has nothing to draw
    kit::AtRest rest(Canvas);
    if (outlined) Canvas.Pen.color = clSilver;
    Canvas.Brush.color = blockColours[cell.colour];
    switch (shape) {
        case kPyramids: Canvas.Polygon(geo.pyramidCell[cell.size][column][row], last); break;
        case kBlocks: Canvas.Polygon(geo.blockCell[cell.size][column][row], last); break;
        default: drawCylinder(cell.size, column, row, outlined); break;
    }
    // drawCylinder draws its own spots, so cylinders are left out here.
    if (spotsOn && shape != kCylinders) drawSpots(column, row, cell.size);
}

void TJForm::eraseBlock(int column, int row) {
    // The largest size covers whatever stood in the cell.
    const int largest = board.gameSize - 1;
    kit::AtRest rest(Canvas);
    Canvas.Brush.color = windowColour;
    // The outline is drawn in the window colour as well, or a black edge would remain. In row 0
    // this also damages the floor, which drawEmptyColumn repairs.
    Canvas.Pen.color = windowColour;
    switch (shape) {
        case kPyramids: Canvas.Polygon(geo.pyramidCell[largest][column][row], kWholeBlock); break;
        case kBlocks: Canvas.Polygon(geo.blockCell[largest][column][row], kWholeBlock); break;
        default: eraseCylinder(largest, column, row); break;
    }
}

// A block has one spot more than its size number: size 0 gets one, size 4 gets five.
void TJForm::drawSpots(int column, int row, int size) {
    // The brush is the block's colour, left by the caller.
    for (int i = 0; i <= size; ++i)
        kit::drawSpot(Canvas, geo.spotCell[size][column][row][i], deals.unitStep);
}

void TJForm::drawBaseSpots(int colour, int size) {
    for (int i = 0; i <= size; ++i) {
        // Set here because drawBaseBlock may have left the brush in the window colour after
        // drawing the empty slot above.
        Canvas.Brush.color = blockColours[colour];
        kit::drawSpot(Canvas, geo.spotBase[size][colour][i], deals.unitStep);
    }
}

// For pyramids and blocks the caller decides whether a mark is due; the cylinder case checks
// nextUp and hintsOn itself.
void TJForm::drawHintMark(int column, int row, int last) {
    const Cell& cell = board.cells[column][row];
    if (cell.size < 0) return;  // an empty cell has nothing to mark
    kit::AtRest rest(Canvas);
    Canvas.Pen.width = 1;
    Canvas.Brush.color = clSilver;
    switch (shape) {
        case kPyramids:
        case kBlocks: {
            // The block's right face in silver, crossed from its top front
            // corner to its bottom back corner.
            const Point* m = shape == kPyramids ? geo.pyramidMark[cell.size][column][row]
                                                : geo.blockMark[cell.size][column][row];
            Canvas.Polygon(m, last);
            Canvas.Pen.width = 2;
            drawLine(m[0].x, m[0].y, m[2].x, m[2].y);
            break;
        }
        default:
            if (cell.nextUp && hintsOn) {
                const Point* m = geo.cylinderMark[cell.size][column][row];
                Canvas.Polygon(m, kCylinderMark);
                kit::setPen(Canvas, clBlack, 2);
                drawLine(m[1].x, m[1].y, m[3].x, m[3].y);
            }
            break;
    }
}

void TJForm::drawAllHintMarks() {
    for (int c = 0; c <= board.gameSize; ++c) {
        // A column whose top is below 0 is skipped. The number of points comes from the board,
        // since a block above may hide part of the mark.
        for (int r = board.columnTop[c]; r >= 0; --r) {
            const Cell& cell = board.cells[c][r];
            if (cell.size >= 0 && cell.nextUp) drawHintMark(c, r, board.hintMarkPoints(c, r, shape));
        }
    }
}

void TJForm::drawEmptyColumn(int column) {
    // Erasing row 0 paints over the floor's top face; put the strip back.
    const Point* strip = geo.laneTop[column];
    kit::AtRest rest(Canvas);
    kit::setPen(Canvas, clRed, 1);
    Canvas.Brush.color = clMaroon;
    drawLine(strip[0].x, strip[0].y, strip[1].x, strip[1].y);
    drawLine(strip[1].x, strip[1].y, strip[2].x, strip[2].y);
    // The fill starts at the strip's fourth point and spreads until it meets red, so the two lines
    // above must be drawn first and in this same red. They close the strip together with the
    // floor's red outline.
    Canvas.FloodFill(strip[3].x, strip[3].y, clRed);
    Canvas.Brush.color = windowColour;
}

void TJForm::showSweepOffer() {
    sweepLabel.show();
    drawMarkStrip("   s^s  ");
}

// The 10-pixel strip just above the message row, in the window colour and
// outlined in silver: sixteen marks between two silver lines.
void TJForm::drawMarkStrip(const char* mark) {
    kit::AtRest rest(Canvas);
    Canvas.Brush.style = BrushStyle::Solid;
    Canvas.Brush.color = windowColour;
    kit::setPen(Canvas, clSilver, 1);
    const int L = boardLeft();
    const int y = hintontopLabel.top();
    using namespace geometry;
    const int top = y - kMarkStripHeight;
    Canvas.Rectangle(L + kFrameInsideLeft, y, boardRight() - kFrameInsideRight, top);
    // i takes the odd values 1 to 31, giving sixteen marks spaced two half pitches apart.
    for (int i = 1; i <= 31; i += 2) Canvas.TextOut(L + kMarkShift + kMarkHalfPitch * i, top, mark);
    drawLine(L + kMarkLineLeft, y - 1, L + kMarkLineRight, y - 1);
    drawLine(L + kMarkLineLeft, top, L + kMarkLineRight, top);
}

void TJForm::hideSweepOffer() {
    sweepLabel.hide();
    kit::AtRest rest(Canvas);
    Canvas.Brush.color = windowColour;
    Canvas.Pen.style = PenStyle::Clear;
    const int y = welcomeLabel.top();
    const int left = boardLeft() + geometry::kFrameInsideLeft, right = boardRight() - geometry::kFrameInsideRight;
    const int top = y - geometry::kOfferClearHeight;
    // The solid fill removes the marks first; the hatching then goes over a plain ground. The pen
    // stays clear for both, so no outline is left around the strip.
    Canvas.Rectangle(left, y, right, top);
    // Hatched again, like the rest of the board's inside.
    Canvas.Brush.color = clSilver;
    Canvas.Brush.style = BrushStyle::DiagCross;
    Canvas.Rectangle(left, y, right, top);
    Canvas.Brush.color = windowColour;
}

// Draws a block lying in the base and then restores the empty slots its fill may have covered.
// Callers drawing several must go from large to small. The inner scope ends before the spots, so
// they are drawn with the pen at rest.
void TJForm::drawBaseBlock(int colour, int size) {
    {
        kit::AtRest rest(Canvas);
        Canvas.Brush.color = blockColours[colour];
        switch (shape) {
            case kBlocks:
                Canvas.Polygon(geo.blockBase[size][colour], kWholeBlock);
                if (size > 0) {
                    // The empty slot above, its outline without the top face.
                    kit::AtRest restAgain(Canvas);
                    Canvas.Brush.color = windowColour;
                    kit::setPen(Canvas, clSilver, 1, PenStyle::Dot);
                    Canvas.Polygon(geo.blockBase[size - 1][colour], kBlockWithoutTop);
                }
                break;
            case kPyramids:
                // Without its top face, so the slot above stays visible.
                Canvas.Polygon(geo.pyramidBase[size][colour], size > 0 ? kBlockWithoutTop : kWholeBlock);
                break;
            default:
                drawBaseCylinder(colour, size, true);
                if (size > 0) {
                    kit::AtRest restAgain(Canvas);
                    Canvas.Brush.color = windowColour;
                    kit::setPen(Canvas, clSilver, 1);
                    // Unlike the block case, the smaller slots are all redrawn: for size 3 these
                    // are 2, 1 and 0, each standing on the one before. The silver pen set above is
                    // the border their flood fills look for.
                    for (int s = size - 1; s >= 0; --s) drawBaseCylinder(colour, s, false);
                }
                break;
        }
    }
    if (spotsOn && shape != kCylinders) drawBaseSpots(colour, size);
}

void TJForm::drawQueuedMove(const QueuedMoveUp& q) {
    if (q.row < 0) {
        drawEmptyColumn(q.column);
        return;
    }
    Canvas.Brush.color = blockColours[q.colour];
    switch (shape) {
        case kPyramids: Canvas.Polygon(geo.pyramidCell[q.size][q.column][q.row], kWholeBlock); break;
        case kBlocks: Canvas.Polygon(geo.blockCell[q.size][q.column][q.row], kWholeBlock); break;
        default: drawCylinder(q.size, q.column, q.row, false); break;
    }
    if (spotsOn && shape != kCylinders) drawSpots(q.column, q.row, q.size);
}

void TJForm::drawLine(int x1, int y1, int x2, int y2) {
    Canvas.MoveTo(x1, y1);
    Canvas.LineTo(x2, y2);
}

}  // namespace quorvel
