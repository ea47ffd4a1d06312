#pragma once
// The drawing surface of a form: a persistent picture the size of the client
// area, in plain pixels the canvas owns. Every operation changes the picture
// at once and tells the owning window where (it shows that part); nothing is
// anti-aliased, so colours are exact and flood fills stop where they must.
// Text is written into the pixels by the front end (platform/FrontEnd.h).
#include <cstdint>
#include <memory>

#include "platform/FrontEnd.h"
#include "platform/Types.h"

namespace platform {

struct TPen {
    TColor color = clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

struct TBrush {
    TColor color = clWhite;
    BrushStyle style = BrushStyle::Solid;
};

class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Coordinates are client pixels; with right/bottom exclusive as the
    // classic GDI calls have them.
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int cornerW = 12, int cornerH = 12);
    void Ellipse(int x1, int y1, int x2, int y2);
    // Draws points[0..lastIndex] closed back to the first, filled with the
    // brush (alternate rule) and outlined with the pen.
    template <class P>
    void Polygon(const P* points, int lastIndex) {
        TPoint buf[kMaxPoints];
        polygonPoints(copyPoints(points, lastIndex, buf), lastIndex, true);
    }
    template <class P>
    void Polyline(const P* points, int lastIndex) {
        TPoint buf[kMaxPoints];
        polygonPoints(copyPoints(points, lastIndex, buf), lastIndex, false);
    }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Elliptic arc / chord on the bounding box (x1,y1)-(x2,y2), from the ray
    // through (x3,y3) counter-clockwise to the ray through (x4,y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Fills with the brush from (x,y) outward until pixels of borderColour.
    void FloodFill(int x, int y, TColor borderColour);
    // Text with its top-left corner at (x,y) on an opaque background of the
    // brush colour, in Font.
    void TextOut(int x, int y, const char* text);

    // The box of the brush alone, without the pen: [x1, x2) x [y1, y2).
    void FillRect(const TRect& r);
    // Text in Font, aligned within r (and centred in its height when asked),
    // with no background, cut off at r's edges.
    void TextRect(const TRect& r, const char* text, Alignment alignment, bool centredVertically);

    // Only pixels inside the clip box (client coordinates, right and bottom
    // exclusive) are written, until the clip is cleared. A flood fill also
    // finds its way only through the clip: one that starts outside it
    // changes nothing.
    void setClip(int x1, int y1, int x2, int y2);
    // Pixels inside any of the boxes only: a window's damage.
    void setClip(const TBoxList& boxes);
    void clearClip();
    bool clipped() const;

    TColor Pixel(int x, int y) const;  // logical coordinates; for tests

    // Owner side: size in logical pixels and the device pixel ratio.
    void setSize(int width, int height, double devicePixelRatio = 1.0);
    // The colour that area new to the canvas starts in.
    void setBackgroundColour(TColor c);
    int width() const;
    int height() const;
    // The pixels (empty when the canvas has no size); valid until the next
    // setSize.
    TPixels pixels() const;
    // Called after every drawing operation (the form shows the change).
    void setChangedHook(void (*hook)(void*), void* context);
    // The box the last drawing operation wrote (client pixels; empty when it
    // wrote nothing): the part of the window that shows something new.
    TRect lastChange() const;
    // Device pixels written by drawing so far (text as its box): what a
    // benchmark sets beside the pixels that changed.
    std::uint64_t pixelsWritten() const;

    static constexpr int kMaxPoints = 32;

private:
    template <class P>
    static const TPoint* copyPoints(const P* points, int lastIndex, TPoint* buf) {
        for (int i = 0; i <= lastIndex && i < kMaxPoints; ++i) {
            buf[i].x = points[i].x;
            buf[i].y = points[i].y;
        }
        return buf;
    }
    void polygonPoints(const TPoint* points, int lastIndex, bool closedAndFilled);
    void writeText(const TTextJob& job);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
