#pragma once
// A canvas of 200 x 120 in one colour, and the colours found in a box of it.
// No Qt.
#include <gtest/gtest.h>

#include <set>

#include "platform/Canvas.h"

namespace quorvel::test {

using namespace platform;

constexpr TColor kPaper = rgb(98, 98, 255);

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { clear(200, 120); }

    void clear(int w, int h, double dpr = 1.0) {
        canvas.setSize(w, h, dpr);
        canvas.Pen = TPen{kPaper, 1, PenStyle::Solid};
        canvas.Brush = TBrush{kPaper, BrushStyle::Solid};
        canvas.Rectangle(0, 0, w, h);
        canvas.Pen = TPen{clBlack, 1, PenStyle::Solid};
    }

    // Every colour found in a box of the canvas (logical pixels).
    std::set<TColor> coloursIn(int x1, int y1, int x2, int y2) const {
        std::set<TColor> found;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) found.insert(canvas.Pixel(x, y));
        return found;
    }

    TCanvas canvas;
};

}  // namespace quorvel::test
