#pragma once
// The zoom at which a front end shows the windows' design. The design keeps
// its own pixels: the layout sees the window's size divided by the zoom, and
// every picture is drawn at the device's pixel ratio times the zoom, so a
// zoomed window is as crisp as the device allows. A point of the window maps
// back to the design pixel it shows.
#include <string>
#include <string_view>

namespace platform {

struct TZoom {
    bool fit = false;     // the largest zoom at which the design fits
    double factor = 1.0;  // else this one
    bool operator==(const TZoom&) const = default;
};

inline constexpr TZoom kZoomOne{false, 1.0};
inline constexpr TZoom kZoomFit{true, 1.0};

// Below a quarter the design's text can no longer be read on any screen;
// above eight times it would not fit the largest window a display has.
inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 8.0;
// A fitted zoom is rounded down to a whole number of sixteenths: such a
// factor is exact in binary, so a point maps to the same design pixel on
// every front end, and every 16 design pixels span a whole number of device
// pixels; a window resized by a few pixels keeps its zoom.
inline constexpr double kZoomStep = 1.0 / 16;

// "fit", or a decimal number from kMinZoom to kMaxZoom ("1", "1.5", ".6").
bool parseZoom(std::string_view text, TZoom& zoom);
// The text parseZoom reads back: "fit" or the factor ("1", "1.5", "0.6").
std::string zoomText(const TZoom& zoom);
std::string zoomNumberText(double factor);

// The largest zoom, a whole number of steps within the limits, at which a
// design of designWidth x designHeight pixels fits an area of that size.
double fittedZoom(double areaWidth, double areaHeight, int designWidth, int designHeight);

// The first device-independent pixel of the window that shows design pixel
// `design` (ceil(design x zoom)), and the design pixel that a point of the
// window shows: the largest d whose first pixel is not past the point. A
// size maps as its end does: n design pixels fill designPixel(physical) when
// the window is `physical` pixels wide.
int windowPixel(int design, double zoom);
int designPixel(double windowPoint, double zoom);

}  // namespace platform
