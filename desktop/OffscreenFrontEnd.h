#pragma once
// The headless front end with the desktop's drawing: what quorvel-cli, the
// pixel tests and the benchmarks run on. Text is measured and written by
// Qt (on its offscreen platform) and the window's picture is composed as the
// desktop composes it, so its pictures and the captions' fitting are the
// desktop's pixel for pixel; windows, the clock and boxes are the headless
// front end's, and a cue that is not recorded plays as on the desktop.
// Only programs and tests include it.
#include "desktop/QtDrawing.h"
#include "headless/HeadlessFrontEnd.h"

namespace platform {

class OffscreenFrontEnd : public HeadlessFrontEnd {
public:
    bool saveImage(TForm& form, const char* pngPath) override;
    bool registerCursor(int id, const char* pictureName, int hotX, int hotY) override;

    bool measureText(const TFont& font, const char* text, TTextSize& size) override;
    bool drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) override;
    void pixelsGone(const TPixels& pixels) override;

    // Recorded while the recorders are on, else played as the desktop plays it.
    bool playCue(const char* waveName) override;
    // Through Qt's loop, as on the desktop: a test of the live solver's
    // worker pumps that loop for its answers.
    void postToGameThread(std::function<void()> task) override;

private:
    QtTextWriter text_;
};

// Starts Qt on the offscreen platform, the manual clock and the message
// recorder, and makes the offscreen front end the one in use.
void startOffscreenFrontEnd(int& argc, char** argv);

}  // namespace platform
