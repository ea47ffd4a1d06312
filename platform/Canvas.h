#pragma once
// The drawing surface of a form: a persistent picture the size of the client
// area, in plain pixels the canvas owns. Every operation changes the picture
// at once and tells the owning window where (it shows that part); nothing is
// anti-aliased, so colours are exact and flood fills stop where they must.
// Text is written into the pixels by the front end (platform/FrontEnd.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

// What a run of drawing operations wrote in part of a canvas, kept to be
// copied back in place of drawing it all again (TCanvas::DrawPicture).
// Good for the canvas it was taken on until that canvas changes its size.
class TCanvas;

struct TDeviceBox;
struct TCanvasTime;
struct TCanvasCopy;

class TPicture {
public:
    TPicture() = default;
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    bool made() const { return made_; }
    void clear();
    // The client pixels around what it holds.
    TRect box() const { return box_; }
    // Whether it holds every pixel of the canvas within one device pixel of
    // what `inner` holds.
    bool covers(const TPicture& inner) const;
    // The memory it holds.
    std::size_t bytes() const;

private:
    friend class TCanvas;
    // The pixels written, row by row, as runs of pieces: a stretch in one
    // colour, or (kPixels in its length) pixels of their own.
    struct Piece {
        static constexpr std::uint32_t kPixels = 0x80000000u;
        std::uint32_t length;
        std::uint32_t value;  // the colour, or where in pixels_ the stretch starts
    };
    struct Run {
        std::int32_t y, x, length;
        std::uint32_t firstPiece, pieceCount;  // a row repeated shares the pieces of the one above
    };
    std::vector<Run> runs_;  // by row, then column: the pixels written
    std::vector<Piece> pieces_;
    std::vector<std::uint32_t> pixels_;
    void takeRun(int y, int x1, int x2, const std::uint32_t* line);
    void shareRunAbove(std::size_t rowAbove, std::size_t row);
    TRect box_{};
    int deviceTop_ = 0, deviceBottom_ = 0;  // the rows runs_ spans, [top, bottom)
    int deviceLeft_ = 0, deviceRight_ = 0;  // and the columns
    std::uint64_t canvasPicture_ = 0;       // which picture of the canvas it was taken on
    std::uint32_t shownAt_ = 0;             // the canvas's clock when last copied in whole
    // The picture last copied in straight over it, with it, and that one's
    // clock then: the tiles written at that tick hold the two as copied.
    const TPicture* coveredBy_ = nullptr;
    std::uint32_t coveredAt_ = 0;
    bool shown_ = false;
    bool made_ = false;
    TCanvas* pendingOn_ = nullptr;  // the canvas that is to write it yet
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

    // Pictures: the drawing operations between BeginPicture and EndPicture,
    // which may write only inside `area` (client pixels), are taken into a
    // picture as they draw. The run may not read the canvas outside what it
    // writes itself (no text, no flood fill that finds its way out): a
    // picture holds what was written, and copied in it leaves every other
    // pixel as it is. BeginPicture is refused on a clipped or empty canvas;
    // EndPicture is false (and the picture left unmade) when the run wrote
    // outside the area, was clipped or wrote text. Either way the canvas
    // shows what the operations drew.
    bool BeginPicture(const TRect& area);
    bool EndPicture(TPicture& picture);
    // Copies the picture in (within the clip): the pixels the run wrote, as
    // it wrote them. Only the parts something has drawn over since it was
    // last copied in whole are written. False, with nothing drawn, when the
    // picture is not one of this canvas at its present size.
    bool DrawPicture(TPicture& picture);
    // Drawing operations so far: the same count twice means nothing was
    // drawn between.
    std::uint64_t operationsDone() const;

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

    // ---- Pixels kept and put back (see the end of this file) ---------------
    // The device pixels a client box covers on the canvas as it is now, as
    // a clip of that box lets them be written.
    TDeviceBox deviceBox(const TRect& box) const;
    // The canvas's clock: what it has drawn up to now, at its present size.
    TCanvasTime now() const;
    // Whether nothing has been drawn in the device box (to its tiles) since
    // `then`, at the same size: false when anything may have been.
    bool untouchedSince(const TCanvasTime& then, const TDeviceBox& box) const;
    // A drawing operation: device pixels of `box` from `from` (`fromStride`
    // pixels a line), within the clip.
    void PutPixels(const TDeviceBox& box, const std::uint32_t* from, int fromStride);
    // For checks: the pixels and the tiles' clocks as they are, and the
    // canvas put back to them exactly (a copy of this canvas at this size).
    void copyTo(TCanvasCopy& copy) const;
    void restore(const TCanvasCopy& copy);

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
    friend class TPicture;
    void writePendingPicture();
    void writeText(const TTextJob& job);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// ---- Pixels kept and put back -------------------------------------------------
//
// What a form keeps of the canvas beneath its labels, to put back in place of
// painting the window again: device pixels, and the clock that tells whether
// anything has been drawn over them since.

// Device pixels [x1, x2) x [y1, y2).
struct TDeviceBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    int width() const { return x2 - x1; }
    int height() const { return y2 - y1; }
    std::size_t area() const { return empty() ? 0 : std::size_t(width()) * std::size_t(height()); }
    bool operator==(const TDeviceBox&) const = default;
};

// A moment of a canvas: the picture it had (a new one at every size and
// pixel ratio) and its clock then.
struct TCanvasTime {
    std::uint64_t picture = 0;
    std::uint32_t clock = 0;
};

struct TCanvasCopy {
    std::vector<std::uint32_t> pixels, tileClocks;
    std::uint64_t picture = 0;
};

}  // namespace platform
