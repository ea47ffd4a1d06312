#pragma once
// A canvas's picture as a QImage of its own, for tests that compare
// pictures (Qt; for the front ends' and the game's tests).
#include <QImage>

#include "desktop/QtDrawing.h"
#include "platform/Canvas.h"

namespace quorvel::test {

inline QImage canvasImage(const platform::TCanvas& canvas) { return platform::imageOf(canvas.pixels()).copy(); }

}  // namespace quorvel::test
