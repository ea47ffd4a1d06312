// Cylinders: a cylinder is no single polygon, so it is built from arcs,
// ellipses, its two sides and a flood fill of the body, all on the 15 points
// of its cell or slot. A cylinder on the board also touches up the block it
// stands on, so that the joint looks right whatever their sizes.
#include "game/QuorvelUnit.h"
#include "screen/CanvasKit.h"

namespace quorvel {

using platform::clBlack;
using platform::clSilver;
using platform::PenStyle;

namespace {

void arc(platform::TCanvas& canvas, Point a, Point b, Point from, Point to) {
    canvas.Arc(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y);
}

void ellipse(platform::TCanvas& canvas, Point a, Point b) { canvas.Ellipse(a.x, a.y, b.x, b.y); }

void line(platform::TCanvas& canvas, Point a, Point b) {
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
}

Point offset(Point p, int dx, int dy) { return Point{p.x + dx, p.y + dy}; }

}  // namespace

void TJForm::drawCylinder(int size, int column, int row, bool outlined) {
    const Point* C = geo.cylinderCell[size][column][row];
    const int own = board.cells[column][row].colour;
    const int W = deals.unitWide;
    const platform::TColor edge = outlined ? clSilver : clBlack;

    // The block below, if there is one. While queued move-ups are being
    // shown the data is ahead of the screen, and the cell below may already
    // be empty; it is then treated like the floor.
    const int below = row > 0 ? board.cells[column][row - 1].size : -1;
    if (below >= 0) {
        const Point* D = geo.cylinderCell[below][column][row - 1];
        const int belowColour = board.cells[column][row - 1].colour;
        kit::setPen(Canvas, blockColours[own], 3);
        if (below == size + 1) {
            // One size larger: a rim in the block's own colour.
            arc(Canvas, C[11], offset(C[12], -1, 0), offset(C[13], -1, 0), C[14]);
        } else if (below == size) {
            // The same size: the top of the block below shows as a band.
            Canvas.Pen.color = blockColours[belowColour];
            ellipse(Canvas, D[8], offset(D[9], -1, 0));
            kit::setPen(Canvas, edge, 2);
            line(Canvas, offset(C[4], 0, 2), C[5]);
        } else if (below < size) {
            // Smaller: its top is repainted in its own colour, to show under
            // the larger bottom.
            Canvas.Pen.color = blockColours[belowColour];
            Canvas.Brush.color = blockColours[belowColour];
            ellipse(Canvas, offset(D[0], -3, -W), offset(D[1], 1, -W));
            Canvas.Pen.width = 1;
            Canvas.Rectangle(D[0].x + 2, D[0].y - W, D[1].x - 2, D[1].y - W);
        } else {
            // Two or more sizes larger: a wider rim.
            arc(Canvas, C[11], C[12], offset(C[13], -1, 0), offset(C[14], 1, 0));
        }
        Canvas.Pen.color = edge;
    }

    Canvas.Brush.color = blockColours[own];
    Canvas.Pen.width = below > size ? 1 : 2;
    arc(Canvas, C[0], C[1], C[2], C[3]);
    Canvas.Pen.width = 1;
    ellipse(Canvas, C[8], C[9]);
    Canvas.Ellipse(C[8].x + 1, C[8].y - 1, C[9].x - 1, C[9].y + 1);
    Canvas.Pen.width = 2;
    line(Canvas, C[4], C[5]);
    line(Canvas, C[6], C[7]);
    Canvas.FloodFill(C[10].x, C[10].y, edge);

    if (spotsOn) {
        for (int i = 0; i <= size; ++i)
            kit::drawSpot(Canvas, geo.cylinderSpotCell[size][column][row][i], deals.unitStep);
    }
}

void TJForm::eraseCylinder(int size, int column, int row) {
    // Pen and brush are already the window colour (eraseBlock).
    const Point* C = geo.cylinderCell[size][column][row];
    Canvas.Chord(C[0].x, C[0].y, C[1].x, C[1].y, C[2].x, C[2].y, C[3].x, C[3].y);
    Canvas.Pen.color = windowColour;
    Canvas.Rectangle(C[4].x - 2, C[4].y + 2, C[9].x + 2, C[9].y);
    Canvas.Rectangle(C[10].x, C[10].y, C[3].x - deals.unitStep, C[3].y);
}

void TJForm::drawBaseCylinder(int colour, int size, bool filled) {
    const Point* C = geo.cylinderBase[size][colour];

    // Every slot but the largest stands on a larger one: its rim is drawn in
    // the pile's colour, filled or empty.
    if (size < board.gameSize - 1) {
        kit::setPen(Canvas, blockColours[colour], 3);
        arc(Canvas, C[11], C[12], offset(C[13], -1, 0), offset(C[14], 1, 0));
        Canvas.Pen.color = filled ? clBlack : clSilver;
    }
    Canvas.Pen.width = filled ? 2 : 1;
    arc(Canvas, C[0], C[1], C[2], C[3]);
    line(Canvas, C[4], C[5]);
    line(Canvas, C[6], C[7]);
    Canvas.Pen.width = 1;
    ellipse(Canvas, C[8], C[9]);
    if (filled) {
        Canvas.Ellipse(C[8].x + 1, C[8].y - 1, C[9].x - 1, C[9].y + 1);
        Canvas.FloodFill(C[10].x, C[10].y, clBlack);
    } else {
        // Clear the body to the window colour, then dash the outline.
        Canvas.FloodFill(C[10].x, C[10].y, clSilver);
        Canvas.Pen.style = PenStyle::Dash;
        arc(Canvas, C[0], C[1], C[2], C[3]);
        ellipse(Canvas, C[8], C[9]);
        Canvas.Pen.style = PenStyle::Solid;
    }
    Canvas.Pen.width = 2;

    if (spotsOn && filled) {
        for (int i = 0; i <= size; ++i) {
            Canvas.Brush.color = blockColours[colour];
            kit::drawSpot(Canvas, geo.cylinderSpotBase[size][colour][i], deals.unitStep);
        }
    }
}

}  // namespace quorvel
