#pragma once
// Small value types shared by every part of the window-system layer.
#include <cstdint>

namespace platform {

// Colours are 0xRRGGBB.
using TColor = std::uint32_t;
constexpr TColor rgb(int r, int g, int b) {
    return (TColor(r & 255) << 16) | (TColor(g & 255) << 8) | TColor(b & 255);
}
constexpr int redOf(TColor c) { return int((c >> 16) & 255); }
constexpr int greenOf(TColor c) { return int((c >> 8) & 255); }
constexpr int blueOf(TColor c) { return int(c & 255); }

constexpr TColor clBlack = rgb(0, 0, 0);
constexpr TColor clMaroon = rgb(128, 0, 0);
constexpr TColor clNavy = rgb(0, 0, 128);
constexpr TColor clSilver = rgb(192, 192, 192);
constexpr TColor clRed = rgb(255, 0, 0);
constexpr TColor clLime = rgb(0, 255, 0);
constexpr TColor clYellow = rgb(255, 255, 0);
constexpr TColor clBlue = rgb(0, 0, 255);
constexpr TColor clFuchsia = rgb(255, 0, 255);
constexpr TColor clWhite = rgb(255, 255, 255);
constexpr TColor clGray = rgb(128, 128, 128);

struct TPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct TRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A few boxes, as the window system keeps the part of a window that is to be
// painted again and clips the paint to it. The capacity is fixed, so adding
// never allocates; a box that finds the list full is merged with the box it
// grows least, so the list always covers at least what was added.
struct TBoxList {
    static constexpr int kCapacity = 32;
    TRect boxes[kCapacity] = {};
    int count = 0;

    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    void add(const TRect& r);
    // r lies inside one of the boxes.
    bool covers(const TRect& r) const;
    // Every box of `other` lies inside one of these.
    bool covers(const TBoxList& other) const;
    // Some box shares a pixel with r.
    bool meets(const TRect& r) const;
    TRect bounds() const;  // the box around all of them (empty when none)
};

inline bool boxesMeet(const TRect& a, const TRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

inline bool boxContains(const TRect& outer, const TRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

inline TRect uniteBoxes(const TRect& a, const TRect& b) {
    const std::int32_t left = a.left < b.left ? a.left : b.left;
    const std::int32_t top = a.top < b.top ? a.top : b.top;
    const std::int32_t right = a.left + a.width > b.left + b.width ? a.left + a.width : b.left + b.width;
    const std::int32_t bottom = a.top + a.height > b.top + b.height ? a.top + a.height : b.top + b.height;
    return TRect{left, top, right - left, bottom - top};
}

inline void TBoxList::add(const TRect& r) {
    if (r.width <= 0 || r.height <= 0 || covers(r)) return;
    TRect box = r;
    for (;;) {
        // Boxes inside the new one are no longer needed.
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (!boxContains(box, boxes[i])) boxes[kept++] = boxes[i];
        count = kept;
        if (count < kCapacity) {
            boxes[count++] = box;
            return;
        }
        // Full: the new box joins the one it grows least, and that one is
        // placed again, as it may now hold others.
        const auto area = [](const TRect& b) { return static_cast<long long>(b.width) * b.height; };
        int best = 0;
        long long bestGrowth = -1;
        for (int i = 0; i < count; ++i) {
            const long long growth = area(uniteBoxes(boxes[i], box)) - area(boxes[i]);
            if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, best = i;
        }
        box = uniteBoxes(boxes[best], box);
        boxes[best] = boxes[--count];
    }
}

inline bool TBoxList::covers(const TRect& r) const {
    for (int i = 0; i < count; ++i)
        if (boxContains(boxes[i], r)) return true;
    return false;
}

inline bool TBoxList::covers(const TBoxList& other) const {
    for (int i = 0; i < other.count; ++i)
        if (!covers(other.boxes[i])) return false;
    return true;
}

inline bool TBoxList::meets(const TRect& r) const {
    for (int i = 0; i < count; ++i)
        if (boxesMeet(boxes[i], r)) return true;
    return false;
}

inline TRect TBoxList::bounds() const {
    if (count == 0) return TRect{};
    TRect b = boxes[0];
    for (int i = 1; i < count; ++i) b = uniteBoxes(b, boxes[i]);
    return b;
}

enum class WindowState { Normal, Minimized, Maximized };

enum class Alignment { Left, Center, Right };

// Border icons of a form, as a bit set.
enum BorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

enum class PenStyle { Solid, Dot, Dash, Clear };
enum class BrushStyle { Solid, Vertical, DiagCross };

enum class BevelKind { None, Lowered, Raised };

struct TFont {
    const char* name = "Arial";
    int pixelSize = 0;   // 0: the default size (8 points)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColor color = clBlack;
};

// The same font: name, size, styles and colour.
inline bool sameFont(const TFont& a, const TFont& b) {
    const char* an = a.name ? a.name : "";
    const char* bn = b.name ? b.name : "";
    while (*an && *an == *bn) ++an, ++bn;
    return *an == *bn && a.pixelSize == b.pixelSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.color == b.color;
}

// Key codes for FormKeyDown: 'A'..'Z' are the letters themselves.
constexpr int vkSpace = ' ';
constexpr int vkEscape = 27;
constexpr int vkBack = 8;

}  // namespace platform
