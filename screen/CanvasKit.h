#pragma once
// Small pen and spot helpers shared by the board and cylinder drawing. The
// canvas pen is at rest black, width 2, solid, with a solid brush; every
// drawing operation that changes them holds an AtRest, which puts them back
// so when it returns.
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

// Puts the pen and brush back at rest when it goes out of scope: the pen
// black, width 2, solid; the brush solid. The brush colour is left as the
// drawing leaves it (spots are drawn in the colour their block left).
class AtRest {
public:
    explicit AtRest(platform::TCanvas& canvas) : canvas_(canvas) {}
    ~AtRest() {
        restPen(canvas_);
        canvas_.Brush.style = platform::BrushStyle::Solid;
    }
    AtRest(const AtRest&) = delete;
    AtRest& operator=(const AtRest&) = delete;

private:
    platform::TCanvas& canvas_;
};

// A spot: a ring of radius `radius` filled with the brush, around a dot.
inline void drawSpot(platform::TCanvas& canvas, Point p, int radius) {
    canvas.Ellipse(p.x - radius, p.y - radius, p.x + radius, p.y + radius);
    canvas.Ellipse(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
}

}  // namespace quorvel::kit
