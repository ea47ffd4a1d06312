#pragma once
// What the face of a control shows, for each kind and state: the fills of
// its face and bevels, its caption (where, in which font and colour, engraved
// when disabled), its picture (which, greyed or not, and where beside the
// caption). The front ends that paint faces themselves (the desktop's Qt
// drawing, the browser's) only render these steps, so both show the same
// face.
#include "platform/Types.h"

namespace platform {

class TControl;

constexpr TColor kHighlight = clWhite;    // the lit edge of a bevel
constexpr TColor kShadow = clGray;        // its shaded edge
constexpr TColor kButtonFace = clSilver;  // the face of a push button

// The steps of a face, in the control's own pixels, in painting order. A
// renderer draws each at once; boxes may be empty or turned inside out (a
// face smaller than its bevels), as a painter's rectangles may be.
class FacePainter {
public:
    virtual ~FacePainter() = default;
    virtual void fill(const TRect& box, TColor colour) = 0;
    // One line of text aligned in `area` (centred in its height when asked).
    virtual void text(const TRect& area, Alignment alignment, bool centredVertically, const char* text,
                      const TFont& font, TColor colour) = 0;
    // Whether the picture can be drawn, and the size it takes when fitted
    // into an area of that size (its own size when that fits, else scaled
    // down with its shape kept).
    virtual bool pictureSize(const char* picture, int areaWidth, int areaHeight, bool greyed, TPoint& size) = 0;
    // That picture, fitted so, with its top-left corner at (x, y).
    virtual void picture(const char* picture, int areaWidth, int areaHeight, bool greyed, int x, int y) = 0;
};

// The mouse's state over the control: pressed on it, and over it now.
struct FaceMouse {
    bool pressed = false;
    bool hovered = false;
};

// The face of `control` in an area of its size at (0, 0). Nothing for a form
// or for a label that lies on its form's canvas (the form paints it there).
void describeControlFace(const TControl& control, int width, int height, const FaceMouse& mouse,
                         FacePainter& painter);

// A bevel `width` pixels wide just inside `r`, which shrinks by it: the
// top and left edges in `topLeft`, the bottom and right ones in `bottomRight`.
void describeFrame(FacePainter& painter, TRect& r, TColor topLeft, TColor bottomRight, int width);

}  // namespace platform
