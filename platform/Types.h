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

}  // namespace platform
