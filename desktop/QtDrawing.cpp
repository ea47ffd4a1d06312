// Qt's part of the drawing: text into the canvas's pixels, pictures, the
// faces of the controls and the composed window picture.
#include "desktop/QtDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/ControlFace.h"
#include "platform/Controls.h"
#include "desktop/PictureWarmUp.h"
#include "platform/Form.h"

namespace platform {

namespace {

constexpr int kDefaultFontPixels = 11;    // 8 points on a 96-dpi screen

// Reads each byte as one Latin-1 character, so bytes above 127 are not taken for UTF-8; a null
// pointer becomes the empty string.
QString text(const char* s) { return QString::fromLatin1(s ? s : ""); }

}  // namespace

QColor toQColor(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// A null name falls back to Arial and a size of zero or less to 11 pixels. Sizes are set in
// pixels, not points, so the screen's dpi does not change a layout. Switching antialiasing off
// matters beyond looks: blitCovered turns any pixel that is not fully transparent into a solid
// one, so soft edges would come out as thick ones.
QFont toQFont(const TFont& f) {
    QFont q(QString::fromLatin1(f.name ? f.name : "Arial"));
    q.setPixelSize(f.pixelSize > 0 ? f.pixelSize : kDefaultFontPixels);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// Qt consults a substitution only when the family asked for is not installed, so a machine with
// its own Arial still uses it.
void registerFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

namespace {

// Any thread may render one: only the pixmap made of it belongs to the
// window system's thread.
QImage renderSvg(const char* resource, QSize size, qreal dpr, bool greyed) {
    QSvgRenderer svg(text(resource));
    if (!svg.isValid()) return QImage();
    QSize natural = svg.defaultSize();
    // An SVG that states no size of its own takes the whole size asked for.
    if (natural.isEmpty()) natural = size;
    // Pictures are only shrunk, never enlarged: 64 x 32 asked for in 16 x 16 becomes 16 x 8, while
    // 8 x 8 stays 8 x 8. At a pixel ratio of 2 the 16 x 8 picture then gets 32 x 16 pixels.
    if (natural.width() > size.width() || natural.height() > size.height())
        natural = natural.scaled(size, Qt::KeepAspectRatio);
    QImage image(natural * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels below are
        // read and changed.
        QPainter p(&image);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    if (greyed) {
        // Lighter grey in place of every colour; transparency kept.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = line[x];
                const int a = qAlpha(px);
                if (a == 0) continue;
                // One third the pixel's grey, two thirds the fixed grey 200, then multiplied by
                // alpha because the format is premultiplied. An opaque black gives (0 + 400) / 3 =
                // 133, an opaque white (255 + 400) / 3 = 218. The result never exceeds alpha, as
                // premultiplied pixels require.
                const int g = (qGray(px) + 2 * 200) / 3 * a / 255;
                line[x] = qRgba(g, g, g, a);
            }
        }
    }
    // Set only after rendering: a painter opened on an image with a ratio scales its coordinates
    // by it, and the target rectangle above is already in device pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

// The pictures as rendered for each size, pixel ratio and look: a control's
// face is painted whenever anything over or under it changes, and an SVG
// rendered anew each time cost more than the rest of the paint.
struct RenderedPicture {
    // Holds names of up to 79 characters; renderPicture does not keep a picture with a longer
    // name. An unused slot has the empty name, which renderPicture turns away before it searches,
    // so it can never match.
    char resource[80] = {};
    QSize size;
    qreal dpr = 0;
    bool greyed = false;
    QPixmap pixmap;
};
constexpr int kRenderedPictures = 64;
// The slot filled next. The slots are used as a ring: after slot 63 comes slot 0 again, and the
// picture stored longest ago makes way, however often it was used.
int nextRenderedPicture = 0;

// Made with the first picture, never destroyed: pixmaps must neither come
// before the application object nor outlive it.
RenderedPicture* renderedPictures() {
    static RenderedPicture* const pictures = new RenderedPicture[kRenderedPictures];
    return pictures;
}

}  // namespace

// Looks in the kept pictures first, then asks the warm-up for an image already rendered, and
// renders here only when both have none. It makes pixmaps and changes the ring without a lock, so
// it belongs on the window system's thread; other threads use renderPictureImage.
QPixmap renderPicture(const char* resource, QSize size, qreal dpr, bool greyed) {
    if (resource == nullptr || resource[0] == '\0' || size.isEmpty()) return QPixmap();
    RenderedPicture* const pictures = renderedPictures();
    // Strictly less, so that the terminating zero fits too; the strcpy below relies on this test.
    const bool keepable = std::strlen(resource) < sizeof pictures[0].resource;
    if (keepable) {
        for (int i = 0; i < kRenderedPictures; ++i) {
            const RenderedPicture& r = pictures[i];
            // The cheap comparisons come first. The ratio is compared exactly, so a window moved
            // to a screen with another ratio gets its own rendering.
            if (r.size == size && r.dpr == dpr && r.greyed == greyed && std::strcmp(r.resource, resource) == 0)
                return r.pixmap;
        }
    }
    QImage image;
    if (!takeRenderedPicture(PictureRequest{resource, size, dpr, greyed}, image))
        image = renderPictureImage(resource, size, dpr, greyed);
    QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
    if (!keepable) return pixmap;
    // A picture that cannot be read is remembered too: it is not read again.
    RenderedPicture& slot = pictures[nextRenderedPicture];
    nextRenderedPicture = (nextRenderedPicture + 1) % kRenderedPictures;
    std::strcpy(slot.resource, resource);
    slot.size = size;
    slot.dpr = dpr;
    slot.greyed = greyed;
    slot.pixmap = pixmap;
    return pixmap;
}

// Touches neither the ring nor a pixmap, which is what lets it run on any thread. It refuses the
// same input as renderPicture: no name, an empty name or an empty size.
QImage renderPictureImage(const char* resource, QSize size, qreal devicePixelRatio, bool greyed) {
    if (resource == nullptr || resource[0] == '\0' || size.isEmpty()) return QImage();
    return renderSvg(resource, size, devicePixelRatio, greyed);
}

// The drawing is stretched to the full square whatever its own proportions, and always has 32
// pixels a side, with no pixel ratio applied.
QImage renderCursorPicture(const char* resource) {
    QSvgRenderer svg(text(resource));
    if (!svg.isValid()) return QImage();
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p, QRectF(0, 0, 32, 32));
    return image;
}

QImage imageOf(const TPixels& pixels) {
    // A canvas without pixels gives a null image; windowPicture relies on that to paint the form's
    // colour instead.
    if (pixels.bits == nullptr) return QImage();
    // The stride counts pixels while QImage wants bytes, hence the factor of four; it is widened
    // before the multiplication. RGB32 ignores the top byte, so the canvas needs no valid alpha.
    // Painting on the image writes straight into the canvas.
    QImage image(reinterpret_cast<uchar*>(pixels.bits), pixels.width, pixels.height,
                 qsizetype(pixels.stride) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
    image.setDevicePixelRatio(pixels.ratio);
    return image;
}

// ---- Text ---------------------------------------------------------------------

namespace {

// A font kept past the call that passed it, with its own copy of the name
// (a caller's name may not outlive the call).
template <std::size_t N>
void keepFont(TFont& kept, char (&nameCopy)[N], const TFont& f) {
    // At most N - 1 characters are written, so the last byte keeps the zero it was initialised
    // with and ends the name.
    std::strncpy(nameCopy, f.name ? f.name : "", N - 1);
    kept = f;
    // Must follow the assignment above, which copies the caller's pointer as well. The kept font
    // now points into the structure that holds nameCopy, so such a structure must stay where it is
    // and not be copied.
    kept.name = nameCopy;
}

}  // namespace

// What the writer keeps between texts. A short opaque text outside a box is copied from `texts`, a
// short text in a box of moderate size from `boxTexts`, and the rest is written by an open painter
// from `targets`. The arrays have a fixed size and their entries are reused in place, because each
// kept font points at the name stored beside it.
struct QtTextWriter::Impl {
    // One painter for each canvas written to lately, open on its pixels.
    struct Target {
        std::uint32_t* bits = nullptr;
        int width = 0, height = 0;
        double ratio = 1.0;
        QImage image;
        QPainter painter;
        bool clipped = false;
        bool fontSet = false;
        // What the painter was last given, valid only while fontSet is true; useFont compares with
        // it to skip a needless setFont.
        TFont font{};
        char fontName[40] = {};
        long long lastUse = 0;
    };
    static constexpr int kTargets = 4;
    Target targets[kTargets];
    // A clock that advances by one for each targetFor call; lastUse holds its value, so the
    // smallest lastUse marks the target idle for longest.
    long long uses = 0;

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

    // Texts in a box, as the pixels they cover (the rest transparent): a
    // label's caption is written again at every paint that reaches it, and
    // laying a text out costs a hundred times more than copying it. Only at
    // whole pixel ratios, where the text's pixels move with its box.
    struct CachedBoxText {
        char text[32] = {};
        char fontName[40] = {};
        TFont font{};
        int width = 0, height = 0;
        int flags = 0;
        double dpr = 0;
        QImage pixels;  // ARGB32, the box's size in device pixels
    };
    static constexpr int kCachedBoxTexts = 32;
    // 262144 pixels, for example a 512 x 512 box at ratio 1 or 256 x 256 at ratio 2. Larger boxes
    // are written by the painter, so the 32 entries cannot grow without bound.
    static constexpr int kLargestCachedBox = 1 << 18;  // device pixels
    CachedBoxText boxTexts[kCachedBoxTexts];
    int nextBoxText = 0;

    // The box's position is not part of the key, so a text that moves is still found. The caller
    // must have checked that the text is shorter than 32 characters and the ratio whole. The
    // reference returned is good only until a later call reuses its slot.
    const QImage& renderedBoxText(const char* s, const TFont& f, int w, int h, int flags, double dpr) {
        for (CachedBoxText& t : boxTexts) {
            if (t.width == w && t.height == h && t.flags == flags && t.dpr == dpr && sameFont(t.font, f) &&
                std::strcmp(t.text, s) == 0)
                return t.pixels;
        }
        CachedBoxText& t = boxTexts[nextBoxText];
        nextBoxText = (nextBoxText + 1) % kCachedBoxTexts;
        std::strncpy(t.text, s, sizeof t.text - 1);
        keepFont(t.font, t.fontName, f);
        t.width = w;
        t.height = h;
        t.flags = flags;
        t.dpr = dpr;
        QImage pixels(int(w * dpr), int(h * dpr), QImage::Format_ARGB32);
        pixels.fill(Qt::transparent);
        pixels.setDevicePixelRatio(dpr);
        QPainter p(&pixels);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(toQFont(f));
        p.setPen(toQColor(f.color));
        // Laid out from (0, 0) in the box's own coordinates; blitCovered adds the position.
        p.drawText(QRect(0, 0, w, h), flags, QString::fromLatin1(s));
        p.end();
        t.pixels = std::move(pixels);
        return t.pixels;
    }

    // The covered pixels of a box text whose box lies at (x, y), inside
    // `area` (client pixels, within the canvas).
    static void blitCovered(const TPixels& px, const QImage& text, int x, int y, const QRect& area) {
        // Exact because draw uses these pictures at whole ratios only.
        const int r = int(px.ratio);
        // QRect's bottom and right are the last pixels inside, hence the + 1. At ratio 2 an area
        // from 10 to 19 covers the device rows 20 to 39. An empty area, from 0 to -1, copies
        // nothing.
        for (int row = area.top() * r; row < (area.bottom() + 1) * r; ++row) {
            const QRgb* from = reinterpret_cast<const QRgb*>(text.constScanLine(row - y * r));
            std::uint32_t* to = px.bits + std::ptrdiff_t(row) * px.stride;
            for (int col = area.left() * r; col < (area.right() + 1) * r; ++col) {
                const QRgb c = from[col - x * r];
                // Transparent pixels leave the canvas as it was, which keeps the background behind
                // the letters.
                if (qAlpha(c) != 0) to[col] = c | 0xFF000000u;
            }
        }
    }

    static void end(Target& t) {
        // The painter has to end before its image is replaced, since a paint device must outlive
        // the painter active on it.
        if (t.painter.isActive()) t.painter.end();
        t.image = QImage();
        // Marks the target free: draw refuses a canvas with null pixels, so this value never
        // matches one.
        t.bits = nullptr;
    }

    // Finds the painter already open on this canvas, or takes over the target that was idle for
    // longest. Address, size and ratio must all agree, so a canvas resized at the same address
    // gets a fresh image. With up to four canvases written to in turn, none has to be reopened.
    Target& targetFor(const TPixels& px) {
        ++uses;
        Target* chosen = nullptr;
        for (Target& t : targets) {
            if (t.bits == px.bits && t.width == px.width && t.height == px.height && t.ratio == px.ratio)
                chosen = &t;
        }
        if (chosen == nullptr) {
            chosen = &targets[0];
            for (Target& t : targets)
                if (t.lastUse < chosen->lastUse) chosen = &t;
            end(*chosen);
            chosen->bits = px.bits;
            chosen->width = px.width;
            chosen->height = px.height;
            chosen->ratio = px.ratio;
            chosen->image = imageOf(px);
        }
        chosen->lastUse = uses;
        if (!chosen->painter.isActive()) {
            chosen->painter.begin(&chosen->image);
            chosen->painter.setRenderHint(QPainter::TextAntialiasing, false);
            // begin() resets the painter's font and clip, so the notes about them must be dropped
            // too; otherwise useFont would skip a font the painter no longer has.
            chosen->fontSet = false;
            chosen->clipped = false;
        }
        return *chosen;
    }

    static void useFont(Target& t, const TFont& f) {
        if (t.fontSet && sameFont(f, t.font)) return;
        t.fontSet = true;
        keepFont(t.font, t.fontName, f);
        t.painter.setFont(toQFont(f));
    }

    // The painter writes inside `area` only. A text that may cover the
    // whole canvas needs no clip, and setting one costs.
    static void clipPainter(Target& t, const QRect& area, const QRect& whole) {
        if (area == whole) {
            // Switched off only if an earlier text left a clip behind.
            if (t.clipped) t.painter.setClipping(false);
            t.clipped = false;
            return;
        }
        t.painter.setClipRect(area);
        t.clipped = true;
    }

    // Renders the text on its background, just large enough for its advance and the font's height.
    // The background is part of the key, because the copy replaces whole rectangles. As with
    // renderedBoxText, the text must fit its array and the reference lasts until the slot is
    // reused.
    const QImage& renderedText(const char* s, const TFont& f, TColor background, double dpr) {
        for (CachedText& t : texts) {
            if (t.dpr == dpr && t.background == background && sameFont(t.font, f) && std::strcmp(t.text, s) == 0)
                return t.picture;
        }
        CachedText& t = texts[nextText];
        nextText = (nextText + 1) % kCachedTexts;
        std::strncpy(t.text, s, sizeof t.text - 1);
        keepFont(t.font, t.fontName, f);
        t.background = background;
        t.dpr = dpr;
        const QFont qfont = toQFont(f);
        const QFontMetrics metrics(qfont);
        const QString str = QString::fromLatin1(s);
        // An empty text has no width; one pixel keeps the image from being null.
        const int w = std::max(1, metrics.horizontalAdvance(str));
        const int h = std::max(1, metrics.height());
        // Rounded up so that a fractional ratio cuts nothing off: a width of 11 at 1.5 needs 16.5,
        // so 17 pixels.
        QImage picture(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)), QImage::Format_RGB32);
        picture.setDevicePixelRatio(dpr);
        picture.fill(toQColor(background));
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(qfont);
        p.setPen(toQColor(f.color));
        // drawText takes the baseline at this point, so the ascent puts the top of the line at row
        // 0.
        p.drawText(QPoint(0, metrics.ascent()), str);
        p.end();
        t.picture = std::move(picture);
        return t.picture;
    }

    // Copies a rendered text to (x, y), inside the clip's device pixels.
    static void blit(const TPixels& px, const TBoxList* clip, const QImage& picture, int x, int y) {
        // Both edges of a box are rounded down the same way, so neighbouring boxes neither overlap
        // nor leave a gap. At 1.5 a box from 3 to 8 covers the columns 4 to 11, and one starting
        // at 8 goes on from 12.
        const auto toDevice = [&](double v) { return int(std::floor(v * px.ratio)); };
        struct DeviceBox {
            int x1, y1, x2, y2;
        };
        DeviceBox writable[TBoxList::kCapacity];
        int count = 0;
        if (clip == nullptr) {
            // px.width and px.height are device pixels already, unlike the clip's boxes.
            writable[count++] = DeviceBox{0, 0, px.width, px.height};
        } else {
            for (int i = 0; i < clip->count; ++i) {
                const TRect& r = clip->boxes[i];
                const DeviceBox k{std::max(0, toDevice(r.left)), std::max(0, toDevice(r.top)),
                                  std::min(px.width, toDevice(double(r.left) + r.width)),
                                  std::min(px.height, toDevice(double(r.top) + r.height))};
                // Boxes outside the canvas or without area are dropped, so the loops below need no
                // further test against the canvas.
                if (k.x1 < k.x2 && k.y1 < k.y2) writable[count++] = k;
            }
        }
        const int dx = toDevice(x), dy = toDevice(y);
        for (int r = 0; r < picture.height(); ++r) {
            const int row = dy + r;
            const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(r));
            for (int i = 0; i < count; ++i) {
                const DeviceBox& k = writable[i];
                if (row < k.y1 || row >= k.y2) continue;
                // The part of the picture's row that falls in the box. For a text at dx = -3 and a
                // box from 0, first is 3, so the copy starts at the canvas's column 0.
                const int first = std::max(0, k.x1 - dx);
                const int last = std::min(picture.width(), k.x2 - dx);
                if (first >= last) continue;
                std::memcpy(px.bits + std::ptrdiff_t(row) * px.stride + dx + first, from + first,
                            std::size_t(last - first) * sizeof(QRgb));
            }
        }
    }
};

QtTextWriter::QtTextWriter() : impl_(new Impl) {}

QtTextWriter::~QtTextWriter() {
    // The painters are closed first, while the images they are open on still exist.
    for (Impl::Target& t : impl_->targets) Impl::end(t);
    delete impl_;
}

// Uses the same QFont and metrics as the drawing, so the size agrees with what draw writes outside
// a box. A null text measures as empty, with width 0 and the font's height.
bool QtTextWriter::measure(const TFont& font, const char* s, TTextSize& size) const {
    const QFontMetrics metrics(toQFont(font));
    size.width = metrics.horizontalAdvance(text(s));
    size.height = metrics.height();
    return true;
}

// To be called before the pixels are freed. Otherwise a painter stays open on them, and a new
// canvas of the same size at the same address would be taken for the old one. Only the address is
// compared, so each target on it is closed.
void QtTextWriter::forget(const TPixels& pixels) {
    for (Impl::Target& t : impl_->targets)
        if (t.bits == pixels.bits) Impl::end(t);
}

// Picks one of three routes, the two caches of pictures or the open painter. `written` receives
// the client rectangle that may have changed and is left alone when the result is false, which
// means no text, no pixels or nothing inside the clip.
bool QtTextWriter::draw(const TPixels& px, const TBoxList* clip, const TTextJob& job, TRect& written) {
    if (px.bits == nullptr || job.text == nullptr) return false;
    Impl& d = *impl_;
    if (!job.inBox && job.opaque && std::strlen(job.text) < sizeof d.texts[0].text) {
        const QImage& picture = d.renderedText(job.text, job.font, job.background, px.ratio);
        // Like every write, it counts as a change even when the clip kept all of it out.
        Impl::blit(px, clip, picture, job.box.left, job.box.top);
        const QSize size = picture.deviceIndependentSize().toSize();
        // One pixel more each way, because at fractional ratios the size is rounded and the copy
        // may reach into a further client pixel.
        written = TRect{job.box.left, job.box.top, size.width() + 1, size.height() + 1};
        return true;
    }
    // Each part of the canvas the text may be written on: the whole of it,
    // or each clip box's share.
    const QRect whole(0, 0, px.clientWidth, px.clientHeight);
    // Outside a box only the position counts, so the limit is the whole canvas and box.width and
    // box.height are not read.
    const QRect inside = job.inBox ? QRect(job.box.left, job.box.top, job.box.width, job.box.height) : whole;
    const QString s = QString::fromLatin1(job.text);
    int flags = Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;
    flags |= job.alignment == Alignment::Center  ? Qt::AlignHCenter
             : job.alignment == Alignment::Right ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    flags |= job.centredVertically ? Qt::AlignVCenter : Qt::AlignTop;
    bool drawn = false;
    QRect covered;
    // blitCovered steps in whole device pixels for each client pixel, so ratios such as 1.25 go to
    // the painter.
    const bool wholeRatio = px.ratio == std::floor(px.ratio) && px.ratio >= 1;
    const QImage* boxText = nullptr;
    if (job.inBox && wholeRatio && std::strlen(job.text) < sizeof d.boxTexts[0].text && !inside.isEmpty() &&
        double(inside.width()) * inside.height() * px.ratio * px.ratio <= Impl::kLargestCachedBox)
        boxText = &d.renderedBoxText(job.text, job.font, inside.width(), inside.height(), flags, px.ratio);
    // Runs once for each part of the clip. The box text was rendered once above, so several clip
    // boxes cost only further copies; the painter lays the text out anew for each.
    const auto drawIn = [&](const QRect& area) {
        if (boxText != nullptr) {
            Impl::blitCovered(px, *boxText, inside.x(), inside.y(), area & whole);
            covered |= area;
            drawn = true;
            return;
        }
        Impl::Target& t = d.targetFor(px);
        Impl::clipPainter(t, area, whole);
        Impl::useFont(t, job.font);
        QPainter& p = t.painter;
        if (job.inBox) {
            p.setPen(toQColor(job.font.color));
            p.drawText(inside, flags, s);
        } else {
            const QFontMetrics metrics = p.fontMetrics();
            const QRect box(job.box.left, job.box.top, metrics.horizontalAdvance(s), metrics.height());
            // Reached by opaque texts of 32 characters or more, too long for the cache; the fill
            // does what the cached picture's background does for short ones.
            if (job.opaque) p.fillRect(box, toQColor(job.background));
            p.setPen(toQColor(job.font.color));
            p.drawText(QPoint(job.box.left, job.box.top + metrics.ascent()), s);
        }
        covered |= area;
        drawn = true;
    };
    if (clip == nullptr) {
        const QRect area = whole & inside;
        if (!area.isEmpty()) drawIn(area);
    } else {
        for (int i = 0; i < clip->count; ++i) {
            const TRect& r = clip->boxes[i];
            const QRect area = QRect(r.left, r.top, r.width, r.height) & inside;
            if (!area.isEmpty()) drawIn(area);
        }
    }
    if (drawn) written = TRect{covered.x(), covered.y(), covered.width(), covered.height()};
    return drawn;
}

// ---- Control faces -------------------------------------------------------------

namespace {

// The steps of a face (platform/ControlFace.h) on a QPainter.
class QtFacePainter : public FacePainter {
public:
    QtFacePainter(QPainter& p, qreal dpr) : p_(p), dpr_(dpr) {}

    void fill(const TRect& box, TColor colour) override {
        p_.fillRect(QRect(box.left, box.top, box.width, box.height), toQColor(colour));
    }
    // Builds the same flags as QtTextWriter::draw, so a text in a control and one written in a box
    // on the canvas are aligned alike.
    void text(const TRect& area, Alignment alignment, bool centredVertically, const char* s, const TFont& font,
              TColor colour) override {
        int flags = Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;
        flags |= alignment == Alignment::Center  ? Qt::AlignHCenter
                 : alignment == Alignment::Right ? Qt::AlignRight
                                                 : Qt::AlignLeft;
        flags |= centredVertically ? Qt::AlignVCenter : Qt::AlignTop;
        p_.setFont(toQFont(font));
        p_.setPen(toQColor(colour));
        p_.drawText(QRect(area.left, area.top, area.width, area.height), flags, QString::fromLatin1(s ? s : ""));
    }
    bool pictureSize(const char* picture, int areaWidth, int areaHeight, bool greyed, TPoint& size) override {
        const QPixmap pixmap = renderPicture(picture, QSize(areaWidth, areaHeight), dpr_, greyed);
        if (pixmap.isNull()) return false;
        // In logical pixels: a pixmap of 32 x 32 at a ratio of 2 is reported as 16 x 16, the units
        // in which the face places it.
        const QSize shown = pixmap.deviceIndependentSize().toSize();
        size = TPoint{shown.width(), shown.height()};
        return true;
    }
    void picture(const char* picture, int areaWidth, int areaHeight, bool greyed, int x, int y) override {
        // Given the same arguments as pictureSize, this finds the pixmap that call has just had
        // kept.
        const QPixmap pixmap = renderPicture(picture, QSize(areaWidth, areaHeight), dpr_, greyed);
        if (!pixmap.isNull()) p_.drawPixmap(QPoint(x, y), pixmap);
    }

private:
    QPainter& p_;
    qreal dpr_;
};

}  // namespace

namespace {

// Runs a face at rest and keeps the first picture it asks for, as the paint
// would ask renderPicture for it: the warm-up then renders exactly what the
// paint will take.
class PictureRecorder : public FacePainter {
public:
    PictureRecorder(qreal dpr, PictureRequest& request) : dpr_(dpr), request_(request) {}
    bool recorded = false;

    void fill(const TRect&, TColor) override {}
    void text(const TRect&, Alignment, bool, const char*, const TFont&, TColor) override {}
    // The size query may come before the drawing, so it records too. Answering false says that
    // there is no picture, and nothing is rendered.
    bool pictureSize(const char* picture, int areaWidth, int areaHeight, bool greyed, TPoint&) override {
        record(picture, areaWidth, areaHeight, greyed);
        return false;
    }
    void picture(const char* picture, int areaWidth, int areaHeight, bool greyed, int, int) override {
        record(picture, areaWidth, areaHeight, greyed);
    }

private:
    void record(const char* picture, int areaWidth, int areaHeight, bool greyed) {
        if (recorded) return;
        // The request keeps the name's pointer, not a copy, so it is usable only as long as that
        // string lives.
        request_ = PictureRequest{picture, QSize(areaWidth, areaHeight), dpr_, greyed};
        recorded = true;
    }
    qreal dpr_;
    PictureRequest& request_;
};

}  // namespace

// The final test leaves out what renderPicture would refuse. `request` may have been filled in
// even when the answer is false.
bool restingPicture(const TControl& c, qreal devicePixelRatio, PictureRequest& request) {
    PictureRecorder recorder(devicePixelRatio, request);
    describeControlFace(c, c.width(), c.height(), FaceMouse{}, recorder);
    return recorder.recorded && request.resource != nullptr && request.resource[0] != '\0' &&
           !request.size.isEmpty();
}

// Only the area's size is used, not its position: the caller moves the painter so that the
// control's corner lies at (0, 0), as paintChildren does.
void paintControlFace(QPainter& p, const TControl& c, const QRect& area, qreal dpr, bool pressed, bool hovered) {
    QtFacePainter painter(p, dpr);
    describeControlFace(c, area.width(), area.height(), FaceMouse{pressed, hovered}, painter);
}

namespace {

// The children of `parent` over the picture, each in its place and cut to
// it and to what its parent shows (`shown`, picture coordinates).
void paintChildren(QPainter& p, const TControl& parent, const QPoint& origin, const QRect& shown) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const TControl& c = *parent.child(i);
        if (!c.visible() || c.width() <= 0 || c.height() <= 0) continue;
        // Children are placed relative to their parent: one at (10, 20) in a panel at (5, 5) comes
        // to lie at (15, 25) in the picture.
        const QRect place(origin + QPoint(c.left(), c.top()), QSize(c.width(), c.height()));
        const QRect visible = place & shown;
        if (visible.isEmpty()) continue;
        p.save();
        // Set before the translation, because `visible` is in picture coordinates.
        p.setClipRect(visible);
        p.translate(place.topLeft());
        paintControlFace(p, c, QRect(0, 0, c.width(), c.height()), p.device()->devicePixelRatioF(), false, false);
        // The painter returns to picture coordinates before the recursion, since the
        // grandchildren's places are counted from the picture's corner; otherwise the offset would
        // be applied twice.
        p.restore();
        paintChildren(p, c, place.topLeft(), visible);
    }
}

}  // namespace

QImage windowPicture(const TForm& form) {
    const int w = form.clientWidth(), h = form.clientHeight();
    if (w <= 0 || h <= 0) return QImage();
    const TPixels px = form.Canvas.pixels();
    // The picture takes the canvas's ratio, so the canvas is copied pixel for pixel; without a
    // canvas it is 1.
    const qreal dpr = px.bits ? px.ratio : 1.0;
    QImage picture(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)), QImage::Format_RGB32);
    picture.setDevicePixelRatio(dpr);
    QPainter p(&picture);
    const QImage canvas = imageOf(px);
    const QSize shown = canvas.isNull() ? QSize() : canvas.deviceIndependentSize().toSize();
    // The form's colour shows wherever the canvas does not reach. A missing canvas has the invalid
    // size -1 x -1, so the whole area is filled.
    if (shown.width() < w || shown.height() < h) p.fillRect(QRect(0, 0, w, h), toQColor(form.color()));
    if (!canvas.isNull()) p.drawImage(QPoint(0, 0), canvas);
    // Comes after the canvas, so that the controls lie over it.
    paintChildren(p, form, QPoint(0, 0), QRect(0, 0, w, h));
    p.end();
    return picture;
}

}  // namespace platform
