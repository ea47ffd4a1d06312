// The canvas: a QImage at device resolution, drawn on with one QPainter that
// stays open between operations (it is ended before pixels are read, filled
// or the image is shown). Nothing is anti-aliased, so every colour is exact.
// Boxes follow the classic rules: (x1, y1, x2, y2) covers x1..x2-1 and
// y1..y2-1, and a pen runs along that outline, centred on it.
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Widgets_p.h"

namespace platform {

namespace {

constexpr int kHatchSpacing = 8;

bool onHatch(BrushStyle style, int x, int y) {
    const auto mod = [](int v) { return ((v % kHatchSpacing) + kHatchSpacing) % kHatchSpacing; };
    if (style == BrushStyle::Vertical) return mod(x) == 0;
    return mod(x - y) == 0 || mod(x + y) == kHatchSpacing - 1;  // both diagonals
}

int floorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

bool sameFont(const TFont& a, const TFont& b) {
    return a.pixelSize == b.pixelSize && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           std::strcmp(a.name ? a.name : "", b.name ? b.name : "") == 0;
}

}  // namespace

struct TCanvas::Impl {
    QImage image;
    QPainter painter;
    double dpr = 1.0;
    int width = 0;
    int height = 0;
    TColor background = clWhite;
    void (*hook)(void*) = nullptr;
    void* hookContext = nullptr;
    QPoint penPos;

    // What the painter holds now, so that an unchanged pen, brush or font
    // costs nothing.
    bool penSet = false;
    TPen pen;
    bool brushSet = false;
    TBrush brush;
    bool fontSet = false;
    TFont font;
    char fontName[40] = {};

    // Flood fill work areas, kept between fills.
    std::vector<std::uint8_t> filled;
    std::vector<QPoint> seeds;

    bool begin() {
        if (image.isNull()) return false;
        if (!painter.isActive()) {
            painter.begin(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setBackgroundMode(Qt::TransparentMode);
            penSet = brushSet = fontSet = false;
        }
        return true;
    }
    void end() {
        if (painter.isActive()) painter.end();
    }
    void changed() {
        if (hook) hook(hookContext);
    }

    void usePen(const TPen& p) {
        if (penSet && p.color == pen.color && p.width == pen.width && p.style == pen.style) return;
        penSet = true;
        pen = p;
        if (p.style == PenStyle::Clear) {
            painter.setPen(Qt::NoPen);
            return;
        }
        const int w = p.width > 1 ? p.width : 1;
        QPen q(toQColor(p.color));
        q.setWidth(w);
        if (w == 1) {
            q.setCapStyle(Qt::FlatCap);
            q.setJoinStyle(Qt::MiterJoin);
            // Broken styles exist for thin pens only; a wide pen is solid.
            if (p.style == PenStyle::Dot) q.setDashPattern({1, 1});
            if (p.style == PenStyle::Dash) q.setDashPattern({4, 2});
        } else {
            q.setCapStyle(Qt::RoundCap);
            q.setJoinStyle(Qt::RoundJoin);
        }
        painter.setPen(q);
    }

    QBrush qBrush(const TBrush& b) const {
        if (b.style == BrushStyle::Solid) return QBrush(toQColor(b.color));
        // A hatch is a texture of opaque lines on transparent pixels: what
        // lies between the lines stays as it was.
        QImage tile(kHatchSpacing, kHatchSpacing, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        const QRgb colour = 0xFF000000u | b.color;
        for (int y = 0; y < kHatchSpacing; ++y)
            for (int x = 0; x < kHatchSpacing; ++x)
                if (onHatch(b.style, x, y)) tile.setPixel(x, y, colour);
        return QBrush(tile);
    }

    void useBrush(const TBrush& b) {
        if (brushSet && b.color == brush.color && b.style == brush.style) return;
        brushSet = true;
        brush = b;
        painter.setBrush(qBrush(b));
    }

    void useFont(const TFont& f) {
        if (fontSet && sameFont(f, font)) return;
        fontSet = true;
        std::strncpy(fontName, f.name ? f.name : "", sizeof fontName - 1);
        font = f;
        font.name = fontName;
        painter.setFont(toQFont(f));
    }

    // The inside of a box in the brush.
    void fillBox(const QRect& r, const TBrush& b) {
        if (b.style == BrushStyle::Solid) {
            painter.fillRect(r, toQColor(b.color));
        } else if (b.style == BrushStyle::Vertical) {
            // Whole columns: much cheaper than a texture over a large area.
            const QColor colour = toQColor(b.color);
            for (int x = floorDiv(r.left() + kHatchSpacing - 1, kHatchSpacing) * kHatchSpacing; x <= r.right();
                 x += kHatchSpacing)
                painter.fillRect(QRect(x, r.top(), 1, r.height()), colour);
        } else {
            useBrush(b);
            painter.fillRect(r, painter.brush());
        }
    }

    QRectF pathBox(int x1, int y1, int x2, int y2) const {
        if (x2 < x1) std::swap(x1, x2);
        if (y2 < y1) std::swap(y1, y2);
        return QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    }
};

TCanvas::TCanvas() : impl_(std::make_unique<Impl>()) {}

TCanvas::~TCanvas() { impl_->end(); }

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!impl_->begin()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 <= x1 || y2 <= y1) return;
    Impl& d = *impl_;
    d.fillBox(QRect(x1, y1, x2 - x1, y2 - y1), Brush);
    if (Pen.style == PenStyle::Solid || (Pen.style != PenStyle::Clear && Pen.width > 1)) {
        // A band of the pen's width along each edge, centred on it.
        const int w = Pen.width > 1 ? Pen.width : 1;
        const int left = x1 - w / 2, top = y1 - w / 2;
        const int right = x2 - 1 - w / 2 + w, bottom = y2 - 1 - w / 2 + w;  // exclusive
        const QColor colour = toQColor(Pen.color);
        d.painter.fillRect(QRect(left, top, right - left, w), colour);
        d.painter.fillRect(QRect(left, bottom - w, right - left, w), colour);
        d.painter.fillRect(QRect(left, top, w, bottom - top), colour);
        d.painter.fillRect(QRect(right - w, top, w, bottom - top), colour);
    } else if (Pen.style != PenStyle::Clear) {
        d.usePen(Pen);
        d.painter.setBrush(Qt::NoBrush);
        d.brushSet = false;
        d.painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    d.changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) {
    if (!impl_->begin()) return;
    Impl& d = *impl_;
    d.usePen(Pen);
    d.useBrush(Brush);
    d.painter.drawRoundedRect(d.pathBox(x1, y1, x2, y2), cornerW / 2.0, cornerH / 2.0);
    d.changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!impl_->begin()) return;
    Impl& d = *impl_;
    d.usePen(Pen);
    d.useBrush(Brush);
    d.painter.drawEllipse(d.pathBox(x1, y1, x2, y2));
    d.changed();
}

void TCanvas::polygonPoints(const TPoint* points, int lastIndex, bool closedAndFilled) {
    if (!impl_->begin() || points == nullptr) return;
    const int count = lastIndex + 1 < kMaxPoints ? lastIndex + 1 : kMaxPoints;
    if (count < 2) return;
    QPoint q[kMaxPoints];
    for (int i = 0; i < count; ++i) q[i] = QPoint(points[i].x, points[i].y);
    Impl& d = *impl_;
    d.usePen(Pen);
    if (closedAndFilled) {
        d.useBrush(Brush);
        d.painter.drawPolygon(q, count, Qt::OddEvenFill);
    } else {
        d.painter.drawPolyline(q, count);
    }
    d.changed();
}

void TCanvas::MoveTo(int x, int y) { impl_->penPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
    Impl& d = *impl_;
    const QPoint from = d.penPos;
    d.penPos = QPoint(x, y);
    if (!d.begin()) return;
    d.usePen(Pen);
    d.painter.drawLine(from, d.penPos);
    d.changed();
}

namespace {

// The elliptic arc from the ray through (x3, y3) counter-clockwise to the ray
// through (x4, y4), as a path on the box. Angles are the ellipse's own
// (parametric) angles, which is what the painter's arcs take.
QPainterPath arcPath(const QRectF& box, int x3, int y3, int x4, int y4) {
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    const auto angleOf = [&](int x, int y) {
        double dx = x - c.x(), dy = y - c.y();
        if (a > 0 && b > 0) {
            dx /= a;
            dy /= b;
        }
        return std::atan2(-dy, dx) * 180.0 / M_PI;
    };
    const double start = angleOf(x3, y3);
    double sweep = angleOf(x4, y4) - start;
    while (sweep <= 0) sweep += 360.0;  // equal rays: the whole ellipse
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    return path;
}

}  // namespace

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!impl_->begin()) return;
    Impl& d = *impl_;
    d.usePen(Pen);
    d.painter.strokePath(arcPath(d.pathBox(x1, y1, x2, y2), x3, y3, x4, y4), d.painter.pen());
    d.changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!impl_->begin()) return;
    Impl& d = *impl_;
    d.usePen(Pen);
    d.useBrush(Brush);
    QPainterPath path = arcPath(d.pathBox(x1, y1, x2, y2), x3, y3, x4, y4);
    path.closeSubpath();
    d.painter.drawPath(path);
    d.changed();
}

void TCanvas::FloodFill(int x, int y, TColor borderColour) {
    Impl& d = *impl_;
    if (d.image.isNull()) return;
    d.end();
    const int w = d.image.width(), h = d.image.height();
    const int sx = int(std::floor(x * d.dpr)), sy = int(std::floor(y * d.dpr));
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return;
    const QRgb border = 0xFF000000u | (borderColour & 0xFFFFFFu);
    const QRgb fill = 0xFF000000u | (Brush.color & 0xFFFFFFu);
    const bool solid = Brush.style == BrushStyle::Solid;
    const auto line = [&](int row) { return reinterpret_cast<QRgb*>(d.image.scanLine(row)); };
    if ((line(sy)[sx] | 0xFF000000u) == border) return;

    d.filled.assign(std::size_t(w) * std::size_t(h), 0);
    d.seeds.clear();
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
        QRgb* row = line(py);
        std::uint8_t* mark = &d.filled[std::size_t(py) * std::size_t(w)];
        const int ly = int(std::floor(py / d.dpr));
        for (int i = left; i <= right; ++i) {
            mark[i] = 1;
            if (solid || onHatch(Brush.style, int(std::floor(i / d.dpr)), ly)) row[i] = fill;
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            for (int i = left; i <= right; ++i) {
                if (open(i, ny) && (i == left || !open(i - 1, ny))) d.seeds.push_back(QPoint(i, ny));
            }
        }
    }
    d.changed();
}

void TCanvas::TextOut(int x, int y, const char* text) {
    if (!impl_->begin() || text == nullptr) return;
    Impl& d = *impl_;
    d.useFont(Font);
    const QString s = QString::fromLatin1(text);
    const QFontMetrics metrics = d.painter.fontMetrics();
    if (Brush.style == BrushStyle::Solid)
        d.painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), toQColor(Brush.color));
    d.painter.setPen(toQColor(Font.color));
    d.penSet = false;
    d.painter.drawText(QPoint(x, y + metrics.ascent()), s);
    d.changed();
}

TColor TCanvas::Pixel(int x, int y) const {
    Impl& d = *impl_;
    if (d.image.isNull()) return 0xFFFFFFFFu;
    d.end();
    const int px = int(std::floor(x * d.dpr)), py = int(std::floor(y * d.dpr));
    if (px < 0 || py < 0 || px >= d.image.width() || py >= d.image.height()) return 0xFFFFFFFFu;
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
