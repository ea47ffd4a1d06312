// The browser front end's drawing. The page renders text and pictures into
// RGBA pixels (web/quorvel_web.h); this file places them, renders the faces
// of the controls as platform/ControlFace.h describes them (as the desktop
// does), and composes the windows onto the screen that the page's canvas
// shows.
#include "web/WebDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/ControlFace.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "web/quorvel_web.h"

namespace platform {

namespace {

constexpr TColor kDesktop = rgb(43, 43, 140);  // the page around a window that does not fill it
constexpr TColor kCaptionBar = clNavy;
constexpr int kDefaultFontPixels = 11;  // 8 points on a 96-dpi screen

// Screen pixels are red, green, blue, alpha in memory; a canvas's are
// 0xFFRRGGBB words.
std::uint32_t screenColour(TColor c) {
    // A little-endian word keeps its low byte first in memory, so red goes in the low bits and
    // blue in bits 16 to 23. rgb(43, 43, 140) becomes 0xFF8C2B2B, which lies in memory as 2B 2B 8C
    // FF.
    return 0xFF000000u | (std::uint32_t(blueOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) |
           std::uint32_t(redOf(c));
}
// Swaps red and blue and leaves green where it is: 0xFF112233 becomes 0xFF332211. The canvas's own
// top byte is dropped, so what reaches the screen is opaque.
std::uint32_t screenFromCanvas(std::uint32_t v) {
    return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// A box of device pixels, right and bottom exclusive.
struct DeviceBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    // Boxes that do not meet give an inverted box, not one of zero size. Callers therefore test
    // empty() or run loops that end at once when the start is past the end.
    DeviceBox operator&(const DeviceBox& o) const {
        return DeviceBox{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    }
};

DeviceBox deviceBoxOf(const TRect& r, double ratio) {
    // The edges are rounded, not the sizes, so neighbours meet without a gap or an overlap. At
    // ratio 1.5, a box at 1 of width 1 covers device columns 2 to 3, and the next one at 2 covers
    // 3 to 5: one is a pixel wide and the other two.
    const auto d = [ratio](double v) { return int(std::lround(v * ratio)); };
    return DeviceBox{d(r.left), d(r.top), d(double(r.left) + r.width), d(double(r.top) + r.height)};
}

// Unlike DeviceBox's operator, this clamps the size at zero, so rectangles that do not meet come
// out with no width or no height and callers can test just those.
TRect intersect(const TRect& a, const TRect& b) {
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    return TRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// A font without a name or with no positive size gets the defaults here. The colour is not part of
// the result; renderText hands it to the page separately.
QwebFont webFont(const TFont& f) {
    return QwebFont{f.name ? f.name : "Arial", f.pixelSize > 0 ? f.pixelSize : kDefaultFontPixels, f.bold,
                    f.italic, f.underline};
}

// Compares everything sameFont does except the colour, by blanking it in two copies. Size does not
// depend on colour, so measure can reuse a rendering made in another one.
bool sameFace(const TFont& a, const TFont& b) {
    TFont x = a, y = b;
    x.color = y.color = 0;
    return sameFont(x, y);
}

// ---- Text ----------------------------------------------------------------------
// The same few captions and marks are drawn over and over; each one is
// rendered by the page once and kept.

struct Metrics {
    int width = 0, height = 0, ascent = 0;
};

struct RenderedText {
    std::string text;
    std::string fontName;
    TFont font{};
    double ratio = 0;
    Metrics metrics;
    int width = 0, height = 0;  // device pixels
    std::vector<std::uint8_t> rgba;
};

constexpr std::size_t kCachedTexts = 128;
std::vector<RenderedText> texts;
// The entry to replace next, which matters only once the cache is full. The 129th distinct text
// takes entry 0, the 130th entry 1, and after entry 127 it starts over, so the oldest rendering
// goes first however often it is used.
std::size_t nextText = 0;

RenderedText* findText(const TFont& f, const char* s, double ratio) {
    for (RenderedText& t : texts) {
        // The ratio must match exactly, because the stored pixels were rendered for that ratio and
        // cannot be placed at another.
        if (t.ratio == ratio && sameFont(t.font, f) && t.text == s) return &t;
    }
    return nullptr;
}

Metrics measure(const TFont& f, const char* s) {
    // Any rendering of it knows its size, whatever its colour or ratio.
    for (RenderedText& t : texts) {
        if (sameFace(t.font, f) && t.text == s) return t.metrics;
    }
    // The answer is not kept here. Only renderText adds to the cache, so a text that is measured
    // but not drawn is asked of the page on each call.
    const QwebFont font = webFont(f);
    Metrics m;
    qweb_text_metrics(&font, s, &m.width, &m.height, &m.ascent);
    return m;
}

// The reference points into the cache, and a later call that has to render something new may move
// or overwrite the entry. Finish with it before rendering another text.
const RenderedText& renderText(const TFont& f, const char* s, double ratio) {
    if (RenderedText* t = findText(f, s, ratio)) return *t;
    RenderedText fresh;
    fresh.text = s;
    fresh.fontName = f.name ? f.name : "Arial";
    fresh.font = f;
    fresh.ratio = ratio;
    fresh.metrics = measure(f, s);
    // Rounded up so that the last partial column or row is not cut off: 33 CSS pixels at ratio
    // 1.25 are 41.25 and get 42 device pixels.
    fresh.width = int(std::ceil(fresh.metrics.width * ratio));
    fresh.height = int(std::ceil(fresh.metrics.height * ratio));
    // A text without extent is still cached, with no pixels. Drawing it later loops over nothing,
    // because its device width or height is zero.
    if (fresh.width > 0 && fresh.height > 0) {
        fresh.rgba.assign(std::size_t(fresh.width) * std::size_t(fresh.height) * 4, 0);
        const QwebFont font = webFont(f);
        qweb_text_render(&font, s, f.color & 0xFFFFFFu, ratio, fresh.rgba.data(), fresh.width, fresh.height);
    }
    RenderedText* slot;
    if (texts.size() < kCachedTexts) {
        texts.push_back(std::move(fresh));
        slot = &texts.back();
    } else {
        slot = &texts[nextText];
        nextText = (nextText + 1) % kCachedTexts;
        *slot = std::move(fresh);
    }
    slot->font.name = slot->fontName.c_str();
    return *slot;
}

// Every text pixel of `t` with its top-left at device (dx, dy), inside `limit`.
template <class Put>
void eachTextPixel(const RenderedText& t, int dx, int dy, const DeviceBox& limit, Put put) {
    // Cutting the text's own box to the limit keeps both offsets below inside the buffer. With dx
    // at -3 and a limit starting at 0, the first pixel visited is x = 0, which reads column 3 of
    // the rendering.
    const DeviceBox box = DeviceBox{dx, dy, dx + t.width, dy + t.height} & limit;
    for (int y = box.y1; y < box.y2; ++y) {
        const std::uint8_t* row = t.rgba.data() + (std::size_t(y - dy) * std::size_t(t.width)) * 4;
        for (int x = box.x1; x < box.x2; ++x) {
            // Any alpha above zero counts as ink and the rendered colour is not read: the caller
            // writes its own solid colour, so nothing is blended at the edges of letters.
            if (row[std::size_t(x - dx) * 4 + 3] != 0) put(x, y);
        }
    }
}

// ---- Pictures ------------------------------------------------------------------

struct RenderedPicture {
    std::string name;
    int areaWidth = 0, areaHeight = 0;
    double ratio = 0;
    bool greyed = false;
    bool ok = false;
    int cssWidth = 0, cssHeight = 0;  // the size it is laid out with
    int width = 0, height = 0;        // device pixels
    std::vector<std::uint8_t> rgba;
};

// One entry for each combination of name, area, ratio and greying that has been asked for.
// Pictures that failed are kept too, with ok false, so the page is not asked for them again.
std::vector<RenderedPicture> pictures;

// ":/go.svg" is the page's "go.svg".
const char* pictureName(const char* resource) {
    // No resource becomes an empty name, which renderPicture stores as a picture that is not ok,
    // without asking the page.
    if (resource == nullptr) return "";
    return std::strncmp(resource, ":/", 2) == 0 ? resource + 2 : resource;
}

// The picture at its own size, or scaled down to fit the area with its
// shape kept, as the desktop lays pictures out.
const RenderedPicture& renderPicture(const char* resource, int areaW, int areaH, double ratio, bool greyed) {
    // As with texts, the result is a reference into a vector that the next new picture may move.
    // Drawing a caption while holding it does no harm, since that touches only the text cache.
    const char* name = pictureName(resource);
    for (RenderedPicture& p : pictures) {
        if (p.name == name && p.areaWidth == areaW && p.areaHeight == areaH && p.ratio == ratio &&
            p.greyed == greyed)
            return p;
    }
    RenderedPicture p;
    p.name = name;
    p.areaWidth = areaW;
    p.areaHeight = areaH;
    p.ratio = ratio;
    p.greyed = greyed;
    int w = 0, h = 0;
    if (name[0] != '\0' && areaW > 0 && areaH > 0 && qweb_picture_size(name, &w, &h)) {
        // A picture that reports no size of its own fills the whole area.
        if (w <= 0 || h <= 0) w = areaW, h = areaH;
        if (w > areaW || h > areaH) {
            // The width the picture would have at full area height decides which side limits it.
            // In an area of 100 by 50, a 200 by 200 picture gives 50, which fits, so it becomes 50
            // by 50. A 400 by 100 picture gives 200, too wide, so it becomes 100 by 25. The
            // product is taken in 64 bits so that large sizes do not overflow.
            const long long byHeight = (long long)areaH * w / h;
            if (byHeight <= areaW) w = int(byHeight), h = areaH;
            else h = int((long long)areaW * h / w), w = areaW;
        }
        p.width = int(std::lround(w * ratio));
        p.height = int(std::lround(h * ratio));
        // The layout size is worked back from the rounded device size, so centring and captions go
        // by what is really drawn. At ratio 0.5 a width of 3 becomes 2 device pixels and is laid
        // out as 4.
        p.cssWidth = int(std::lround(p.width / ratio));
        p.cssHeight = int(std::lround(p.height / ratio));
        if (p.width > 0 && p.height > 0) {
            p.rgba.assign(std::size_t(p.width) * std::size_t(p.height) * 4, 0);
            p.ok = qweb_picture_render(name, greyed, p.rgba.data(), p.width, p.height) != 0;
        }
    }
    pictures.push_back(std::move(p));
    return pictures.back();
}

// ---- A painter on the screen ---------------------------------------------------------
// A rectangle in the painted thing's CSS pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// One horizontal and one vertical flag are combined. Painter::text tests only for centre and
// right; left and top are what it does when neither is set.
enum TextFlags { AlignLeft = 1, AlignHCenter = 2, AlignRight = 4, AlignTop = 8, AlignVCenter = 16 };

struct Painter {
    Screen& screen;
    int originX, originY;  // screen CSS pixels of the painted thing's (0, 0)
    DeviceBox clip;

    DeviceBox device(const Box& b) const {
        return deviceBoxOf(TRect{originX + b.x, originY + b.y, b.w, b.h}, screen.ratio) & clip;
    }
    void put(int x, int y, std::uint32_t c) { screen.row(y)[x] = c; }

    void fill(const Box& b, TColor colour) {
        const DeviceBox d = device(b);
        const std::uint32_t c = screenColour(colour);
        for (int y = d.y1; y < d.y2; ++y)
            std::fill_n(screen.row(y) + d.x1, d.x2 - d.x1, c);
    }

    void text(const Box& area, int flags, const char* s, const TFont& font, TColor colour) {
        if (s == nullptr || s[0] == '\0' || area.empty()) return;
        TFont f = font;
        // The drawing colour replaces the font's before the lookup, since the cached rendering is
        // kept under its colour as well.
        f.color = colour;
        const RenderedText& t = renderText(f, s, screen.ratio);
        int x = area.x, y = area.y;
        // A text wider than its area gets a negative offset, 50 in 40 starting at -5, and sticks
        // out equally on both sides; the area then cuts off both ends.
        if (flags & AlignHCenter) x = area.x + (area.w - t.metrics.width) / 2;
        else if (flags & AlignRight) x = area.x + area.w - t.metrics.width;
        if (flags & AlignVCenter) y = area.y + (area.h - t.metrics.height) / 2;
        const int dx = screen.device(originX + x), dy = screen.device(originY + y);
        const std::uint32_t c = screenColour(colour);
        eachTextPixel(t, dx, dy, device(area), [&](int px, int py) { put(px, py, c); });
    }

    void picture(const RenderedPicture& p, int x, int y) {
        if (!p.ok) return;
        const int dx = screen.device(originX + x), dy = screen.device(originY + y);
        const DeviceBox d = DeviceBox{dx, dy, dx + p.width, dy + p.height} & clip;
        for (int py = d.y1; py < d.y2; ++py) {
            const std::uint8_t* row = p.rgba.data() + std::size_t(py - dy) * std::size_t(p.width) * 4;
            auto* out = reinterpret_cast<std::uint8_t*>(screen.row(py));
            for (int px = d.x1; px < d.x2; ++px) {
                const std::uint8_t* s = row + std::size_t(px - dx) * 4;
                const int a = s[3];
                if (a == 0) continue;
                std::uint8_t* o = out + std::size_t(px) * 4;
                for (int k = 0; k < 3; ++k) o[k] = std::uint8_t((s[k] * a + o[k] * (255 - a) + 127) / 255);
                o[3] = 255;
            }
        }
    }
};

// The steps of a face (platform/ControlFace.h) on the screen.
class WebFacePainter : public FacePainter {
public:
    explicit WebFacePainter(Painter& p) : p_(p) {}

    void fill(const TRect& box, TColor colour) override { p_.fill(boxOf(box), colour); }
    void text(const TRect& area, Alignment alignment, bool centredVertically, const char* s, const TFont& font,
              TColor colour) override {
        const int flags = (alignment == Alignment::Center  ? AlignHCenter
                           : alignment == Alignment::Right ? AlignRight
                                                           : AlignLeft) |
                          (centredVertically ? AlignVCenter : AlignTop);
        p_.text(boxOf(area), flags, s, font, colour);
    }
    bool pictureSize(const char* picture, int areaWidth, int areaHeight, bool greyed, TPoint& size) override {
        const RenderedPicture& rendered = renderPicture(picture, areaWidth, areaHeight, p_.screen.ratio, greyed);
        if (!rendered.ok) return false;
        size = TPoint{rendered.cssWidth, rendered.cssHeight};
        return true;
    }
    void picture(const char* picture, int areaWidth, int areaHeight, bool greyed, int x, int y) override {
        p_.picture(renderPicture(picture, areaWidth, areaHeight, p_.screen.ratio, greyed), x, y);
    }

private:
    static Box boxOf(const TRect& r) { return Box{r.left, r.top, r.width, r.height}; }
    Painter& p_;
};

void paintFace(Painter& p, const TControl& c, const MouseState& mouse) {
    WebFacePainter painter(p);
    describeControlFace(c, c.width(), c.height(), FaceMouse{mouse.pressed == &c, mouse.hovered == &c}, painter);
}

// The children of `parent` over the screen, each in its place and cut to it
// and to what its parent shows (`shown`, screen CSS pixels).
void paintChildren(Screen& screen, const TControl& parent, int originX, int originY, const TRect& shown,
                   const DeviceBox& area, const MouseState& mouse) {
    // Later children are painted over earlier ones, and each child's own children follow its face,
    // so they lie on top of it. Skipping a hidden or empty control skips everything inside it too.
    for (int i = 0; i < parent.childCount(); ++i) {
        const TControl& c = *parent.child(i);
        if (!c.visible() || c.width() <= 0 || c.height() <= 0) continue;
        const TRect place{originX + c.left(), originY + c.top(), c.width(), c.height()};
        const TRect visible = intersect(place, shown);
        if (visible.width <= 0 || visible.height <= 0) continue;
        const DeviceBox clip = deviceBoxOf(visible, screen.ratio) & area;
        if (clip.empty()) continue;
        // The origin comes from the uncut place while the clip comes from the visible part. A
        // control that is half hidden is therefore cut, not shifted.
        Painter p{screen, place.left, place.top, clip};
        paintFace(p, c, mouse);
        // Passing the visible part, not the full place, cuts a grandchild to every ancestor above
        // it.
        paintChildren(screen, c, place.left, place.top, visible, area, mouse);
    }
}

// The page's canvas shows the screen's pixels, and a box composed again is
// mostly what it showed: a GO paints the whole board again, and a few
// thousand of its pixels change. So a box is composed a band of rows at a
// time beside a copy of what the band showed, and only the rows that
// changed, from their first changed pixel to their last, go to the page,
// where every pixel sent costs a copy, a raster and a composite.
constexpr int kBandRows = 32;
std::vector<std::uint32_t> shownBand;  // kept: a GO allocates nothing

// Changed rows gathered into boxes, each sent to the page once. A few
// unchanged rows between two changes go with them: a blit has a cost of
// its own beyond its pixels.
class ChangedRows {
public:
    explicit ChangedRows(const Screen& screen) : screen_(screen) {}
    void add(int y, int x1, int x2) {
        if (!open_.empty() && y - open_.y2 <= kJoinRows) {
            open_ = DeviceBox{std::min(open_.x1, x1), open_.y1, std::max(open_.x2, x2), y + 1};
            return;
        }
        show();
        open_ = DeviceBox{x1, y, x2, y + 1};
    }
    void show() {
        if (open_.empty()) return;
        qweb_blit(screen_.pixels.data(), screen_.width * 4, open_.x1, open_.y1, open_.x2 - open_.x1,
                  open_.y2 - open_.y1);
        open_ = DeviceBox{};
    }

private:
    static constexpr int kJoinRows = 8;
    const Screen& screen_;
    DeviceBox open_{};
};

// One pixel of the screen; with `changed` it is written only when it
// changes, and [first, last) grows to hold it.
struct PixelWriter {
    std::uint32_t* out;
    bool compare;
    int first, last;
    void put(int x, std::uint32_t v) {
        if (!compare) {
            out[x] = v;
        } else if (out[x] != v) {
            out[x] = v;
            first = std::min(first, x);
            last = x + 1;
        }
    }
};

// The form's canvas in the box (the client area beyond it in the form's
// colour). With `changed`, each pixel is compared as it is written and the
// changed columns of each row are gathered there.
void copyCanvas(Screen& screen, const TForm& form, const TRect& client, const DeviceBox& area,
                ChangedRows* changed = nullptr) {
    const DeviceBox box = deviceBoxOf(client, screen.ratio) & area;
    if (box.empty()) return;
    const TPixels px = form.Canvas.pixels();
    const int cx = screen.device(client.left), cy = screen.device(client.top);
    const std::uint32_t background = screenColour(form.color());
    // The canvas's columns in the box.
    const int x1 = std::clamp(cx, box.x1, box.x2);
    const int x2 = std::clamp(cx + (px.bits != nullptr ? px.width : 0), x1, box.x2);
    for (int y = box.y1; y < box.y2; ++y) {
        PixelWriter w{screen.row(y), changed != nullptr, box.x2, box.x1};
        const int row = y - cy;
        if (px.bits != nullptr && row >= 0 && row < px.height) {
            const std::uint32_t* in = px.bits + std::ptrdiff_t(row) * px.stride;
            for (int x = box.x1; x < x1; ++x) w.put(x, background);
            for (int x = x1; x < x2; ++x) w.put(x, screenFromCanvas(in[x - cx]));
            for (int x = x2; x < box.x2; ++x) w.put(x, background);
        } else {
            for (int x = box.x1; x < box.x2; ++x) w.put(x, background);
        }
        if (w.first < w.last) changed->add(y, w.first, w.last);
    }
}

// A window's place on the screen: its client area, and its frame around it.
TRect placeOf(const ShownWindow& w) {
    if (!w.framed) return w.client;
    return TRect{w.client.left - kFrameBorder, w.client.top - kCaptionHeight, w.client.width + 2 * kFrameBorder,
                 w.client.height + kCaptionHeight + kFrameBorder};
}

// The frame the game's metrics allow for: a silver border and a caption bar.
void paintFrame(Screen& screen, const ShownWindow& w, const DeviceBox& area) {
    const TRect outer = placeOf(w);
    const DeviceBox clip = deviceBoxOf(outer, screen.ratio) & area;
    if (clip.empty()) return;
    Painter p{screen, outer.left, outer.top, clip};
    WebFacePainter painter(p);
    TRect r{0, 0, outer.width, outer.height};
    p.fill(Box{0, 0, outer.width, outer.height}, kButtonFace);
    describeFrame(painter, r, kButtonFace, clBlack, 1);
    describeFrame(painter, r, kHighlight, kShadow, 1);
    const Box bar{kFrameBorder, kFrameBorder, outer.width - 2 * kFrameBorder, kCaptionHeight - kFrameBorder - 1};
    p.fill(bar, kCaptionBar);
    TFont font;
    font.name = "MS Sans Serif";
    font.pixelSize = kDefaultFontPixels;
    font.bold = true;
    p.text(Box{bar.x + 4, bar.y, bar.w - 8, bar.h}, AlignLeft | AlignVCenter, w.form->caption(), font, clWhite);
}

void compose(Screen& screen, const std::vector<ShownWindow>& windows, const DeviceBox& box,
             const MouseState& mouse) {
    // The page's colour where the bottom window, which paints every pixel
    // of its place, does not reach.
    const DeviceBox bottom = windows.empty() ? DeviceBox{} : deviceBoxOf(placeOf(windows.front()), screen.ratio) & box;
    const std::uint32_t desktop = screenColour(kDesktop);
    for (int y = box.y1; y < box.y2; ++y) {
        std::uint32_t* row = screen.row(y);
        if (bottom.empty() || y < bottom.y1 || y >= bottom.y2) {
            std::fill(row + box.x1, row + box.x2, desktop);
            continue;
        }
        std::fill(row + box.x1, row + bottom.x1, desktop);
        std::fill(row + bottom.x2, row + box.x2, desktop);
    }
    for (const ShownWindow& w : windows) {
        if (w.framed) paintFrame(screen, w, box);
        copyCanvas(screen, *w.form, w.client, box);
        paintChildren(screen, *w.form, w.client.left, w.client.top, w.client, box, mouse);
    }
}

// Whether the band shows the bottom window's canvas alone: no frame, no
// window above it, no control with a face of its own there (a label the
// form paints on its canvas has none). Its pixels are then compared as
// they are written.
bool canvasAlone(const Screen& screen, const std::vector<ShownWindow>& windows, const DeviceBox& band) {
    if (windows.empty() || windows.front().framed) return false;
    const ShownWindow& bottom = windows.front();
    const DeviceBox client = deviceBoxOf(bottom.client, screen.ratio);
    if (band.x1 < client.x1 || band.y1 < client.y1 || band.x2 > client.x2 || band.y2 > client.y2) return false;
    for (std::size_t i = 1; i < windows.size(); ++i) {
        if (!(deviceBoxOf(placeOf(windows[i]), screen.ratio) & band).empty()) return false;
    }
    const TForm& form = *bottom.form;
    for (int i = 0; i < form.childCount(); ++i) {
        const TControl& c = *form.child(i);
        if (!c.visible() || c.width() <= 0 || c.height() <= 0) continue;
        if (c.kind() == ControlKind::Label && static_cast<const TLabel&>(c).paintedOnCanvas()) continue;
        const TRect place{bottom.client.left + c.left(), bottom.client.top + c.top(), c.width(), c.height()};
        if (!(deviceBoxOf(place, screen.ratio) & band).empty()) return false;
    }
    return true;
}

}  // namespace

void Screen::resize(int pageW, int pageH, double devicePixelRatio, double zoom) {
    const double pageRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Written as a negation so that a zoom that is not a number also falls back to 1.
    if (!(zoom > 0)) zoom = 1.0;
    pageW = std::clamp(pageW, 1, TForm::kMaxClientSize);
    pageH = std::clamp(pageH, 1, TForm::kMaxClientSize);
    // Zoom enlarges what is drawn but not the pixel buffer. An 800-pixel page with a device ratio
    // of 1.5 and a zoom of 2 has 1200 device columns, while each layout pixel takes 3 of them.
    ratio = pageRatio * zoom;
    cssWidth = std::max(1, designPixel(pageW, zoom));
    cssHeight = std::max(1, designPixel(pageH, zoom));
    width = int(std::ceil(pageW * pageRatio));
    height = int(std::ceil(pageH * pageRatio));
    // Everything drawn before is lost here, so the whole screen must be composed again after a
    // resize.
    pixels.assign(std::size_t(width) * std::size_t(height), screenColour(kDesktop));
}

int Screen::device(double css) const { return int(std::lround(css * ratio)); }

void composeAndShow(Screen& screen, const std::vector<ShownWindow>& windows, const TRect& area,
                    const MouseState& mouse) {
    const DeviceBox box = deviceBoxOf(area, screen.ratio) & DeviceBox{0, 0, screen.width, screen.height};
    if (box.empty()) return;
    ChangedRows changed(screen);
    const std::size_t width = std::size_t(screen.width), boxWidth = std::size_t(box.x2 - box.x1);
    if (shownBand.size() < width * kBandRows) shownBand.resize(width * kBandRows);
    for (int top = box.y1; top < box.y2; top += kBandRows) {
        const DeviceBox band{box.x1, top, box.x2, std::min(box.y2, top + kBandRows)};
        if (canvasAlone(screen, windows, band)) {
            copyCanvas(screen, *windows.front().form, windows.front().client, band, &changed);
            continue;
        }
        // Whole rows, in one copy.
        std::copy_n(screen.row(band.y1), width * std::size_t(band.y2 - band.y1), shownBand.data());
        compose(screen, windows, band, mouse);
        for (int y = band.y1; y < band.y2; ++y) {
            const std::uint32_t* was = &shownBand[std::size_t(y - band.y1) * width + std::size_t(box.x1)];
            const std::uint32_t* now = screen.row(y) + box.x1;
            const auto first = std::mismatch(now, now + boxWidth, was);
            if (first.first == now + boxWidth) continue;
            std::size_t last = boxWidth;
            while (now[last - 1] == was[last - 1]) --last;
            changed.add(y, box.x1 + int(first.first - now), box.x1 + int(last));
        }
    }
    changed.show();
}

bool measureWebText(const TFont& font, const char* text, TTextSize& size) {
    // No text is measured as an empty one.
    const Metrics m = measure(font, text ? text : "");
    size.width = m.width;
    size.height = m.height;
    return true;
}

bool drawWebText(const TPixels& px, const TBoxList* clip, const TTextJob& job, TRect& written) {
    if (px.bits == nullptr || job.text == nullptr) return false;
    const double ratio = px.ratio > 0 ? px.ratio : 1.0;
    const RenderedText& t = renderText(job.font, job.text, ratio);
    const TRect whole{0, 0, px.clientWidth, px.clientHeight};
    int x = job.box.left, y = job.box.top;
    TRect inside = whole;
    // Text in a box is aligned in it and cut to it. Otherwise the box gives only the top-left
    // corner, and the text may run on to the edge of the canvas.
    if (job.inBox) {
        inside = intersect(job.box, whole);
        if (job.alignment == Alignment::Center) x = job.box.left + (job.box.width - t.metrics.width) / 2;
        else if (job.alignment == Alignment::Right) x = job.box.left + job.box.width - t.metrics.width;
        if (job.centredVertically) y = job.box.top + (job.box.height - t.metrics.height) / 2;
    }
    // Each part of the canvas the text may be written on: the whole of it,
    // or each clip box's share.
    TRect parts[TBoxList::kCapacity];
    int count = 0;
    if (clip == nullptr) {
        parts[count++] = inside;
    } else {
        // Relies on the list holding no more than kCapacity boxes. Boxes that miss the target stay
        // in as empty parts and are passed over below.
        for (int i = 0; i < clip->count; ++i) parts[count++] = intersect(clip->boxes[i], inside);
    }
    const DeviceBox canvas{0, 0, px.width, px.height};
    // The position is rounded once for all parts, so the pieces of a letter cut by two clip boxes
    // still line up.
    const int dx = int(std::lround(x * ratio)), dy = int(std::lround(y * ratio));
    // Canvas words have red on top, so the colour goes in unswapped, unlike in screenColour.
    const std::uint32_t ink = 0xFF000000u | (job.font.color & 0xFFFFFFu);
    const TRect textBox{x, y, t.metrics.width, t.metrics.height};
    bool drawn = false;
    TRect covered{};
    for (int i = 0; i < count; ++i) {
        const TRect& part = parts[i];
        if (part.width <= 0 || part.height <= 0) continue;
        const DeviceBox limit = deviceBoxOf(part, ratio) & canvas;
        if (limit.empty()) continue;
        if (!job.inBox && job.opaque) {
            // The background goes down before the ink of the same part and stays within that part,
            // so it cannot wipe out letters already written in a separate one.
            const DeviceBox back = deviceBoxOf(textBox, ratio) & limit;
            const std::uint32_t b = 0xFF000000u | (job.background & 0xFFFFFFu);
            for (int row = back.y1; row < back.y2; ++row)
                std::fill_n(px.bits + std::ptrdiff_t(row) * px.stride + back.x1, std::max(0, back.x2 - back.x1), b);
        }
        eachTextPixel(t, dx, dy, limit, [&](int cx, int cy) { px.bits[std::ptrdiff_t(cy) * px.stride + cx] = ink; });
        // The report covers the whole of each part that was open to the text, not just the pixels
        // that were inked, so it may be larger than the text.
        covered = drawn ? uniteBoxes(covered, part) : part;
        drawn = true;
    }
    if (!job.inBox && job.opaque && drawn) {
        // Like every write, it counts as a change even when the clip kept it out.
        written = TRect{x, y, t.metrics.width + 1, t.metrics.height + 1};
        return true;
    }
    // When no part was open to the text, `written` keeps what the caller had in it and the result
    // is false.
    if (drawn) written = covered;
    return drawn;
}

}  // namespace platform
