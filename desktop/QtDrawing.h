#pragma once
// What Qt draws for the front ends that run on it (the desktop and the
// offscreen one): text written into a canvas's pixels, the SVG pictures, the
// faces of the controls as platform/ControlFace.h describes them, and the
// whole window as one picture. Both front ends draw with this one piece, so
// the offscreen pictures are the desktop's.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include "platform/FrontEnd.h"

class QPainter;

namespace platform {

class TControl;
class TForm;

QColor toQColor(TColor c);
QFont toQFont(const TFont& f);
// "Arial" and "MS Sans Serif" -> Liberation Sans, "Comic Sans MS" -> Comic Neue.
void registerFontSubstitutions();
// An SVG resource rendered to fit `size` (its own size when that fits),
// greyed for a disabled look; null when the resource cannot be read.
QPixmap renderPicture(const char* resource, QSize size, qreal devicePixelRatio, bool greyed);
// The same picture as an image, on any thread (renderPicture makes its
// pixmaps of these).
QImage renderPictureImage(const char* resource, QSize size, qreal devicePixelRatio, bool greyed);

// A picture as a control's face asks renderPicture for it.
struct PictureRequest {
    const char* resource = nullptr;
    QSize size;
    qreal devicePixelRatio = 1.0;
    bool greyed = false;
};
// The picture a control's face shows at rest (neither pressed nor under the
// mouse) at that pixel ratio; false for a control that shows none.
bool restingPicture(const TControl& control, qreal devicePixelRatio, PictureRequest& request);

// A cursor's picture, 32 x 32; null when the resource cannot be read.
QImage renderCursorPicture(const char* resource);

// A canvas's pixels seen as a QImage (no copy; valid while they are).
QImage imageOf(const TPixels& pixels);

// Text into a canvas's pixels (FrontEnd::drawText and measureText). Texts
// on an opaque background are rendered once and then copied: the game draws
// the same few marks over and over, and copying never allocates. The rest
// goes through one painter, kept open on the pixels between texts.
class QtTextWriter {
public:
    QtTextWriter();
    ~QtTextWriter();
    QtTextWriter(const QtTextWriter&) = delete;
    QtTextWriter& operator=(const QtTextWriter&) = delete;
    bool measure(const TFont& font, const char* text, TTextSize& size) const;
    bool draw(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written);
    void forget(const TPixels& pixels);  // the pixels go away

private:
    struct Impl;
    Impl* impl_;
};

// The face of a control (platform/ControlFace.h) in `area`, its own pixels
// from (0, 0), as its widget shows it; `pressed` and `hovered` are the
// mouse's state over it. Paints nothing for a label that lies on its form's
// canvas, and nothing for a form.
void paintControlFace(QPainter& p, const TControl& control, const QRect& area, qreal devicePixelRatio,
                      bool pressed, bool hovered);

// What the window shows: the canvas with every showing control's face over
// it, as a window system composes the widgets (later siblings on top, each
// cut to its parent). Null when the window has no area.
QImage windowPicture(const TForm& form);

}  // namespace platform
