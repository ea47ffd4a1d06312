// The headless front end and its start.
#include "headless/HeadlessFrontEnd.h"

#include <cstring>

#include "headless/Recorders.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace platform {

namespace {

constexpr int kDefaultFontPixels = 11;  // 8 points on a 96-dpi screen, as the front ends take it

}  // namespace

void HeadlessFrontEnd::pressAt(TForm& form, double x, double y) {
    form.syncToWidgets();
    form.clickAt(designPixel(x, form.zoom()), designPixel(y, form.zoom()));
}

void HeadlessFrontEnd::moveAt(TForm& form, double x, double y) {
    form.FormMouseMove(designPixel(x, form.zoom()), designPixel(y, form.zoom()));
}

bool HeadlessFrontEnd::measureText(const TFont& font, const char* text, TTextSize& size) {
    const int pixels = font.pixelSize > 0 ? font.pixelSize : kDefaultFontPixels;
    const int characters = text ? int(std::strlen(text)) : 0;
    size.width = characters * ((pixels + 1) / 2);
    size.height = pixels + pixels / 4;
    return true;
}

bool HeadlessFrontEnd::playCue(const char* waveName) {
    if (recordingSounds()) return recordSound(waveName);
    return false;
}

void HeadlessFrontEnd::warningBox(const char* caption, const char* text) {
    if (recordingMessages()) recordMessage(caption, text);
}

void startHeadlessFrontEnd(HeadlessFrontEnd* builtOnIt) {
    setManualClock(true);
    // Nobody is there to close a box.
    setMessageRecorder(true);
    if (builtOnIt != nullptr) return useFrontEnd(builtOnIt);
    // Never destroyed: forms and canvases may outlive the program's statics.
    static auto* const headlessFrontEnd = new HeadlessFrontEnd;
    useFrontEnd(headlessFrontEnd);
}

}  // namespace platform
