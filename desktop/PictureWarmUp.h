#pragma once
// The controls' pictures are SVG drawings, and rendering the twenty or so a
// start screen shows took the first paint a few milliseconds. When the game
// window is shown, the pictures its controls will show at rest are
// predicted, from the same face description the paint uses, and rendered on
// two threads while the window system maps the window; the paint then takes
// a finished picture, waits for one being rendered, or renders one itself
// (a prediction that missed costs a second core's time, nothing more).
#include "desktop/QtDrawing.h"

namespace platform {

class TForm;

// Starts rendering what the form's showing controls will show at that
// pixel ratio (once a program; later calls do nothing).
void warmUpPictures(const TForm& form, qreal devicePixelRatio);
// The picture asked for, when it was predicted: true with it in `image`
// (null when the resource cannot be read); false when the caller renders it.
bool takeRenderedPicture(const PictureRequest& request, QImage& image);
// Waits for the rendering threads: before the application object goes.
void finishPictureWarmUp();

}  // namespace platform
