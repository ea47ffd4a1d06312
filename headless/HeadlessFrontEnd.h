#pragma once
// headless/ owns the front end without a window system, the one the rules'
// tests, the soak and the fuzzers run on: a window takes the size asked for
// at once and a shown one is active, the clock is manual, text is measured
// by a fixed rule and drawn nowhere, and sounds and message boxes are
// recorded (Recorders.h). It includes platform/ and the standard library
// only: no Qt, no SDL, nothing of the game. The desktop's offscreen front
// end (desktop/OffscreenFrontEnd.h) builds on it where pixels are wanted;
// otherwise only programs and tests include it.
#include "platform/FrontEnd.h"

namespace platform {

class HeadlessFrontEnd : public FrontEnd {
public:
    // A person's press, and a move of the mouse, at a point of the form's
    // client area in window pixels, as the window system delivers them: the
    // control there or the form gets it at the design pixel shown there.
    void pressAt(TForm& form, double x, double y);
    void moveAt(TForm& form, double x, double y);

    // Every character is half the font's pixel size wide (rounded up), a
    // line is the pixel size and a quarter high: a deterministic stand-in
    // for a font's metrics, so that auto-sized controls get a size and the
    // captions' fitting runs without fonts. Nothing is written.
    bool measureText(const TFont& font, const char* text, TTextSize& size) override;

    // Recorded when the recorders are on (Recorders.h); else nothing plays
    // and no box shows.
    bool playCue(const char* waveName) override;
    void warningBox(const char* caption, const char* text) override;
};

// The manual clock and the message recorder, and the headless front end in
// use (or `builtOnIt`, a front end built on it, which must never be
// destroyed).
void startHeadlessFrontEnd(HeadlessFrontEnd* builtOnIt = nullptr);

}  // namespace platform
