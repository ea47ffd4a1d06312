// The canvas: plain pixels at device resolution. Fills, pens and flood
// fills write them directly, with the classic rules, so every colour is
// exact and every outline is a connected line that a flood fill cannot
// cross; only text comes from the front end, written into the same pixels.
//
// Boxes: (x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1, and a pen of width w
// runs along that outline, centred on it (from e - w/2 over w pixels).
// Shapes: a pixel is inside when its centre is (alternate rule).
#include "platform/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/CanvasMemory.h"

namespace platform {

namespace {

constexpr int kHatchSpacing = 8;

// The kinds of shape the canvas remembers, the first value of their keys.
enum ShapeKind : std::int32_t {
    kRoundRectShape,
    kEllipseShape,
    kArcShape,
    kChordShape,
    kPolygonShape,
    kPolylineShape,
    kLineShape
};
constexpr int kMaxCurvePoints = 400;

using Rgb32 = std::uint32_t;  // 0xFFRRGGBB

int wrap(int v) { return ((v % kHatchSpacing) + kHatchSpacing) % kHatchSpacing; }

// Hatches are laid out in client pixels from the window's corner: a vertical
// line where x is a multiple of the spacing, the two diagonals where x - y is
// one and where x + y is one less. In a row of client line ly, a pixel of
// client column lx is on the hatch when wrap(lx) is one of these phases.
int hatchPhases(BrushStyle style, int ly, int phases[2]) {
    if (style == BrushStyle::Vertical) {
        phases[0] = 0;
        return 1;
    }
    phases[0] = wrap(ly);
    phases[1] = wrap(kHatchSpacing - 1 - ly);  // never the same: their sum is odd
    return 2;
}

Rgb32 opaque(TColor c) { return 0xFF000000u | (c & 0xFFFFFFu); }

struct Point {
    int px = 0, py = 0;
    constexpr Point() = default;
    constexpr Point(int x, int y) : px(x), py(y) {}
    constexpr int x() const { return px; }
    constexpr int y() const { return py; }
    constexpr bool operator!=(const Point& o) const { return px != o.px || py != o.py; }
};

}  // namespace

struct TCanvas::Impl {
    CanvasMemory store;  // deviceW x deviceH, a line after the other
    int devW = 0, devH = 0;
    double dpr = 1.0;
    int width = 0;
    int height = 0;
    TColor background = clWhite;
    void (*hook)(void*) = nullptr;
    TRect lastChange{};
    void* hookContext = nullptr;
    Point penPos;
    std::uint64_t written = 0;  // device pixels written, over the canvas's life

    Rgb32* bits = nullptr;
    int stride = 0;  // pixels per line

    // The clip, boxes in client pixels, and the device pixels that may be
    // written, as begin() finds them: the boxes, and the box around them,
    // [wx1, wx2) x [wy1, wy2).
    bool clipOn = false;
    TBoxList clip;
    TDeviceBox writable[TBoxList::kCapacity] = {};
    int writableCount = 0;
    int wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    // What the operation under way wrote: device pixels [tx1, tx2) x [ty1, ty2).
    int tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;

    // The device columns by the phase of the client column they show
    // (wrap(toLogical(x))), each phase's in ascending order from
    // phaseStart[p]: a hatch writes its columns only, in row order, whatever
    // the pixel ratio. Made with the picture.
    std::vector<int> phaseColumns;
    int phaseStart[kHatchSpacing + 1] = {};

    // Flood fill work areas, kept between fills.
    // The marks are calloc'd: the system hands out pages of zeros as they
    // are first touched, so only the pages fills have reached stay
    // resident, not a byte for every pixel of the window.
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t[], Free> filled;
    std::size_t filledSize = 0;
    void makeFillMarks(std::size_t size) {
        filled.reset(static_cast<std::uint8_t*>(std::calloc(size, 1)));
        filledSize = filled ? size : 0;
    }
    std::vector<Point> seeds;

    // A fill of the whole picture in one colour, not written yet: the
    // window system's erase before a paint of the whole window. That
    // paint's first call is the background's hatch over all of it, which
    // then writes every pixel once, in its last colour, instead of a pass
    // for the erase and another that reads it back; whatever else comes
    // first, or reads the picture, writes the fill before it goes on.
    mutable bool fillPending = false;
    Rgb32 pendingColour = 0;
    std::vector<Rgb32> patternRow;  // a device row, made with the picture
    void settle() const {
        if (pendingPicture != nullptr) const_cast<Impl*>(this)->copyPendingPicture();
        if (!fillPending) return;
        fillPending = false;
        std::fill(store.data(), store.data() + std::size_t(devW) * std::size_t(devH), pendingColour);
        const_cast<Impl*>(this)->written += std::size_t(devW) * std::size_t(devH);
    }
    // What was drawn stays where it was, in the same memory at the new
    // width: a wider picture moves its lines from the last, a narrower one
    // from the first, so no line is overwritten before it has moved.
    void keepPicture(Rgb32* pixels, int w, int h) {
        const int keepW = std::min(w, devW), keepH = std::min(h, devH);
        const auto move = [&](int row) {
            std::memmove(pixels + std::size_t(row) * std::size_t(w), pixels + std::size_t(row) * std::size_t(devW),
                         std::size_t(keepW) * sizeof(Rgb32));
        };
        if (w > devW) {
            for (int row = keepH - 1; row >= 0; --row) move(row);
        } else {
            for (int row = 0; row < keepH; ++row) move(row);
        }
        fillOutside(pixels, w, h, keepW, keepH);
        devW = w;
        devH = h;
    }
    // Area new to the picture, beyond the kept keepW x keepH, starts in the
    // background colour.
    void fillOutside(Rgb32* pixels, int w, int h, int keepW, int keepH) const {
        const Rgb32 c = opaque(background);
        for (int row = 0; row < keepH; ++row)
            std::fill(pixels + std::size_t(row) * std::size_t(w) + std::size_t(keepW),
                      pixels + std::size_t(row + 1) * std::size_t(w), c);
        std::fill(pixels + std::size_t(keepH) * std::size_t(w), pixels + std::size_t(h) * std::size_t(w), c);
    }
    // Whether the client box (x1, y1)-(x2, y2) covers every device pixel.
    bool coversPicture(int x1, int y1, int x2, int y2) const {
        return toDevice(x1) <= 0 && toDevice(y1) <= 0 && toDevice(x2) >= devW && toDevice(y2) >= devH;
    }

    TPixels pixels() const {
        if (store.empty()) return TPixels{};
        settle();
        return TPixels{store.data(), devW, devH, devW, dpr, width, height};
    }

    // `takesPendingFill`: the operation's first write may take the pending
    // fill in with its own (box() sees to it); any other writes it first.
    bool begin(bool takesPendingFill = false) {
        if (store.empty()) return false;
        if (pendingPicture != nullptr) copyPendingPicture();
        if (!takesPendingFill) settle();
        ++operations;
        tick();
        if (taking && clipOn) takingSpoiled = true;
        bits = store.data();
        stride = devW;
        tx1 = ty1 = 0;
        tx2 = ty2 = 0;
        writableCount = 0;
        if (!clipOn) {
            writable[writableCount++] = TDeviceBox{0, 0, deviceW(), deviceH()};
        } else {
            for (int i = 0; i < clip.count; ++i) {
                const TRect& r = clip.boxes[i];
                const TDeviceBox k{std::max(0, toDevice(r.left)), std::max(0, toDevice(r.top)),
                                  std::min(deviceW(), toDevice(double(r.left) + r.width)),
                                  std::min(deviceH(), toDevice(double(r.top) + r.height))};
                if (k.x1 < k.x2 && k.y1 < k.y2) writable[writableCount++] = k;
            }
        }
        wx1 = wy1 = wx2 = wy2 = 0;
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            wx1 = i == 0 ? k.x1 : std::min(wx1, k.x1);
            wy1 = i == 0 ? k.y1 : std::min(wy1, k.y1);
            wx2 = std::max(wx2, k.x2);
            wy2 = std::max(wy2, k.y2);
        }
        return true;
    }
    // Device pixels [x1, x2] x [y1, y2] were written.
    void touch(int x1, int x2, int y1, int y2) {
        markTiles(x1, x2, y1, y2);
        if (taking) {
            taken = taken.empty() ? TDeviceBox{x1, y1, x2 + 1, y2 + 1}
                                  : TDeviceBox{std::min(taken.x1, x1), std::min(taken.y1, y1),
                                              std::max(taken.x2, x2 + 1), std::max(taken.y2, y2 + 1)};
        }
        if (tx1 >= tx2) {
            tx1 = x1, tx2 = x2 + 1, ty1 = y1, ty2 = y2 + 1;
            return;
        }
        tx1 = std::min(tx1, x1);
        tx2 = std::max(tx2, x2 + 1);
        ty1 = std::min(ty1, y1);
        ty2 = std::max(ty2, y2 + 1);
    }
    // touch() for device pixels [x1, x2] of row y, inside the canvas: a
    // shape's rows mostly fall in tiles its rows above have marked.
    void touchRow(int x1, int x2, int y) {
        const bool marked = this->marked.at == clock && (y >> kTileShift) == this->marked.row &&
                            (x1 >> kTileShift) >= this->marked.from && (x2 >> kTileShift) <= this->marked.to;
        if (!marked || taking || tx1 >= tx2) return touch(x1, x2, y, y);
        tx1 = std::min(tx1, x1);
        tx2 = std::max(tx2, x2 + 1);
        ty1 = std::min(ty1, y);
        ty2 = std::max(ty2, y + 1);
    }
    // Tells the owner that an operation ran, and notes what it wrote, in
    // client pixels.
    void changed() {
        lastChange = clientBox(TDeviceBox{tx1, ty1, tx2, ty2});
        // A picture being taken shows once, when it is done.
        if (hook && !taking) hook(hookContext);
    }
    void changed(const TRect& area) {
        lastChange = area;
        markTiles(toDevice(area.left), toDevice(double(area.left) + area.width) - 1, toDevice(area.top),
                  toDevice(double(area.top) + area.height) - 1);
        if (hook) hook(hookContext);
    }
    // The client pixels that show device pixels [x1, x2) x [y1, y2).
    TRect clientBox(const TDeviceBox& k) const {
        if (k.x1 >= k.x2 || k.y1 >= k.y2) return TRect{};
        const int left = toLogical(k.x1), top = toLogical(k.y1);
        const int right = dpr == 1.0 ? k.x2 : int(std::ceil(k.x2 / dpr));
        const int bottom = dpr == 1.0 ? k.y2 : int(std::ceil(k.y2 / dpr));
        return TRect{left, top, right - left, bottom - top};
    }

    int deviceW() const { return devW; }
    int deviceH() const { return devH; }
    int toDevice(double v) const { return int(std::floor(v * dpr)); }
    int toLogical(int v) const { return dpr == 1.0 ? v : int(std::floor(v / dpr)); }

    // Whether device pixels [x1, x2] x [y1, y2], grown by `margin` on every
    // side, meet a box that may be written. A paint's damage is a few small
    // places spread over the window, so each box counts, not the box
    // around them.
    bool meetsWritable(int x1, int y1, int x2, int y2, int margin) const {
        x1 -= margin, y1 -= margin, x2 += margin, y2 += margin;
        if (x1 >= wx2 || x2 < wx1 || y1 >= wy2 || y2 < wy1) return false;
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            if (x1 < k.x2 && x2 >= k.x1 && y1 < k.y2 && y2 >= k.y1) return true;
        }
        return false;
    }
    // Whether a curve on the box (x1, y1)-(x2, y2), client pixels, drawn
    // with the pen, stays clear of every writable box: its points are not
    // even worked out then.
    bool curveMissesClip(int x1, int y1, int x2, int y2, const TPen& p) const {
        if (x2 < x1) std::swap(x1, x2);
        if (y2 < y1) std::swap(y1, y2);
        return !meetsWritable(toDevice(x1), toDevice(y1), toDevice(x2), toDevice(y2), 2 * penWidth(p) + 3);
    }
    // Whether a writable box holds device row y.
    bool rowWritable(int y) const {
        for (int i = 0; i < writableCount; ++i)
            if (y >= writable[i].y1 && y < writable[i].y2) return true;
        return false;
    }



    // ---- Pictures --------------------------------------------------------------
    //
    // The canvas in tiles of 16 x 16 device pixels, each with the clock of
    // the last operation that wrote it: a picture copied in again skips
    // the tiles nothing has written since it was last copied in whole.
    static constexpr int kTileShift = 4;
    std::vector<std::uint32_t> tileClock;
    int tilesW = 0;
    std::uint32_t clock = 1;            // a tick for every operation
    std::uint64_t operations = 0;
    std::uint64_t pictureOfCanvas = 1;  // a new one at every size
    // A picture being taken: the area's pixels have their alpha cleared,
    // and every write makes it opaque again, so the pixels written are the
    // opaque ones when it ends.
    bool taking = false;
    bool takingSpoiled = false;
    TDeviceBox takingArea{};
    TDeviceBox taken{};  // around what the operations wrote

    void tick() {
        if (++clock != 0) return;
        // Once in four billion operations: every picture is taken anew.
        std::fill(tileClock.begin(), tileClock.end(), 0);
        clock = 1;
        marked.at = 0;
        ++pictureOfCanvas;
    }
    void makeTiles() {
        tilesW = (devW + (1 << kTileShift) - 1) >> kTileShift;
        const int tilesH = (devH + (1 << kTileShift) - 1) >> kTileShift;
        tileClock.assign(std::size_t(tilesW) * std::size_t(tilesH), clock);
        dirtySpans.reserve(std::size_t(tilesW / 2 + 1));
        marked.at = 0;
        ++pictureOfCanvas;
    }
    // The tiles of one tile row that the operation under way has marked:
    // a shape writes row after row of the same few tiles, sixteen rows a
    // tile.
    struct MarkedTiles {
        std::uint32_t at = 0;  // the clock they were marked at; 0 for none
        int row = 0, from = 0, to = -1;
    } marked;
    void markTiles(int x1, int x2, int y1, int y2) {
        x1 = std::max(x1, 0), y1 = std::max(y1, 0);
        x2 = std::min(x2, devW - 1), y2 = std::min(y2, devH - 1);
        if (tileClock.empty() || x1 > x2 || y1 > y2) return;
        const int from = x1 >> kTileShift, to = x2 >> kTileShift;
        const int top = y1 >> kTileShift, bottom = y2 >> kTileShift;
        const bool sameRow = marked.at == clock && top == bottom && top == marked.row;
        if (sameRow && from >= marked.from && to <= marked.to) return;
        for (int ty = top; ty <= bottom; ++ty) {
            std::uint32_t* tiles = &tileClock[std::size_t(ty) * std::size_t(tilesW)];
            std::fill(tiles + from, tiles + to + 1, clock);
        }
        if (sameRow && from <= marked.to + 1 && to >= marked.from - 1) {
            marked.from = std::min(marked.from, from);
            marked.to = std::max(marked.to, to);
        } else {
            marked = MarkedTiles{clock, bottom, from, to};
        }
    }
    void setAreaAlpha(const TDeviceBox& k, bool opaqueAgain) {
        for (int y = k.y1; y < k.y2; ++y) {
            Rgb32* line = store.data() + std::size_t(y) * std::size_t(devW);
            for (int x = k.x1; x < k.x2; ++x) line[x] = opaqueAgain ? line[x] | 0xFF000000u : line[x] & 0xFFFFFFu;
        }
    }
    // Ends the taking of a picture, and shows what its operations drew.
    void stopTaking() {
        if (!taking) return;
        setAreaAlpha(takingArea, true);
        taking = false;
        lastChange = clientBox(taken);
        if (hook) hook(hookContext);
    }
    // A picture copied in whole but not written yet: the frame of a board
    // is copied, and then at once the empty slots over it. Whatever comes
    // next, or reads the canvas, writes it first; a second picture copied
    // straight after is written with it, each pixel once, in the last of
    // its two values.
    TPicture* pendingPicture = nullptr;

    void copyPendingPicture() {
        TPicture* p = pendingPicture;
        pendingPicture = nullptr;
        p->pendingOn_ = nullptr;
        wholeCanvasWritable();
        copyPicture(*p, nullptr);
    }
    void wholeCanvasWritable() {
        bits = store.data();
        stride = devW;
        writableCount = 1;
        writable[0] = TDeviceBox{0, 0, devW, devH};
        wx1 = wy1 = 0;
        wx2 = devW, wy2 = devH;
    }
    // The columns of a band of tile rows that a picture copied in rewrites:
    // its tiles drawn over since it was last copied in whole.
    struct DirtySpan {
        int from, to;
    };
    std::vector<DirtySpan> dirtySpans;  // made with the tiles
    // The dirty tiles of `picture` copied in, leaving out the pixels that
    // `over` holds (it is copied in next).
    void copyPicture(TPicture& picture, const TPicture* over) {
        // Copied in with the same picture over it as last time, which has
        // not been copied since: what they both wrote then is as it was.
        const bool asBefore = over != nullptr && picture.coveredBy_ == over && over->shown_ &&
                              picture.coveredAt_ == over->shownAt_;
        const auto dirty = [&](int tileRow, int tileColumn) {
            const std::uint32_t at = tileClock[std::size_t(tileRow) * std::size_t(tilesW) + std::size_t(tileColumn)];
            return !picture.shown_ || (at > picture.shownAt_ && !(asBefore && at == picture.coveredAt_));
        };
        const std::vector<TPicture::Run>& runs = picture.runs_;
        const int firstTile = picture.deviceLeft_ >> kTileShift;
        const int lastTile = (picture.deviceRight_ - 1) >> kTileShift;
        for (std::size_t i = 0; i < runs.size();) {
            // A band of tile rows: the runs in it, cut to the tiles written over.
            const int band = runs[i].y >> kTileShift;
            std::size_t end = i;
            while (end < runs.size() && (runs[end].y >> kTileShift) == band) ++end;
            // A paint of damage copies a few small boxes of it.
            const bool meetsClip = (band + 1) << kTileShift > wy1 && band << kTileShift < wy2;
            dirtySpans.clear();
            for (int tile = std::max(firstTile, wx1 >> kTileShift); meetsClip && tile <= lastTile && tile << kTileShift < wx2;) {
                if (!dirty(band, tile)) {
                    ++tile;
                    continue;
                }
                int past = tile + 1;
                while (past <= lastTile && dirty(band, past)) ++past;
                dirtySpans.push_back(DirtySpan{tile << kTileShift, past << kTileShift});
                tile = past;
            }
            if (!dirtySpans.empty())
                for (std::size_t r = i; r < end; ++r) copyRunAround(picture, runs[r], over);
            i = end;
        }
        if (!clipOn) {
            picture.shown_ = true;
            picture.shownAt_ = clock;
            picture.coveredBy_ = nullptr;
        }
    }
    // Where a run's pieces are, walked from left to right.
    struct PieceCursor {
        const TPicture::Piece* piece;
        const TPicture::Piece* last;  // the run's
        const std::uint32_t* pixels;
        int start;  // the column of *piece's first pixel
        int length() const { return int(piece->length & ~TPicture::Piece::kPixels); }
        void advanceTo(int x) {
            while (piece != last && start + length() <= x) {
                start += length();
                ++piece;
            }
        }
    };
    // The run's pixels in the dirty spans that `over` does not hold.
    void copyRunAround(const TPicture& picture, const TPicture::Run& run, const TPicture* over) {
        const TPicture::Run* o = nullptr;
        const TPicture::Run* oEnd = nullptr;
        if (over != nullptr && run.y >= over->deviceTop_ && run.y < over->deviceBottom_) {
            const std::vector<TPicture::Run>& runs = over->runs_;
            const auto row = std::equal_range(runs.begin(), runs.end(), TPicture::Run{run.y, 0, 0, 0, 0},
                                              [](const TPicture::Run& a, const TPicture::Run& b) { return a.y < b.y; });
            o = runs.data() + (row.first - runs.begin());
            oEnd = runs.data() + (row.second - runs.begin());
        }
        const TPicture::Piece* first = picture.pieces_.data() + run.firstPiece;
        PieceCursor at{first, first + run.pieceCount - 1, picture.pixels_.data(), run.x};
        for (const DirtySpan& span : dirtySpans) {
            const int a = std::max(span.from, run.x), b = std::min(span.to, run.x + run.length);
            for (int x = a; x < b;) {
                while (o != oEnd && o->x + o->length <= x) ++o;
                if (o == oEnd || o->x >= b) {
                    copyPieces(at, run.y, x, b);
                    break;
                }
                if (o->x > x) copyPieces(at, run.y, x, o->x);
                x = o->x + o->length;
            }
        }
    }
    // Copies device pixels [x1, x2) of row y from the pieces, within the
    // clip; only the pixels that differ are written (a tile written over
    // holds mostly what the picture has there already).
    void copyPieces(PieceCursor& at, int y, int x1, int x2) {
        Rgb32* line = bits + std::ptrdiff_t(y) * stride;
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            if (y < k.y1 || y >= k.y2) continue;
            const int end = std::min(x2, k.x2);
            int x = std::max(x1, k.x1);
            if (x >= end) continue;
            PieceCursor p = at;
            p.advanceTo(x);
            Differing d{end, -1, 0};
            while (x < end) {
                const int stop = std::min(end, p.start + p.length());
                if ((p.piece->length & TPicture::Piece::kPixels) == 0)
                    writeDiffering(line, x, stop, OneColour{p.piece->value}, d);
                else
                    writeDiffering(line, x, stop, OwnPixels{p.pixels + p.piece->value - p.start}, d);
                x = stop;
                p.advanceTo(x);
            }
            if (d.count == 0) continue;
            written += d.count;
            touch(d.lo, d.hi, y, y);
        }
        at.advanceTo(x2);
    }
    // Copies device pixels [x1, x2) of row y from `from` (column x1 first),
    // within the clip; only the pixels that differ are written.
    void copyRow(int y, int x1, int x2, const Rgb32* from) {
        Rgb32* line = bits + std::ptrdiff_t(y) * stride;
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            if (y < k.y1 || y >= k.y2) continue;
            const int a = std::max(x1, k.x1), b = std::min(x2, k.x2);
            if (a >= b) continue;
            Differing d{b, -1, 0};
            writeDiffering(line, a, b, OwnPixels{from - x1}, d);
            if (d.count == 0) continue;
            written += d.count;
            touch(d.lo, d.hi, y, y);
        }
    }
    // The pixels a copy wrote in a row: how many, and the first and last.
    struct Differing {
        int lo, hi;
        std::uint64_t count;
    };
    // What a piece holds at column x, one pixel or two.
    static std::uint64_t twoPixels(const Rgb32* p) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    struct OneColour {
        Rgb32 colour;
        Rgb32 operator()(int) const { return colour; }
        std::uint64_t two(int) const { return colour | std::uint64_t(colour) << 32; }
    };
    struct OwnPixels {
        const Rgb32* from;  // indexed by column
        Rgb32 operator()(int x) const { return from[x]; }
        std::uint64_t two(int x) const { return twoPixels(from + x); }
    };
    // Writes `pixel(x)` over line[x1, x2) where it differs: eight at a time
    // while they agree, the eight whole when any differs.
    template <class Pixel>
    static void writeDiffering(Rgb32* line, int x1, int x2, Pixel pixel, Differing& d) {
        int x = x1;
        for (; x + 8 <= x2; x += 8) {
            std::uint64_t differ = 0;
            for (int j = 0; j < 8; j += 2) differ |= twoPixels(line + x + j) ^ pixel.two(x + j);
            if (differ == 0) continue;
            unsigned mask = 0, count = 0;
            for (int j = 0; j < 8; ++j) {
                const bool differs = line[x + j] != pixel(x + j);
                mask |= unsigned(differs) << j;
                count += unsigned(differs);
            }
            for (int j = 0; j < 8; ++j) line[x + j] = pixel(x + j);
            d.count += count;
            d.lo = std::min(d.lo, x + std::countr_zero(mask));
            d.hi = std::max(d.hi, x + 31 - std::countl_zero(mask));
        }
        for (; x < x2; ++x) {
            const Rgb32 v = pixel(x);
            if (line[x] == v) continue;
            line[x] = v;
            ++d.count;
            d.lo = std::min(d.lo, x);
            d.hi = std::max(d.hi, x);
        }
    }

    // ---- Shapes drawn before --------------------------------------------------
    //
    // The pixels of a curve or polygon depend on its points and its pen's
    // width and style alone, never on the colours or on what the canvas
    // holds: the game draws the same spots, cylinders and frame at the same
    // places deal after deal. So a shape is worked out once into the rows
    // and columns its brush and pen cover, unclipped, and drawn after that
    // from them, in the colours and under the clip of the moment. A clipped
    // drawing is the unclipped one inside the clip, so the same pixels come
    // out. The store is made with the picture and forgotten with it; when
    // full it starts again, so drawing never allocates.
    struct Span {
        enum Kind : std::int32_t { kBrushRow, kPenRow, kPenColumn };
        Kind kind;
        std::int32_t line;  // the row, or the column for kPenColumn
        std::int32_t from, to;
    };
    struct Shape {
        std::uint64_t hash;
        std::uint32_t keyStart, keyLength, spanStart, spanCount;
    };
    static constexpr std::size_t kShapeSlots = 1 << 14;  // a power of two
    static constexpr std::size_t kMaxShapes = kShapeSlots / 2;
    static constexpr std::size_t kMaxShapeKeys = kMaxShapes * 16;
    static constexpr std::size_t kMaxSpans = 1 << 18;
    std::vector<std::int32_t> shapeSlots;  // index into shapes, or -1
    std::vector<Shape> shapes;
    std::vector<std::int32_t> shapeKeys;
    std::vector<Span> spans;
    bool recording = false;
    bool spansFull = false;

    void makeShapeStore() {
        // Reserved, not touched: only the pages the shapes fill are resident.
        shapeSlots.assign(kShapeSlots, -1);
        shapes.reserve(kMaxShapes);
        shapeKeys.reserve(kMaxShapeKeys);
        spans.reserve(kMaxSpans);
        forgetShapes();
    }
    void forgetShapes() {
        std::fill(shapeSlots.begin(), shapeSlots.end(), -1);
        shapes.clear();
        shapeKeys.clear();
        spans.clear();
    }
    void note(Span::Kind kind, int line, int from, int to) {
        if (spans.size() == kMaxSpans) {
            spansFull = true;
            return;
        }
        spans.push_back(Span{kind, line, from, to});
    }
    static std::uint64_t hashOf(const std::int32_t* key, int length) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the values
        for (int i = 0; i < length; ++i) h = (h ^ std::uint32_t(key[i])) * 1099511628211ull;
        return h;
    }
    const Shape* findShape(const std::int32_t* key, int length, std::uint64_t hash) const {
        for (std::size_t slot = hash & (kShapeSlots - 1);; slot = (slot + 1) & (kShapeSlots - 1)) {
            const std::int32_t i = shapeSlots[slot];
            if (i < 0) return nullptr;
            const Shape& s = shapes[std::size_t(i)];
            if (s.hash == hash && s.keyLength == std::uint32_t(length) &&
                std::memcmp(&shapeKeys[s.keyStart], key, std::size_t(length) * sizeof(std::int32_t)) == 0)
                return &s;
        }
    }
    // Draws the shape that `key` names (its kind, points and pen), which
    // `draw` works out when it is new.
    template <class Draw>
    void rememberedShape(const std::int32_t* key, int length, const TPen& p, const TBrush& b, Draw&& draw) {
        if (shapeSlots.empty()) return draw();
        const std::uint64_t hash = hashOf(key, length);
        const Shape* known = findShape(key, length, hash);
        if (known == nullptr) {
            if (shapes.size() == kMaxShapes || shapeKeys.size() + std::size_t(length) > kMaxShapeKeys) forgetShapes();
            // Worked out on the whole picture, then drawn in the clip.
            const bool clipWas = clipOn;
            clipOn = false;
            begin();
            const std::size_t first = spans.size();
            recording = true;
            spansFull = false;
            draw();
            recording = false;
            clipOn = clipWas;
            begin();
            if (spansFull) {
                forgetShapes();
                return draw();
            }
            Shape s{hash, std::uint32_t(shapeKeys.size()), std::uint32_t(length), std::uint32_t(first),
                    std::uint32_t(spans.size() - first)};
            shapeKeys.insert(shapeKeys.end(), key, key + length);
            std::size_t slot = hash & (kShapeSlots - 1);
            while (shapeSlots[slot] >= 0) slot = (slot + 1) & (kShapeSlots - 1);
            shapeSlots[slot] = std::int32_t(shapes.size());
            shapes.push_back(s);
            known = &shapes.back();
        }
        const Rgb32 pen = opaque(p.color);
        const Span* s = spans.data() + known->spanStart;
        for (const Span* end = s + known->spanCount; s != end; ++s) {
            switch (s->kind) {
                case Span::kBrushRow: brushRow(s->from, s->to, s->line, b); break;
                case Span::kPenRow: row(s->from, s->to, s->line, pen); break;
                case Span::kPenColumn: column(s->line, s->from, s->to, pen); break;
            }
        }
    }

    // ---- Rows of pixels (device coordinates, both ends included) ------------

    void row(int x1, int x2, int y, Rgb32 c) {
        if (y < wy1 || y >= wy2) return;
        if (recording) return note(Span::kPenRow, y, x1, x2);
        Rgb32* line = bits + std::ptrdiff_t(y) * stride;
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            if (y < k.y1 || y >= k.y2) continue;
            const int a = std::max(x1, k.x1), b = std::min(x2, k.x2 - 1);
            if (a > b) continue;
            std::fill_n(line + a, b - a + 1, c);
            written += std::uint64_t(b - a + 1);
            touchRow(a, b, y);
        }
    }
    // Device pixels [x1, x2] x [y1, y2] in one colour: in each writable box
    // the first row filled, the others copies of it.
    void solidBox(int x1, int y1, int x2, int y2, Rgb32 c) {
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            const int a = std::max(x1, k.x1), b = std::min(x2, k.x2 - 1);
            const int top = std::max(y1, k.y1), bottom = std::min(y2, k.y2 - 1);
            if (a > b || top > bottom) continue;
            const Rgb32* first = bits + std::ptrdiff_t(top) * stride + a;
            std::fill_n(bits + std::ptrdiff_t(top) * stride + a, b - a + 1, c);
            for (int y = top + 1; y <= bottom; ++y)
                std::memcpy(bits + std::ptrdiff_t(y) * stride + a, first, std::size_t(b - a + 1) * sizeof(Rgb32));
            written += std::uint64_t(b - a + 1) * std::uint64_t(bottom - top + 1);
            touch(a, b, top, bottom);
        }
    }
    void column(int x, int y1, int y2, Rgb32 c) {
        if (x < wx1 || x >= wx2) return;
        if (recording) return note(Span::kPenColumn, x, y1, y2);
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            if (x < k.x1 || x >= k.x2) continue;
            const int a = std::max(y1, k.y1), b = std::min(y2, k.y2 - 1);
            if (a > b) continue;
            for (int y = a; y <= b; ++y) bits[std::ptrdiff_t(y) * stride + x] = c;
            written += std::uint64_t(b - a + 1);
            touch(x, x, a, b);
        }
    }
    // The hatch's pixels of device row y within the device columns
    // [x1, x2] (both included), in every writable box. `touched`: what is
    // written counts as changed, box by box from the first line pixel to the
    // last; otherwise the whole span counts, lines or not.
    void hatchRow(int x1, int x2, int y, const TBrush& b, bool touched) {
        if (y < wy1 || y >= wy2) return;
        const Rgb32 c = opaque(b.color);
        Rgb32* line = bits + std::ptrdiff_t(y) * stride;
        int phases[2];
        const int count = hatchPhases(b.style, toLogical(y), phases);
        for (int i = 0; i < writableCount; ++i) {
            const TDeviceBox& k = writable[i];
            if (y < k.y1 || y >= k.y2) continue;
            const int first = std::max(x1, k.x1), last = std::min(x2, k.x2 - 1);
            if (first > last) continue;
            int lo = last + 1, hi = first - 1;
            for (int p = 0; p < count; ++p) {
                const int* all = phaseColumns.data() + phaseStart[phases[p]];
                const int* allEnd = phaseColumns.data() + phaseStart[phases[p] + 1];
                const int* from = std::lower_bound(all, allEnd, first);
                const int* to = std::upper_bound(from, allEnd, last);
                if (from == to) continue;
                for (const int* x = from; x != to; ++x) line[*x] = c;
                written += std::uint64_t(to - from);
                lo = std::min(lo, *from);
                hi = std::max(hi, to[-1]);
            }
            if (!touched) touch(first, last, y, y);
            else if (lo <= hi) touch(lo, hi, y, y);
        }
    }
    // A row in the brush: all of it, or the hatch's pixels only.
    void brushRow(int x1, int x2, int y, const TBrush& b) {
        if (recording) return note(Span::kBrushRow, y, x1, x2);
        if (b.style == BrushStyle::Solid) row(x1, x2, y, opaque(b.color));
        else hatchRow(x1, x2, y, b, false);
    }
    // A box of client pixels [x1, x2) x [y1, y2).
    void box(int x1, int y1, int x2, int y2, const TBrush& b) {
        if (fillPending) {
            if (b.style == BrushStyle::Vertical && !clipOn && coversPicture(x1, y1, x2, y2)) {
                hatchOverPendingFill(b);
                return;
            }
            settle();
        }
        const int dx1 = toDevice(x1), dx2 = toDevice(x2), dy1 = toDevice(y1), dy2 = toDevice(y2);
        const int top = std::max({dy1, 0, wy1}), bottom = std::min({dy2, deviceH(), wy2});
        // Whole columns: the window's background is one of these, and the
        // change is the columns written, not the box.
        const bool columns = b.style == BrushStyle::Vertical;
        if (b.style == BrushStyle::Solid) {
            solidBox(dx1, top, dx2 - 1, bottom - 1, opaque(b.color));
            return;
        }
        for (int y = top; y < bottom; ++y) {
            if (columns) hatchRow(std::max(dx1, 0), std::min(dx2, deviceW()) - 1, y, b, true);
            else brushRow(dx1, dx2 - 1, y, b);
        }
    }

    // A vertical hatch over all of a picture that is one colour yet: every
    // row the same, the fill's colour between the lines.
    void hatchOverPendingFill(const TBrush& b) {
        fillPending = false;
        std::fill(patternRow.begin(), patternRow.end(), pendingColour);
        const int* first = phaseColumns.data() + phaseStart[0];
        const int* last = phaseColumns.data() + phaseStart[1];
        for (const int* x = first; x != last; ++x) patternRow[std::size_t(*x)] = opaque(b.color);
        for (int y = 0; y < devH; ++y)
            std::memcpy(bits + std::ptrdiff_t(y) * stride, patternRow.data(), std::size_t(devW) * sizeof(Rgb32));
        written += std::uint64_t(devW) * std::uint64_t(devH);
        if (first != last) touch(*first, last[-1], 0, devH - 1);
    }

    // The device columns by phase, for the picture's width and ratio.
    void sortColumnsByPhase() {
        phaseColumns.resize(std::size_t(devW));
        int counts[kHatchSpacing] = {};
        for (int x = 0; x < devW; ++x) ++counts[wrap(toLogical(x))];
        phaseStart[0] = 0;
        for (int p = 0; p < kHatchSpacing; ++p) phaseStart[p + 1] = phaseStart[p] + counts[p];
        int next[kHatchSpacing];
        std::copy(phaseStart, phaseStart + kHatchSpacing, next);
        for (int x = 0; x < devW; ++x) phaseColumns[std::size_t(next[wrap(toLogical(x))]++)] = x;
    }

    // ---- Polygon fill --------------------------------------------------------

    // Pixels whose centres lie inside the outline, alternate rule. An edge
    // table keeps the rows cheap on long outlines (a rounded board frame has
    // hundreds of points): each row crosses only the edges that span it.
    // An edge joins the table a row early at the latest and leaves it once
    // the rows have passed its lower end, and every row tests each edge it
    // holds exactly as a scan of every edge would; a horizontal edge never
    // spans a row's centre.
    void fillPolygon(const Point* q, int count, const TBrush& b) {
        int top = q[0].y(), bottom = q[0].y();
        for (int i = 1; i < count; ++i) {
            top = std::min(top, q[i].y());
            bottom = std::max(bottom, q[i].y());
        }
        // Rows that no clip box holds are not even crossed.
        const int dy1 = std::max({0, wy1, toDevice(top)});
        const int dy2 = std::min({deviceH() - 1, wy2 - 1, toDevice(bottom) + 1});
        if (dy1 > dy2) return;
        struct Edge {
            Point a, c;  // from the point before to the next, as the outline runs
            int firstRow;
        };
        Edge edges[kMaxCurvePoints];
        int edgeCount = 0;
        for (int i = 0, j = count - 1; i < count; j = i++) {
            if (q[j].y() == q[i].y()) continue;
            const int upper = std::min(q[j].y(), q[i].y());
            edges[edgeCount++] = Edge{q[j], q[i], std::max(dy1, toDevice(upper) - 1)};
        }
        std::sort(edges, edges + edgeCount, [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
        const Edge* active[kMaxCurvePoints];
        int activeCount = 0, next = 0;
        double cross[kMaxCurvePoints];
        for (int y = dy1; y <= dy2; ++y) {
            const double sy = (y + 0.5) / dpr;  // the row's centre in client pixels
            while (next < edgeCount && edges[next].firstRow <= y) active[activeCount++] = &edges[next++];
            int n = 0, kept = 0;
            const bool writable = rowWritable(y);
            for (int e = 0; e < activeCount; ++e) {
                const Point a = active[e]->a, c = active[e]->c;
                if (std::max(a.y(), c.y()) <= sy) continue;  // passed: rows only go down
                active[kept++] = active[e];
                if (!writable || (a.y() > sy) == (c.y() > sy)) continue;
                const double x = a.x() + (sy - a.y()) * (c.x() - a.x()) / double(c.y() - a.y());
                int k = n++;
                while (k > 0 && cross[k - 1] > x) {
                    cross[k] = cross[k - 1];
                    --k;
                }
                cross[k] = x;
            }
            activeCount = kept;
            for (int k = 0; k + 1 < n; k += 2) {
                // Centres x + 0.5 from the one crossing up to the next.
                const int first = int(std::ceil(cross[k] * dpr - 0.5));
                const int last = int(std::ceil(cross[k + 1] * dpr - 0.5)) - 1;
                if (first <= last) brushRow(first, last, y, b);
            }
            if (next == edgeCount && activeCount == 0) break;
        }
    }

    // ---- The pen --------------------------------------------------------------

    // Rounded up: a pen as wide as the pixel ratio's span of its client
    // pixels. Rounded to nearest, a thin pen at a ratio such as 2.25 was two
    // device pixels wide where its client pixel spans three, so two strokes
    // drawn on neighbouring client pixels left a device column between them
    // and a flood fill inside the outline ran out through it.
    int penWidth(const TPen& p) const {
        const int w = p.width > 1 ? p.width : 1;
        return std::max(1, int(std::ceil(w * dpr - 1e-9)));
    }
    // A pen wider than one pixel: every pixel whose centre lies within w/2
    // of the piece, ends rounded. Being exact, a shape's stroke never reaches
    // past the stroke and fill of a larger shape around it, so erasing a cell
    // with the largest shape leaves nothing of a smaller one behind; sweeping
    // a band of whole pixels instead put diagonal pieces one pixel off their
    // line at the corners. An odd width is centred on the pixels the outline
    // runs through, as a box's band of w pixels starting at e - w/2 is.
    void wideLine(Point from, Point to, int w, Rgb32 c) {
        const double r = w / 2.0, shift = w % 2 ? 0.5 : 0.0;
        const double ax = from.x() + shift, ay = from.y() + shift;
        const double bx = to.x() + shift, by = to.y() + shift;
        const double dx = bx - ax, dy = by - ay;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The band beside the piece: a ± n, b ± n, n the normal r long.
        const double nx = length > 0 ? -dy / length * r : 0.0, ny = length > 0 ? dx / length * r : 0.0;
        const double qx[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
        const double qy[4] = {ay + ny, by + ny, by - ny, ay - ny};
        const int y1 = std::max(wy1, int(std::floor(std::min(ay, by) - r)));
        const int y2 = std::min(wy2 - 1, int(std::ceil(std::max(ay, by) + r)));
        for (int y = y1; y <= y2; ++y) {
            if (!rowWritable(y)) continue;
            const double cy = y + 0.5;
            // The row's cut through a convex shape is one run: the union of
            // its cuts through the band and the two round ends.
            double lo = HUGE_VAL, hi = -HUGE_VAL;
            const auto take = [&](double x) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            };
            for (const double* end : {&ax, &bx}) {
                const double ey = end == &ax ? ay : by;
                const double h = r * r - (cy - ey) * (cy - ey);
                if (h < 0) continue;
                take(*end - std::sqrt(h));
                take(*end + std::sqrt(h));
            }
            if (length > 0) {
                for (int i = 0, j = 3; i < 4; j = i++) {
                    if (qy[i] == cy) take(qx[i]);
                    if ((qy[j] < cy) == (qy[i] < cy) || qy[i] == cy || qy[j] == cy) continue;
                    take(qx[j] + (cy - qy[j]) * (qx[i] - qx[j]) / (qy[i] - qy[j]));
                }
            }
            if (lo > hi) continue;
            const int first = int(std::ceil(lo - 0.5)), last = int(std::floor(hi - 0.5));
            if (first <= last) row(first, last, y, c);
        }
    }
    // One straight piece of the pen's path, in client coordinates (its last
    // pixel only when asked: the next piece starts there).
    void line(Point from, Point to, const TPen& p, bool lastPixel, int& dashStep) {
        const Rgb32 c = opaque(p.color);
        const int w = penWidth(p);
        const Point a(toDevice(from.x()), toDevice(from.y())), b(toDevice(to.x()), toDevice(to.y()));
        const bool broken = p.width <= 1 && (p.style == PenStyle::Dot || p.style == PenStyle::Dash);
        if (w > 1 && !broken) {
            wideLine(a, b, w, c);
            return;
        }
        // A thin pen, or a dotted one (thin on the window, as many device
        // pixels across as the pixel ratio gives it).
        const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
        if (!meetsWritable(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                           std::max(a.y(), b.y()), 2 * w + 2)) {
            // Nothing to write; a broken pen's pattern still runs on over it.
            if (broken) dashStep += std::max(dx, dy) + (lastPixel ? 1 : 0);
            return;
        }
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        const bool xMajor = dx >= dy;
        const int band = w > 1 ? std::max(1, int(std::lround(w * std::sqrt(double(dx) * dx + double(dy) * dy) /
                                                             std::max(1, xMajor ? dx : dy))))
                               : 1;
        const int before = band / 2;
        int x = a.x(), y = a.y();
        int err = dx - dy;
        for (;;) {
            const bool last = x == b.x() && y == b.y();
            if (!last || lastPixel) {
                bool on = true;
                if (broken) {
                    const int step = int(dashStep / dpr);
                    on = p.style == PenStyle::Dot ? step % 2 == 0 : step % 6 < 4;
                    ++dashStep;
                }
                if (on) {
                    if (xMajor) column(x, y - before, y - before + band - 1, c);
                    else row(x - before, x - before + band - 1, y, c);
                }
            }
            if (last) break;
            const int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    }
    void outline(const Point* q, int count, bool closed, const TPen& p) {
        if (p.style == PenStyle::Clear) return;
        int dashStep = 0;
        for (int i = 0; i + 1 < count; ++i) line(q[i], q[i + 1], p, !closed && i + 2 == count, dashStep);
        if (closed) line(q[count - 1], q[0], p, false, dashStep);
    }

    // Every shape is an outline of points: the brush inside, then the pen
    // along it.
    void shape(const Point* q, int count, bool closedAndFilled, const TPen& p, const TBrush& b) {
        if (count < 2) return;
        int left = q[0].x(), top = q[0].y(), right = left, bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, q[i].x());
            right = std::max(right, q[i].x());
            top = std::min(top, q[i].y());
            bottom = std::max(bottom, q[i].y());
        }
        // A shape wholly outside the clip (a paint of a few damaged places
        // runs every drawing call) costs no more than this.
        if (!meetsWritable(toDevice(left), toDevice(top), toDevice(right + 1), toDevice(bottom + 1),
                           2 * penWidth(p) + 2))
            return;
        if (closedAndFilled) fillPolygon(q, count, b);
        outline(q, count, closedAndFilled, p);
    }
};

namespace {

// The box of a shape whose outline runs through x1..x2-1 and y1..y2-1.
struct Box {
    double left, top, right, bottom;
    double cx() const { return (left + right) / 2; }
    double cy() const { return (top + bottom) / 2; }
    double a() const { return (right - left) / 2; }
    double b() const { return (bottom - top) / 2; }
};

Box pathBox(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    return Box{double(x1), double(y1), double(x2 - 1), double(y2 - 1)};
}

// Points of an elliptic arc on `box`, from the angle `from` over `sweep`
// degrees counter-clockwise on the screen (the ellipse's own angles, 0 to
// the right), appended to q; never more than a few pixels apart. Between
// its ends an arc runs through the points of one grid of angles for the
// whole ellipse, so that every arc, chord and ellipse on the same box takes
// the same path: a chord that erases a cylinder's bottom covers the arc
// drawn there to the pixel.
int arcPoints(const Box& box, double from, double sweep, Point* q, int n, int capacity) {
    const double a = box.a(), b = box.b();
    const int grid = std::clamp(int((a + b) * M_PI / 3), 8, kMaxCurvePoints - 8);
    const double step = 360.0 / grid;
    const auto add = [&](double degrees) {
        const double t = degrees * M_PI / 180.0;
        const Point pt(int(std::lround(box.cx() + a * std::cos(t))), int(std::lround(box.cy() - b * std::sin(t))));
        if (n < capacity && (n == 0 || q[n - 1] != pt)) q[n++] = pt;
    };
    const double to = from + sweep;
    add(from);
    for (double k = std::floor(from / step + 1e-9) + 1; k * step < to - 1e-9 && n < capacity - 1; ++k) add(k * step);
    add(to);
    return n;
}

// The angle of the ray from the box's centre through (x, y), in the
// ellipse's own measure.
double rayAngle(const Box& box, int x, int y) {
    double dx = x - box.cx(), dy = y - box.cy();
    if (box.a() > 0 && box.b() > 0) {
        dx /= box.a();
        dy /= box.b();
    }
    return std::atan2(-dy, dx) * 180.0 / M_PI;
}

// The angle over which the curve runs `pixels` far from the angle t: where
// a flat ellipse turns, a few pixels of curve are many degrees.
double anglePerPixels(const Box& box, double t, double pixels) {
    const double r = t * M_PI / 180.0;
    const double speed = std::sqrt(box.a() * box.a() * std::sin(r) * std::sin(r) +
                                   box.b() * box.b() * std::cos(r) * std::cos(r));
    return speed > 0 ? std::min(20.0, pixels / speed * 180.0 / M_PI) : 0.0;
}

// From the ray through (x3, y3) counter-clockwise to the ray through
// (x4, y4); the same ray twice is the whole ellipse. An open arc runs on a
// little past both rays: the lines a figure joins to its ends start on the
// box, not on the curve, and its outline must close for a flood fill.
int arcBetween(const Box& box, int x3, int y3, int x4, int y4, bool open, Point* q) {
    double start = rayAngle(box, x3, y3);
    double sweep = rayAngle(box, x4, y4) - start;
    while (sweep <= 0) sweep += 360.0;
    if (open && sweep < 360.0) {
        constexpr double kOverrun = 3.0;  // pixels
        const double before = anglePerPixels(box, start, kOverrun);
        const double after = anglePerPixels(box, start + sweep, kOverrun);
        const double grow = std::min(before + after, 360.0 - sweep);
        if (grow > 0) {
            start -= grow * before / (before + after);
            sweep += grow;
        }
    }
    return arcPoints(box, start, sweep, q, 0, kMaxCurvePoints);
}

}  // namespace

TCanvas::TCanvas() : impl_(std::make_unique<Impl>()) {}

TCanvas::~TCanvas() {
    writePendingPicture();
    if (!impl_->store.empty()) frontEnd().pixelsGone(impl_->pixels());
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!impl_->begin(true)) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 <= x1 || y2 <= y1) return;
    Impl& d = *impl_;
    d.box(x1, y1, x2, y2, Brush);
    if (Pen.style == PenStyle::Solid || (Pen.style != PenStyle::Clear && Pen.width > 1)) {
        // A band of the pen's width along each edge.
        const int w = Pen.width > 1 ? Pen.width : 1;
        const int left = x1 - w / 2, top = y1 - w / 2;
        const int right = x2 - 1 - w / 2 + w, bottom = y2 - 1 - w / 2 + w;  // exclusive
        const TBrush pen{Pen.color, BrushStyle::Solid};
        d.box(left, top, right, top + w, pen);
        d.box(left, bottom - w, right, bottom, pen);
        d.box(left, top, left + w, bottom, pen);
        d.box(right - w, top, right, bottom, pen);
    } else if (Pen.style != PenStyle::Clear) {
        const Point corners[4] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
        d.outline(corners, 4, true, Pen);
    }
    d.changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) {
    if (!impl_->begin()) return;
    if (impl_->curveMissesClip(x1, y1, x2, y2, Pen)) return impl_->changed();
    const Box b = pathBox(x1, y1, x2, y2);
    const double rx = std::min(cornerW / 2.0, b.a()), ry = std::min(cornerH / 2.0, b.b());
    // Four quarter ellipses, joined by the straight sides.
    const Box corners[4] = {{b.right - 2 * rx, b.top, b.right, b.top + 2 * ry},
                            {b.left, b.top, b.left + 2 * rx, b.top + 2 * ry},
                            {b.left, b.bottom - 2 * ry, b.left + 2 * rx, b.bottom},
                            {b.right - 2 * rx, b.bottom - 2 * ry, b.right, b.bottom}};
    const std::int32_t key[] = {kRoundRectShape, x1, y1, x2, y2, cornerW, cornerH, Pen.width, int(Pen.style)};
    impl_->rememberedShape(key, int(std::size(key)), Pen, Brush, [&] {
        Point q[kMaxCurvePoints];
        int n = 0;
        for (int i = 0; i < 4; ++i) n = arcPoints(corners[i], 90.0 * i, 90.0, q, n, kMaxCurvePoints / 4 * (i + 1));
        impl_->shape(q, n, true, Pen, Brush);
    });
    impl_->changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!impl_->begin()) return;
    if (impl_->curveMissesClip(x1, y1, x2, y2, Pen)) return impl_->changed();
    const std::int32_t key[] = {kEllipseShape, x1, y1, x2, y2, Pen.width, int(Pen.style)};
    impl_->rememberedShape(key, int(std::size(key)), Pen, Brush, [&] {
        Point q[kMaxCurvePoints];
        const int n = arcPoints(pathBox(x1, y1, x2, y2), 0, 360, q, 0, kMaxCurvePoints);
        impl_->shape(q, n, true, Pen, Brush);
    });
    impl_->changed();
}

void TCanvas::polygonPoints(const TPoint* points, int lastIndex, bool closedAndFilled) {
    if (!impl_->begin() || points == nullptr) return;
    const int count = lastIndex + 1 < kMaxPoints ? lastIndex + 1 : kMaxPoints;
    if (count < 2) return;
    std::int32_t key[2 * kMaxPoints + 3] = {closedAndFilled ? kPolygonShape : kPolylineShape, Pen.width,
                                            int(Pen.style)};
    for (int i = 0; i < count; ++i) {
        key[3 + 2 * i] = points[i].x;
        key[4 + 2 * i] = points[i].y;
    }
    impl_->rememberedShape(key, 3 + 2 * count, Pen, Brush, [&] {
        Point q[kMaxPoints];
        for (int i = 0; i < count; ++i) q[i] = Point(points[i].x, points[i].y);
        impl_->shape(q, count, closedAndFilled, Pen, Brush);
    });
    impl_->changed();
}

void TCanvas::MoveTo(int x, int y) { impl_->penPos = Point(x, y); }

void TCanvas::LineTo(int x, int y) {
    Impl& d = *impl_;
    const Point from = d.penPos;
    d.penPos = Point(x, y);
    if (!d.begin() || Pen.style == PenStyle::Clear) return;
    // The end point too: outlines the game closes with a flood fill meet
    // there, and a missing corner pixel would let the fill out.
    const std::int32_t key[] = {kLineShape, from.x(), from.y(), x, y, Pen.width, int(Pen.style)};
    d.rememberedShape(key, int(std::size(key)), Pen, Brush, [&] {
        int dashStep = 0;
        d.line(from, d.penPos, Pen, true, dashStep);
    });
    d.changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!impl_->begin()) return;
    if (impl_->curveMissesClip(x1, y1, x2, y2, Pen)) return impl_->changed();
    const std::int32_t key[] = {kArcShape, x1, y1, x2, y2, x3, y3, x4, y4, Pen.width, int(Pen.style)};
    impl_->rememberedShape(key, int(std::size(key)), Pen, Brush, [&] {
        Point q[kMaxCurvePoints];
        const int n = arcBetween(pathBox(x1, y1, x2, y2), x3, y3, x4, y4, true, q);
        impl_->shape(q, n, false, Pen, Brush);
    });
    impl_->changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!impl_->begin()) return;
    if (impl_->curveMissesClip(x1, y1, x2, y2, Pen)) return impl_->changed();
    const std::int32_t key[] = {kChordShape, x1, y1, x2, y2, x3, y3, x4, y4, Pen.width, int(Pen.style)};
    impl_->rememberedShape(key, int(std::size(key)), Pen, Brush, [&] {
        Point q[kMaxCurvePoints];
        const int n = arcBetween(pathBox(x1, y1, x2, y2), x3, y3, x4, y4, false, q);
        impl_->shape(q, n, true, Pen, Brush);
    });
    impl_->changed();
}

void TCanvas::FloodFill(int x, int y, TColor borderColour) {
    Impl& d = *impl_;
    if (!d.begin()) return;
    const int w = d.deviceW(), h = d.deviceH();
    const int sx = d.toDevice(x), sy = d.toDevice(y);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    const Rgb32 border = opaque(borderColour);
    const auto line = [&](int row) { return d.bits + std::ptrdiff_t(row) * d.stride; };
    // A clipped fill finds its way only through the clip. Outside it lies
    // the picture of an earlier paint, not the outline this paint has just
    // drawn: an empty base slot that now holds a block is outlined there in
    // black, not silver, so a fill that read it ran round the whole window
    // and coloured everything in the clip that was not its border, the
    // floor's red edge under a key letter included.
    const auto inClip = [&](int px, int py) {
        if (!d.clipOn) return true;
        for (int i = 0; i < d.writableCount; ++i) {
            const TDeviceBox& k = d.writable[i];
            if (px >= k.x1 && px < k.x2 && py >= k.y1 && py < k.y2) return true;
        }
        return false;
    };
    if (!inClip(sx, sy) || (line(sy)[sx] | 0xFF000000u) == border) return;

    // A scan-line fill with its own stack; `filled` marks what is done, so a
    // brush of the colour already there cannot make it run for ever.
    // The marks start cleared and are cleared again after the fill, over
    // the box it reached only: most fills are small, the canvas is not.
    if (d.filledSize != std::size_t(w) * std::size_t(h)) d.makeFillMarks(std::size_t(w) * std::size_t(h));
    if (d.filledSize == 0) return;
    d.seeds.clear();
    int minX = sx, maxX = sx, minY = sy, maxY = sy;
    const auto open = [&](int px, int py) {
        return d.filled[std::size_t(py) * std::size_t(w) + std::size_t(px)] == 0 &&
               (line(py)[px] | 0xFF000000u) != border && inClip(px, py);
    };
    d.seeds.push_back(Point(sx, sy));
    while (!d.seeds.empty()) {
        const Point seed = d.seeds.back();
        d.seeds.pop_back();
        const int py = seed.y();
        if (!open(seed.x(), py)) continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && open(left - 1, py)) --left;
        while (right + 1 < w && open(right + 1, py)) ++right;
        std::memset(&d.filled[std::size_t(py) * std::size_t(w) + std::size_t(left)], 1, std::size_t(right - left + 1));
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            // A seed where each open stretch of the row starts.
            bool wasOpen = false;
            for (int i = left; i <= right; ++i) {
                const bool isOpen = open(i, ny);
                if (isOpen && !wasOpen) d.seeds.push_back(Point(i, ny));
                wasOpen = isOpen;
            }
        }
        d.brushRow(left, right, py, Brush);
    }
    for (int row = minY; row <= maxY; ++row)
        std::memset(&d.filled[std::size_t(row) * std::size_t(w) + std::size_t(minX)], 0, std::size_t(maxX - minX + 1));
    d.changed();
}

void TCanvas::TextOut(int x, int y, const char* text) {
    Impl& d = *impl_;
    if (!d.begin() || text == nullptr) return;
    TTextJob job;
    job.text = text;
    job.font = Font;
    job.box = TRect{x, y, 0, 0};
    job.opaque = Brush.style == BrushStyle::Solid;
    job.background = Brush.color;
    writeText(job);
}

void TCanvas::FillRect(const TRect& r) {
    Impl& d = *impl_;
    const bool wholePicture = !d.clipOn && Brush.style == BrushStyle::Solid && r.width > 0 && r.height > 0 &&
                              d.coversPicture(r.left, r.top, r.left + r.width, r.top + r.height);
    // The window's erase over a picture still all in that colour.
    const bool sameAsPending =
        d.fillPending && Brush.style == BrushStyle::Solid && opaque(Brush.color) == d.pendingColour;
    if (!d.begin(wholePicture || sameAsPending)) return;
    if (wholePicture) {
        d.fillPending = true;
        d.pendingColour = opaque(Brush.color);
        d.touch(0, d.deviceW() - 1, 0, d.deviceH() - 1);
    } else if (sameAsPending) {
        const int x1 = std::max({0, d.wx1, d.toDevice(r.left)});
        const int x2 = std::min({d.deviceW(), d.wx2, d.toDevice(double(r.left) + r.width)});
        const int y1 = std::max({0, d.wy1, d.toDevice(r.top)});
        const int y2 = std::min({d.deviceH(), d.wy2, d.toDevice(double(r.top) + r.height)});
        if (x1 < x2 && y1 < y2) d.touch(x1, x2 - 1, y1, y2 - 1);
    } else {
        d.box(r.left, r.top, r.left + r.width, r.top + r.height, Brush);
    }
    d.changed();
}

void TCanvas::TextRect(const TRect& r, const char* text, Alignment alignment, bool centredVertically) {
    Impl& d = *impl_;
    if (!d.begin() || text == nullptr) return;
    TTextJob job;
    job.text = text;
    job.font = Font;
    job.inBox = true;
    job.box = r;
    job.alignment = alignment;
    job.centredVertically = centredVertically;
    writeText(job);
}

void TCanvas::writeText(const TTextJob& job) {
    Impl& d = *impl_;
    // The front end blends text with what is under it: not with pixels
    // whose alpha a picture being taken has cleared.
    if (d.taking) {
        d.takingSpoiled = true;
        d.stopTaking();
    }
    TRect written{};
    if (frontEnd().drawText(d.pixels(), d.clipOn ? &d.clip : nullptr, job, written)) {
        // The front end's text counts as its box.
        const double area = double(written.width) * written.height * d.dpr * d.dpr;
        d.written += area > 0 ? std::uint64_t(area) : 0;
        d.changed(written);
    }
}

void TCanvas::setClip(int x1, int y1, int x2, int y2) {
    TBoxList boxes;
    boxes.add(TRect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)});
    setClip(boxes);
}

void TCanvas::setClip(const TBoxList& boxes) {
    impl_->clipOn = true;
    impl_->clip = boxes;
}

void TCanvas::clearClip() { impl_->clipOn = false; }

bool TCanvas::clipped() const { return impl_->clipOn; }

TColor TCanvas::Pixel(int x, int y) const {
    const Impl& d = *impl_;
    if (d.store.empty()) return 0xFFFFFFFFu;
    d.settle();
    const int px = d.toDevice(x), py = d.toDevice(y);
    if (px < 0 || py < 0 || px >= d.deviceW() || py >= d.deviceH()) return 0xFFFFFFFFu;
    return d.store.data()[std::size_t(py) * std::size_t(d.devW) + std::size_t(px)] & 0xFFFFFFu;
}

void TCanvas::setSize(int width, int height, double devicePixelRatio) {
    Impl& d = *impl_;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (devicePixelRatio <= 0) devicePixelRatio = 1.0;
    if (width == d.width && height == d.height && devicePixelRatio == d.dpr) return;
    d.settle();
    d.stopTaking();
    if (!d.store.empty()) frontEnd().pixelsGone(d.pixels());
    d.width = width;
    d.height = height;
    d.dpr = devicePixelRatio;
    if (width == 0 || height == 0) {
        d.store = CanvasMemory();
        d.devW = d.devH = 0;
        d.forgetShapes();
        d.tileClock = std::vector<std::uint32_t>();
        ++d.pictureOfCanvas;
        return;
    }
    const int w = int(std::ceil(width * devicePixelRatio)), h = int(std::ceil(height * devicePixelRatio));
    const std::size_t count = std::size_t(w) * std::size_t(h);
    if (d.store.empty()) {
        // A first picture all in the background colour, written by the
        // first operation that needs it (most often the first paint's
        // erase, which takes it in with its own).
        d.store = CanvasMemory::make(count);
        d.devW = d.store.empty() ? 0 : w;
        d.devH = d.store.empty() ? 0 : h;
        d.fillPending = !d.store.empty();
        d.pendingColour = opaque(d.background);
    } else if (count <= d.store.capacity()) {
        d.keepPicture(d.store.data(), w, h);
    } else {
        CanvasMemory next = CanvasMemory::make(count);
        if (!next.empty()) {
            const Rgb32* from = d.store.data();
            const int keepW = std::min(w, d.devW), keepH = std::min(h, d.devH);
            for (int row = 0; row < keepH; ++row)
                std::memcpy(next.data() + std::size_t(row) * std::size_t(w),
                            from + std::size_t(row) * std::size_t(d.devW), std::size_t(keepW) * sizeof(Rgb32));
            d.fillOutside(next.data(), w, h, keepW, keepH);
        }
        d.store = std::move(next);
        d.devW = d.store.empty() ? 0 : w;
        d.devH = d.store.empty() ? 0 : h;
    }
    if (d.store.empty()) {
        d.width = d.height = 0;
        return;
    }
    // The flood fill's work areas are made with the picture, so that no
    // fill during play allocates.
    d.makeFillMarks(count);
    d.seeds.reserve(std::size_t(w + h) * 4);
    d.sortColumnsByPhase();
    d.patternRow.assign(std::size_t(w), 0);
    d.makeTiles();
    // Shapes were worked out for the old picture's edges and ratio.
    if (d.shapeSlots.empty()) d.makeShapeStore();
    else d.forgetShapes();
}

void TCanvas::setBackgroundColour(TColor c) { impl_->background = c; }

int TCanvas::width() const { return impl_->width; }
int TCanvas::height() const { return impl_->height; }

TPixels TCanvas::pixels() const { return impl_->pixels(); }


TPicture::~TPicture() {
    if (pendingOn_ != nullptr) pendingOn_->writePendingPicture();
}

void TPicture::clear() {
    if (pendingOn_ != nullptr) pendingOn_->writePendingPicture();
    // The room stays: the same picture is taken again after a change.
    runs_.clear();
    pieces_.clear();
    pixels_.clear();
    box_ = TRect{};
    coveredBy_ = nullptr;
    made_ = shown_ = false;
}

std::size_t TPicture::bytes() const {
    return runs_.capacity() * sizeof(Run) + pieces_.capacity() * sizeof(Piece) +
           pixels_.capacity() * sizeof(std::uint32_t);
}

// A frame or a set of slots is a few colours in long rows: a stretch of one
// colour this long or longer is kept as its colour, shorter ones as pixels.
void TPicture::takeRun(int y, int x1, int x2, const std::uint32_t* line) {
    constexpr int kLongStretch = 8;
    const std::size_t first = pieces_.size();
    for (int x = x1; x < x2;) {
        int end = x + 1;
        while (end < x2 && line[end] == line[x]) ++end;
        if (end - x >= kLongStretch) {
            pieces_.push_back(Piece{std::uint32_t(end - x), line[x]});
        } else if (pieces_.size() > first && (pieces_.back().length & Piece::kPixels) != 0) {
            pieces_.back().length += std::uint32_t(end - x);
            pixels_.insert(pixels_.end(), line + x, line + end);
        } else {
            pieces_.push_back(Piece{Piece::kPixels | std::uint32_t(end - x), std::uint32_t(pixels_.size())});
            pixels_.insert(pixels_.end(), line + x, line + end);
        }
        x = end;
    }
    runs_.push_back(Run{y, x1, x2 - x1, std::uint32_t(first), std::uint32_t(pieces_.size() - first)});
}

// The run just taken, when the row above has the same one, shares its
// pieces: the sides of a frame repeat row after row.
void TPicture::shareRunAbove(std::size_t rowAbove, std::size_t row) {
    Run& run = runs_.back();
    const Run* above = nullptr;
    for (std::size_t r = rowAbove; r < row && runs_[r].x <= run.x; ++r)
        if (runs_[r].x == run.x && runs_[r].length == run.length && runs_[r].pieceCount == run.pieceCount) above = &runs_[r];
    if (above == nullptr) return;
    const Piece* mine = pieces_.data() + run.firstPiece;
    const Piece* theirs = pieces_.data() + above->firstPiece;
    for (std::uint32_t i = 0; i < run.pieceCount; ++i) {
        const std::uint32_t length = mine[i].length;
        if (length != theirs[i].length) return;
        if ((length & Piece::kPixels) == 0 ? mine[i].value != theirs[i].value
                                           : !std::equal(pixels_.begin() + mine[i].value,
                                                         pixels_.begin() + mine[i].value + (length & ~Piece::kPixels),
                                                         pixels_.begin() + theirs[i].value))
            return;
    }
    // Its pixels, if any, are the last taken, from its first piece of pixels on.
    for (std::uint32_t i = 0; i < run.pieceCount; ++i) {
        if ((mine[i].length & Piece::kPixels) != 0) {
            pixels_.resize(mine[i].value);
            break;
        }
    }
    pieces_.resize(run.firstPiece);
    run.firstPiece = above->firstPiece;
}

bool TPicture::covers(const TPicture& inner) const {
    if (!made_ || !inner.made_ || inner.canvasPicture_ != canvasPicture_) return false;
    const int x1 = inner.deviceLeft_ - 1, x2 = inner.deviceRight_ + 1;
    std::size_t r = 0;
    for (int y = inner.deviceTop_ - 1; y < inner.deviceBottom_ + 1; ++y) {
        // Rows and the runs in them come in order: the run holding x1, then
        // the runs that follow it without a gap, up to x2.
        while (r < runs_.size() && (runs_[r].y < y || (runs_[r].y == y && runs_[r].x + runs_[r].length <= x1))) ++r;
        int x = x1;
        for (std::size_t k = r; k < runs_.size() && runs_[k].y == y && runs_[k].x <= x && x < x2; ++k)
            x = runs_[k].x + runs_[k].length;
        if (x < x2) return false;
    }
    return true;
}

bool TCanvas::BeginPicture(const TRect& area) {
    Impl& d = *impl_;
    if (d.taking || d.clipOn || !d.begin()) return false;
    const TDeviceBox k{std::max(0, d.toDevice(area.left)), std::max(0, d.toDevice(area.top)),
                            std::min(d.devW, d.toDevice(double(area.left) + area.width)),
                            std::min(d.devH, d.toDevice(double(area.top) + area.height))};
    if (k.empty()) return false;
    d.setAreaAlpha(k, false);
    d.taking = true;
    d.takingSpoiled = false;
    d.takingArea = k;
    d.taken = TDeviceBox{};
    return true;
}

bool TCanvas::EndPicture(TPicture& picture) {
    Impl& d = *impl_;
    picture.clear();
    if (!d.taking) return false;
    const TDeviceBox& k = d.takingArea;
    const TDeviceBox& t = d.taken;
    const bool inside = t.empty() || (t.x1 >= k.x1 && t.y1 >= k.y1 && t.x2 <= k.x2 && t.y2 <= k.y2);
    if (!d.takingSpoiled && inside) {
        std::size_t rowAbove = 0, row = 0;  // where the runs of the row above, and of this one, start
        for (int y = k.y1; y < k.y2; ++y) {
            const Rgb32* line = d.store.data() + std::size_t(y) * std::size_t(d.devW);
            for (int x = k.x1; x < k.x2;) {
                if ((line[x] >> 24) == 0) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < k.x2 && (line[end] >> 24) != 0) ++end;
                picture.takeRun(y, x, end, line);
                picture.shareRunAbove(rowAbove, row);
                x = end;
            }
            rowAbove = row;
            row = picture.runs_.size();
        }
        picture.runs_.shrink_to_fit();
        picture.pieces_.shrink_to_fit();
        picture.pixels_.shrink_to_fit();
        picture.deviceLeft_ = t.x1, picture.deviceRight_ = t.x2;
        picture.deviceTop_ = t.y1, picture.deviceBottom_ = t.y2;
        picture.box_ = d.clientBox(t);
        picture.canvasPicture_ = d.pictureOfCanvas;
        picture.shownAt_ = d.clock;
        picture.shown_ = true;
        picture.made_ = true;
    }
    d.stopTaking();
    return picture.made_;
}

bool TCanvas::DrawPicture(TPicture& picture) {
    Impl& d = *impl_;
    const bool current = picture.made_ && picture.canvasPicture_ == d.pictureOfCanvas;
    // Right after another picture copied in whole: both are written now.
    TPicture* under = current && !d.clipOn && d.pendingPicture != &picture ? d.pendingPicture : nullptr;
    if (under != nullptr) {
        d.pendingPicture = nullptr;
        under->pendingOn_ = nullptr;
    }
    if (!d.begin()) return false;
    if (!current) return false;
    if (under != nullptr) {
        d.copyPicture(*under, &picture);
        // Then this one, a tick later: the one under it no longer holds
        // the tiles it covers.
        d.tick();
        d.copyPicture(picture, nullptr);
        d.markTiles(picture.deviceLeft_, picture.deviceRight_ - 1, picture.deviceTop_, picture.deviceBottom_ - 1);
        under->coveredBy_ = &picture;
        under->coveredAt_ = picture.shownAt_;
    } else if (!d.clipOn && !d.taking) {
        // Written when something comes next; the change is its box.
        d.pendingPicture = &picture;
        picture.pendingOn_ = this;
        d.tx1 = picture.deviceLeft_, d.tx2 = picture.deviceRight_;
        d.ty1 = picture.deviceTop_, d.ty2 = picture.deviceBottom_;
    } else {
        d.copyPicture(picture, nullptr);
    }
    d.changed();
    return true;
}

void TCanvas::writePendingPicture() {
    if (impl_->pendingPicture != nullptr) impl_->copyPendingPicture();
}

std::uint64_t TCanvas::operationsDone() const { return impl_->operations; }

TRect TCanvas::lastChange() const { return impl_->lastChange; }

std::uint64_t TCanvas::pixelsWritten() const { return impl_->written; }

void TCanvas::setChangedHook(void (*hook)(void*), void* context) {
    impl_->hook = hook;
    impl_->hookContext = context;
}

// ---- Pixels kept and put back -------------------------------------------------

TDeviceBox TCanvas::deviceBox(const TRect& box) const {
    const Impl& d = *impl_;
    if (d.store.empty() || box.width <= 0 || box.height <= 0) return TDeviceBox{};
    const TDeviceBox k{std::max(0, d.toDevice(box.left)), std::max(0, d.toDevice(box.top)),
                       std::min(d.devW, d.toDevice(double(box.left) + box.width)),
                       std::min(d.devH, d.toDevice(double(box.top) + box.height))};
    return k.empty() ? TDeviceBox{} : k;
}

// A picture copied in but not written yet is written first: its tiles then
// carry the clock of its own operation, not a later one's.
TCanvasTime TCanvas::now() const {
    const Impl& d = *impl_;
    d.settle();
    return TCanvasTime{d.pictureOfCanvas, d.clock};
}

bool TCanvas::untouchedSince(const TCanvasTime& then, const TDeviceBox& box) const {
    const Impl& d = *impl_;
    d.settle();
    if (then.picture != d.pictureOfCanvas || d.tileClock.empty() || box.empty()) return false;
    for (int ty = box.y1 >> Impl::kTileShift; ty <= (box.y2 - 1) >> Impl::kTileShift; ++ty) {
        const std::uint32_t* tiles = &d.tileClock[std::size_t(ty) * std::size_t(d.tilesW)];
        for (int tx = box.x1 >> Impl::kTileShift; tx <= (box.x2 - 1) >> Impl::kTileShift; ++tx)
            if (tiles[tx] > then.clock) return false;
    }
    return true;
}

void TCanvas::PutPixels(const TDeviceBox& box, const std::uint32_t* from, int fromStride) {
    Impl& d = *impl_;
    if (!d.begin() || from == nullptr) return;
    const int x1 = std::max(box.x1, 0), x2 = std::min(box.x2, d.devW);
    for (int y = std::max(box.y1, 0); y < std::min(box.y2, d.devH) && x1 < x2; ++y)
        d.copyRow(y, x1, x2, from + std::ptrdiff_t(y - box.y1) * fromStride + (x1 - box.x1));
    d.changed();
}

void TCanvas::copyTo(TCanvasCopy& copy) const {
    const Impl& d = *impl_;
    d.settle();
    copy.pixels.assign(d.store.data(), d.store.data() + std::size_t(d.devW) * std::size_t(d.devH));
    copy.tileClocks = d.tileClock;
    copy.picture = d.pictureOfCanvas;
}

void TCanvas::restore(const TCanvasCopy& copy) {
    Impl& d = *impl_;
    d.settle();
    if (copy.picture != d.pictureOfCanvas || copy.pixels.size() != std::size_t(d.devW) * std::size_t(d.devH)) return;
    std::copy(copy.pixels.begin(), copy.pixels.end(), d.store.data());
    d.tileClock = copy.tileClocks;
}

}  // namespace platform
