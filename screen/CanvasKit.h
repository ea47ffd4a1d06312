#pragma once
// Small pen and spot helpers shared by the board and cylinder drawing. The
// canvas pen is at rest black, width 2, solid; every drawing operation puts
// it back so before it returns.
#include "platform/Canvas.h"
#include "core/BoardGeometry.h"

namespace quorvel::kit {

inline void setPen(platform::TCanvas& canvas, platform::TColor colour, int width,
                   platform::PenStyle style = platform::PenStyle::Solid) {
    canvas.Pen.color = colour;
    canvas.Pen.width = width;
    canvas.Pen.style = style;
}

inline void restPen(platform::TCanvas& canvas) { setPen(canvas, platform::clBlack, 2); }

// A spot: a ring of radius `radius` filled with the brush, around a dot.
inline void drawSpot(platform::TCanvas& canvas, Point p, int radius) {
    canvas.Ellipse(p.x - radius, p.y - radius, p.x + radius, p.y + radius);
    canvas.Ellipse(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
}

}  // namespace quorvel::kit
