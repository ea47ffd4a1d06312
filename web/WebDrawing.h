#pragma once
// What the browser front end draws itself: text written into a canvas's
// pixels (rendered by the page, hard-edged), the SVG pictures, the faces of
// the controls and the frame of a window that is not maximised, all
// composed onto the screen, the picture the page's canvas shows.
#include <cstdint>
#include <vector>

#include "platform/FrontEnd.h"

namespace platform {

class TControl;
class TForm;

// The page's canvas: device pixels in the page's byte order (red, green,
// blue, alpha). The windows are laid out on it in the design's pixels, the
// page's CSS pixels over the zoom: `ratio` device pixels a design pixel.
struct Screen {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;        // device pixels: the whole canvas
    int cssWidth = 0, cssHeight = 0;  // design pixels that fit the page
    double ratio = 1.0;
    // The page is pageW x pageH CSS pixels.
    void resize(int pageW, int pageH, double devicePixelRatio, double zoom = 1.0);
    int device(double css) const;
    std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const std::uint32_t* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
};

// A window as the screen shows it: its form, and its client area in screen
// CSS pixels; `framed` when it has a frame and a caption around that area.
struct ShownWindow {
    const TForm* form = nullptr;
    TRect client{};
    bool framed = false;
};

// The frame of a window that is not maximised, as the game's metrics have
// it: a border all round and the caption above the client area.
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 29;  // with the top border

// The mouse's state over a control, for the faces that show it.
struct MouseState {
    const TControl* pressed = nullptr;
    const TControl* hovered = nullptr;
};

// Composes `area` (screen CSS pixels) of the screen: the page's colour, then
// every window bottom first (frame, canvas, controls), and shows the pixels
// of it that changed.
void composeAndShow(Screen& screen, const std::vector<ShownWindow>& windows, const TRect& area,
                    const MouseState& mouse);

// Text in the page's fonts, the desktop's substitutions and hard edges.
bool measureWebText(const TFont& font, const char* text, TTextSize& size);
bool drawWebText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written);

}  // namespace platform
