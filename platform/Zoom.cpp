#include "platform/Zoom.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool sameLetters(std::string_view text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return i == text.size();
}

// Digits with at most one point among them: no sign, exponent, "inf" or
// hexadecimal, which strtod would take.
bool plainDecimal(std::string_view text) {
    int digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return false;
    }
    return digits > 0 && points <= 1 && text.size() <= 32;
}

int clampedInt(double v) { return int(std::clamp(v, double(INT_MIN), double(INT_MAX))); }

}  // namespace

bool parseZoom(std::string_view text, TZoom& zoom) {
    if (sameLetters(text, "fit")) {
        zoom = kZoomFit;
        return true;
    }
    if (!plainDecimal(text)) return false;
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!(v >= kMinZoom && v <= kMaxZoom)) return false;
    zoom = TZoom{false, v};
    return true;
}

std::string zoomNumberText(double factor) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", factor);
    return text;
}

std::string zoomText(const TZoom& zoom) { return zoom.fit ? "fit" : zoomNumberText(zoom.factor); }

double fittedZoom(double areaWidth, double areaHeight, int designWidth, int designHeight) {
    if (designWidth <= 0 || designHeight <= 0) return 1.0;
    const double largest = std::min(areaWidth / designWidth, areaHeight / designHeight);
    if (!(largest >= kMinZoom)) return kMinZoom;  // also for a size that is not a number
    return std::min(kMaxZoom, std::floor(largest / kZoomStep) * kZoomStep);
}

int windowPixel(int design, double zoom) { return clampedInt(std::ceil(design * zoom)); }

// First pixels are whole, so a point maps as its pixel does; from the
// quotient, the neighbours are checked against windowPixel, so that the two
// agree whatever the rounding of the division.
int designPixel(double windowPoint, double zoom) {
    if (!(zoom > 0) || !std::isfinite(windowPoint)) return 0;
    const double pixel = std::floor(windowPoint);
    int d = clampedInt(std::floor(pixel / zoom));
    if (d < INT_MAX && windowPixel(d + 1, zoom) <= pixel) ++d;
    else if (d > INT_MIN && windowPixel(d, zoom) > pixel) --d;
    return d;
}

}  // namespace platform
