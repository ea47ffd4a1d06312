// The canvas: a QImage at device resolution. Fills, pens and flood fills
// write its pixels directly, with the classic rules, so every colour is
// exact and every outline is a connected line that a flood fill cannot
// cross; only text goes through a QPainter (kept open between texts, ended
// before the image is handed out).
//
// Boxes: (x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1, and a pen of width w
// runs along that outline, centred on it (from e - w/2 over w pixels).
// Shapes: a pixel is inside when its centre is (alternate rule).
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Widgets_p.h"

namespace platform {

namespace {

constexpr int kHatchSpacing = 8;
constexpr int kMaxCurvePoints = 400;

int wrap(int v) { return ((v % kHatchSpacing) + kHatchSpacing) % kHatchSpacing; }

// Hatches are laid out in client pixels from the window's corner.
bool onHatch(BrushStyle style, int x, int y) {
    if (style == BrushStyle::Vertical) return wrap(x) == 0;
    return wrap(x - y) == 0 || wrap(x + y) == kHatchSpacing - 1;  // both diagonals
}

QRgb opaque(TColor c) { return 0xFF000000u | (c & 0xFFFFFFu); }

struct PointF {
    double x, y;
};

}  // namespace

struct TCanvas::Impl {
    QImage image;
    double dpr = 1.0;
    int width = 0;
    int height = 0;
    TColor background = clWhite;
    void (*hook)(void*) = nullptr;
    void* hookContext = nullptr;
    QPoint penPos;

    QRgb* bits = nullptr;
    int stride = 0;  // pixels per line

    // The clip, boxes in client pixels, and the device pixels that may be
    // written, as begin() finds them: the boxes, and the box around them,
    // [wx1, wx2) x [wy1, wy2).
    bool clipOn = false;
    TBoxList clip;
    struct DeviceBox {
        int x1, y1, x2, y2;
    };
    DeviceBox writable[TBoxList::kCapacity] = {};
    int writableCount = 0;
    int wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    bool painterClipped = false;

    // Text only. The font it holds, so that an unchanged font costs nothing.
    QPainter painter;
    bool fontSet = false;
    TFont font;
    char fontName[40] = {};

    // Flood fill work areas, kept between fills.
    std::vector<std::uint8_t> filled;
    std::vector<QPoint> seeds;

    // Texts on an opaque background, rendered once and then copied: the game
    // draws the same few marks over and over, and copying never allocates.
    struct CachedText {
        char text[32] = {};
        char fontName[40] = {};
        TFont font{};
        TColor background = 0;
        double dpr = 0;
        QImage picture;
    };
    static constexpr int kCachedTexts = 16;
    CachedText texts[kCachedTexts];
    int nextText = 0;

    const QImage& renderedText(const char* text, const TFont& f, TColor background) {
        for (CachedText& t : texts) {
            if (t.dpr == dpr && t.background == background && sameFont(t.font, f) &&
                std::strcmp(t.text, text) == 0)
                return t.picture;
        }
        CachedText& t = texts[nextText];
        nextText = (nextText + 1) % kCachedTexts;
        std::strncpy(t.text, text, sizeof t.text - 1);
        std::strncpy(t.fontName, f.name ? f.name : "", sizeof t.fontName - 1);
        t.font = f;
        t.font.name = t.fontName;
        t.background = background;
        t.dpr = dpr;
        const QFont qfont = toQFont(f);
        const QFontMetrics metrics(qfont);
        const QString s = QString::fromLatin1(text);
        const int w = std::max(1, metrics.horizontalAdvance(s));
        const int h = std::max(1, metrics.height());
        QImage picture(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)), QImage::Format_RGB32);
        picture.setDevicePixelRatio(dpr);
        picture.fill(toQColor(background));
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(qfont);
        p.setPen(toQColor(f.color));
        p.drawText(QPoint(0, metrics.ascent()), s);
        p.end();
        t.picture = std::move(picture);
        return t.picture;
    }
    void blit(const QImage& picture, int x, int y) {
        const int dx = toDevice(x), dy = toDevice(y);
        for (int r = 0; r < picture.height(); ++r) {
            const int row = dy + r;
            if (row < wy1 || row >= wy2) continue;
            const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(r));
            for (int i = 0; i < writableCount; ++i) {
                const DeviceBox& k = writable[i];
                if (row < k.y1 || row >= k.y2) continue;
                const int first = std::max(0, k.x1 - dx);
                const int last = std::min(picture.width(), k.x2 - dx);
                if (first < last)
                    std::memcpy(bits + std::ptrdiff_t(row) * stride + dx + first, from + first,
                                std::size_t(last - first) * sizeof(QRgb));
            }
        }
    }

    bool begin() {
        if (image.isNull()) return false;
        // Someone holds a copy of the picture: ours must become our own
        // before it is written, and a painter must not stay on the old one.
        if (!image.isDetached()) end();
        bits = reinterpret_cast<QRgb*>(image.bits());
        stride = int(image.bytesPerLine() / sizeof(QRgb));
        writableCount = 0;
        if (!clipOn) {
            writable[writableCount++] = DeviceBox{0, 0, deviceW(), deviceH()};
        } else {
            for (int i = 0; i < clip.count; ++i) {
                const TRect& r = clip.boxes[i];
                const DeviceBox k{std::max(0, toDevice(r.left)), std::max(0, toDevice(r.top)),
                                  std::min(deviceW(), toDevice(double(r.left) + r.width)),
                                  std::min(deviceH(), toDevice(double(r.top) + r.height))};
                if (k.x1 < k.x2 && k.y1 < k.y2) writable[writableCount++] = k;
            }
        }
        wx1 = wy1 = wx2 = wy2 = 0;
        for (int i = 0; i < writableCount; ++i) {
            const DeviceBox& k = writable[i];
            wx1 = i == 0 ? k.x1 : std::min(wx1, k.x1);
            wy1 = i == 0 ? k.y1 : std::min(wy1, k.y1);
            wx2 = std::max(wx2, k.x2);
            wy2 = std::max(wy2, k.y2);
        }
        return true;
    }
    // Runs draw(area) for each part of the canvas a text may be written on
    // within `inside`: the whole of it, or each clip box's share.
    template <class Draw>
    void forEachTextArea(const QRect& inside, Draw draw) {
        if (!clipOn) {
            const QRect area = QRect(0, 0, width, height) & inside;
            if (!area.isEmpty()) draw(area);
            return;
        }
        for (int i = 0; i < clip.count; ++i) {
            const TRect& r = clip.boxes[i];
            const QRect area = QRect(r.left, r.top, r.width, r.height) & inside;
            if (!area.isEmpty()) draw(area);
        }
    }
    // The painter writes inside `area` only. A text that may cover the
    // whole canvas needs no clip, and setting one costs.
    void clipPainter(QPainter& p, const QRect& area) {
        if (area == QRect(0, 0, width, height)) {
            if (painterClipped) p.setClipping(false);
            painterClipped = false;
            return;
        }
        p.setClipRect(area);
        painterClipped = true;
    }
    QPainter& textPainter() {
        if (!painter.isActive()) {
            painter.begin(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            fontSet = false;
            painterClipped = false;
        }
        return painter;
    }
    void end() {
        if (painter.isActive()) painter.end();
    }
    void changed() {
        if (hook) hook(hookContext);
    }

    void useFont(const TFont& f) {
        if (fontSet && sameFont(f, font)) return;
        fontSet = true;
        std::strncpy(fontName, f.name ? f.name : "", sizeof fontName - 1);
        font = f;
        font.name = fontName;
        painter.setFont(toQFont(f));
    }

    int deviceW() const { return image.width(); }
    int deviceH() const { return image.height(); }
    int toDevice(double v) const { return int(std::floor(v * dpr)); }
    int toLogical(int v) const { return dpr == 1.0 ? v : int(std::floor(v / dpr)); }

    // ---- Rows of pixels (device coordinates, both ends included) ------------

    void row(int x1, int x2, int y, QRgb c) {
        if (y < wy1 || y >= wy2) return;
        QRgb* line = bits + std::ptrdiff_t(y) * stride;
        for (int i = 0; i < writableCount; ++i) {
            const DeviceBox& k = writable[i];
            if (y < k.y1 || y >= k.y2) continue;
            const int a = std::max(x1, k.x1), b = std::min(x2, k.x2 - 1);
            if (a <= b) std::fill_n(line + a, b - a + 1, c);
        }
    }
    void column(int x, int y1, int y2, QRgb c) {
        if (x < wx1 || x >= wx2) return;
        for (int i = 0; i < writableCount; ++i) {
            const DeviceBox& k = writable[i];
            if (x < k.x1 || x >= k.x2) continue;
            const int a = std::max(y1, k.y1), b = std::min(y2, k.y2 - 1);
            for (int y = a; y <= b; ++y) bits[std::ptrdiff_t(y) * stride + x] = c;
        }
    }
    // A row in the brush: all of it, or the hatch's pixels only.
    void brushRow(int x1, int x2, int y, const TBrush& b) {
        const QRgb c = opaque(b.color);
        if (b.style == BrushStyle::Solid) {
            row(x1, x2, y, c);
            return;
        }
        if (y < wy1 || y >= wy2) return;
        QRgb* line = bits + std::ptrdiff_t(y) * stride;
        const int ly = toLogical(y);
        for (int i = 0; i < writableCount; ++i) {
            const DeviceBox& k = writable[i];
            if (y < k.y1 || y >= k.y2) continue;
            const int last = std::min(x2, k.x2 - 1);
            for (int x = std::max(x1, k.x1); x <= last; ++x)
                if (onHatch(b.style, toLogical(x), ly)) line[x] = c;
        }
    }
    // A box of client pixels [x1, x2) x [y1, y2).
    void box(int x1, int y1, int x2, int y2, const TBrush& b) {
        const int dx1 = toDevice(x1), dx2 = toDevice(x2), dy1 = toDevice(y1), dy2 = toDevice(y2);
        if (b.style == BrushStyle::Vertical) {
            // Whole columns: the window's background is one of these.
            const QRgb c = opaque(b.color);
            for (int x = std::max(dx1, 0); x < std::min(dx2, deviceW()); ++x)
                if (onHatch(b.style, toLogical(x), 0)) column(x, dy1, dy2 - 1, c);
            return;
        }
        for (int y = std::max(dy1, 0); y < std::min(dy2, deviceH()); ++y) brushRow(dx1, dx2 - 1, y, b);
    }

    // ---- Polygon fill --------------------------------------------------------

    // Pixels whose centres lie inside the outline, alternate rule.
    void fillPolygon(const QPoint* q, int count, const TBrush& b) {
        int top = q[0].y(), bottom = q[0].y();
        for (int i = 1; i < count; ++i) {
            top = std::min(top, q[i].y());
            bottom = std::max(bottom, q[i].y());
        }
        const int dy1 = std::max(0, toDevice(top)), dy2 = std::min(deviceH() - 1, toDevice(bottom) + 1);
        double cross[kMaxCurvePoints];
        for (int y = dy1; y <= dy2; ++y) {
            const double sy = (y + 0.5) / dpr;  // the row's centre in client pixels
            int n = 0;
            for (int i = 0, j = count - 1; i < count; j = i++) {
                const QPoint a = q[j], c = q[i];
                if ((a.y() > sy) == (c.y() > sy)) continue;
                const double x = a.x() + (sy - a.y()) * (c.x() - a.x()) / double(c.y() - a.y());
                int k = n++;
                while (k > 0 && cross[k - 1] > x) {
                    cross[k] = cross[k - 1];
                    --k;
                }
                cross[k] = x;
            }
            for (int k = 0; k + 1 < n; k += 2) {
                // Centres x + 0.5 from the one crossing up to the next.
                const int first = int(std::ceil(cross[k] * dpr - 0.5));
                const int last = int(std::ceil(cross[k + 1] * dpr - 0.5)) - 1;
                if (first <= last) brushRow(first, last, y, b);
            }
        }
    }

    // ---- The pen --------------------------------------------------------------

    int penWidth(const TPen& p) const {
        const int w = p.width > 1 ? p.width : 1;
        return std::max(1, int(std::lround(w * dpr)));
    }
    // A pen wider than one pixel: every pixel whose centre lies within w/2
    // of the piece, ends rounded. Being exact, a shape's stroke never reaches
    // past the stroke and fill of a larger shape around it, so erasing a cell
    // with the largest shape leaves nothing of a smaller one behind; sweeping
    // a band of whole pixels instead put diagonal pieces one pixel off their
    // line at the corners. An odd width is centred on the pixels the outline
    // runs through, as a box's band of w pixels starting at e - w/2 is.
    void wideLine(QPoint from, QPoint to, int w, QRgb c) {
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
    void line(QPoint from, QPoint to, const TPen& p, bool lastPixel, int& dashStep) {
        const QRgb c = opaque(p.color);
        const int w = penWidth(p);
        const QPoint a(toDevice(from.x()), toDevice(from.y())), b(toDevice(to.x()), toDevice(to.y()));
        const bool broken = p.width <= 1 && (p.style == PenStyle::Dot || p.style == PenStyle::Dash);
        if (w > 1 && !broken) {
            wideLine(a, b, w, c);
            return;
        }
        // A thin pen, or a dotted one (thin on the window, as many device
        // pixels across as the pixel ratio gives it).
        const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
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
    void outline(const QPoint* q, int count, bool closed, const TPen& p) {
        if (p.style == PenStyle::Clear) return;
        int dashStep = 0;
        for (int i = 0; i + 1 < count; ++i) line(q[i], q[i + 1], p, !closed && i + 2 == count, dashStep);
        if (closed) line(q[count - 1], q[0], p, false, dashStep);
    }

    // Every shape is an outline of points: the brush inside, then the pen
    // along it.
    void shape(const QPoint* q, int count, bool closedAndFilled, const TPen& p, const TBrush& b) {
        if (count < 2) return;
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
int arcPoints(const Box& box, double from, double sweep, QPoint* q, int n, int capacity) {
    const double a = box.a(), b = box.b();
    const int grid = std::clamp(int((a + b) * M_PI / 3), 8, kMaxCurvePoints - 8);
    const double step = 360.0 / grid;
    const auto add = [&](double degrees) {
        const double t = degrees * M_PI / 180.0;
        const QPoint pt(int(std::lround(box.cx() + a * std::cos(t))), int(std::lround(box.cy() - b * std::sin(t))));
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
int arcBetween(const Box& box, int x3, int y3, int x4, int y4, bool open, QPoint* q) {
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

TCanvas::~TCanvas() { impl_->end(); }

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!impl_->begin()) return;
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
        const QPoint corners[4] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
        d.outline(corners, 4, true, Pen);
    }
    d.changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) {
    if (!impl_->begin()) return;
    const Box b = pathBox(x1, y1, x2, y2);
    const double rx = std::min(cornerW / 2.0, b.a()), ry = std::min(cornerH / 2.0, b.b());
    // Four quarter ellipses, joined by the straight sides.
    const Box corners[4] = {{b.right - 2 * rx, b.top, b.right, b.top + 2 * ry},
                            {b.left, b.top, b.left + 2 * rx, b.top + 2 * ry},
                            {b.left, b.bottom - 2 * ry, b.left + 2 * rx, b.bottom},
                            {b.right - 2 * rx, b.bottom - 2 * ry, b.right, b.bottom}};
    QPoint q[kMaxCurvePoints];
    int n = 0;
    for (int i = 0; i < 4; ++i) n = arcPoints(corners[i], 90.0 * i, 90.0, q, n, kMaxCurvePoints / 4 * (i + 1));
    impl_->shape(q, n, true, Pen, Brush);
    impl_->changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!impl_->begin()) return;
    QPoint q[kMaxCurvePoints];
    const int n = arcPoints(pathBox(x1, y1, x2, y2), 0, 360, q, 0, kMaxCurvePoints);
    impl_->shape(q, n, true, Pen, Brush);
    impl_->changed();
}

void TCanvas::polygonPoints(const TPoint* points, int lastIndex, bool closedAndFilled) {
    if (!impl_->begin() || points == nullptr) return;
    const int count = lastIndex + 1 < kMaxPoints ? lastIndex + 1 : kMaxPoints;
    if (count < 2) return;
    QPoint q[kMaxPoints];
    for (int i = 0; i < count; ++i) q[i] = QPoint(points[i].x, points[i].y);
    impl_->shape(q, count, closedAndFilled, Pen, Brush);
    impl_->changed();
}

void TCanvas::MoveTo(int x, int y) { impl_->penPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
    Impl& d = *impl_;
    const QPoint from = d.penPos;
    d.penPos = QPoint(x, y);
    if (!d.begin() || Pen.style == PenStyle::Clear) return;
    // The end point too: outlines the game closes with a flood fill meet
    // there, and a missing corner pixel would let the fill out.
    int dashStep = 0;
    d.line(from, d.penPos, Pen, true, dashStep);
    d.changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!impl_->begin()) return;
    QPoint q[kMaxCurvePoints];
    const int n = arcBetween(pathBox(x1, y1, x2, y2), x3, y3, x4, y4, true, q);
    impl_->shape(q, n, false, Pen, Brush);
    impl_->changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!impl_->begin()) return;
    QPoint q[kMaxCurvePoints];
    const int n = arcBetween(pathBox(x1, y1, x2, y2), x3, y3, x4, y4, false, q);
    impl_->shape(q, n, true, Pen, Brush);
    impl_->changed();
}

void TCanvas::FloodFill(int x, int y, TColor borderColour) {
    Impl& d = *impl_;
    if (!d.begin()) return;
    const int w = d.deviceW(), h = d.deviceH();
    const int sx = d.toDevice(x), sy = d.toDevice(y);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    const QRgb border = opaque(borderColour);
    const auto line = [&](int row) { return d.bits + std::ptrdiff_t(row) * d.stride; };
    if ((line(sy)[sx] | 0xFF000000u) == border) return;

    // A scan-line fill with its own stack; `filled` marks what is done, so a
    // brush of the colour already there cannot make it run for ever.
    // The marks start cleared and are cleared again after the fill, over
    // the box it reached only: most fills are small, the canvas is not.
    if (d.filled.size() != std::size_t(w) * std::size_t(h)) d.filled.assign(std::size_t(w) * std::size_t(h), 0);
    d.seeds.clear();
    int minX = sx, maxX = sx, minY = sy, maxY = sy;
    const auto open = [&](int px, int py) {
        return d.filled[std::size_t(py) * std::size_t(w) + std::size_t(px)] == 0 &&
               (line(py)[px] | 0xFF000000u) != border;
    };
    d.seeds.push_back(QPoint(sx, sy));
    while (!d.seeds.empty()) {
        const QPoint seed = d.seeds.back();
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
            for (int i = left; i <= right; ++i) {
                if (open(i, ny) && (i == left || !open(i - 1, ny))) d.seeds.push_back(QPoint(i, ny));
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
    if (Brush.style == BrushStyle::Solid && std::strlen(text) < sizeof d.texts[0].text) {
        d.blit(d.renderedText(text, Font, Brush.color), x, y);
        d.changed();
        return;
    }
    bool drawn = false;
    d.forEachTextArea(QRect(0, 0, d.width, d.height), [&](const QRect& area) {
        QPainter& p = d.textPainter();
        d.clipPainter(p, area);
        d.useFont(Font);
        const QString s = QString::fromLatin1(text);
        const QFontMetrics metrics = p.fontMetrics();
        const QRect covered(x, y, metrics.horizontalAdvance(s), metrics.height());
        if (Brush.style == BrushStyle::Solid) p.fillRect(covered, toQColor(Brush.color));
        p.setPen(toQColor(Font.color));
        p.drawText(QPoint(x, y + metrics.ascent()), s);
        drawn = true;
    });
    if (drawn) d.changed();
}

void TCanvas::FillRect(const TRect& r) {
    if (!impl_->begin()) return;
    impl_->box(r.left, r.top, r.left + r.width, r.top + r.height, Brush);
    impl_->changed();
}

void TCanvas::TextRect(const TRect& r, const char* text, Alignment alignment, bool centredVertically) {
    Impl& d = *impl_;
    if (!d.begin() || text == nullptr) return;
    const QRect box(r.left, r.top, r.width, r.height);
    int flags = Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;
    flags |= alignment == Alignment::Center  ? Qt::AlignHCenter
             : alignment == Alignment::Right ? Qt::AlignRight
                                             : Qt::AlignLeft;
    flags |= centredVertically ? Qt::AlignVCenter : Qt::AlignTop;
    bool drawn = false;
    d.forEachTextArea(box, [&](const QRect& area) {
        QPainter& p = d.textPainter();
        d.clipPainter(p, area);
        d.useFont(Font);
        p.setPen(toQColor(Font.color));
        p.drawText(box, flags, QString::fromLatin1(text));
        drawn = true;
    });
    if (drawn) d.changed();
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
    Impl& d = *impl_;
    if (d.image.isNull()) return 0xFFFFFFFFu;
    d.end();
    const int px = d.toDevice(x), py = d.toDevice(y);
    if (px < 0 || py < 0 || px >= d.deviceW() || py >= d.deviceH()) return 0xFFFFFFFFu;
    return d.image.pixel(px, py) & 0xFFFFFFu;
}

void TCanvas::setSize(int width, int height, double devicePixelRatio) {
    Impl& d = *impl_;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (devicePixelRatio <= 0) devicePixelRatio = 1.0;
    if (width == d.width && height == d.height && devicePixelRatio == d.dpr) return;
    d.end();
    d.width = width;
    d.height = height;
    d.dpr = devicePixelRatio;
    if (width == 0 || height == 0) {
        d.image = QImage();
        return;
    }
    QImage next(int(std::ceil(width * devicePixelRatio)), int(std::ceil(height * devicePixelRatio)),
                QImage::Format_RGB32);
    next.fill(toQColor(d.background));
    if (!d.image.isNull()) {
        // What was drawn stays where it was.
        const int w = std::min(next.width(), d.image.width());
        const int h = std::min(next.height(), d.image.height());
        for (int row = 0; row < h; ++row)
            std::memcpy(next.scanLine(row), d.image.constScanLine(row), std::size_t(w) * sizeof(QRgb));
    }
    next.setDevicePixelRatio(devicePixelRatio);
    // The flood fill's work areas are made with the picture, so that no
    // fill during play allocates.
    d.filled.assign(std::size_t(next.width()) * std::size_t(next.height()), 0);
    d.seeds.reserve(std::size_t(next.width() + next.height()) * 4);
    d.image = std::move(next);
}

void TCanvas::setBackgroundColour(TColor c) { impl_->background = c; }

int TCanvas::width() const { return impl_->width; }
int TCanvas::height() const { return impl_->height; }

const QImage& TCanvas::image() const {
    impl_->end();
    return impl_->image;
}

void TCanvas::setChangedHook(void (*hook)(void*), void* context) {
    impl_->hook = hook;
    impl_->hookContext = context;
}

}  // namespace platform
