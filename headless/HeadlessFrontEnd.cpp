// The headless front end, and the start that chooses a front end.
#include "headless/HeadlessFrontEnd.h"

#include <QByteArray>

#include "headless/Recorders.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace platform {

// Answers the front-end calls that still need a result or a record when there is no window.
// Pictures are rendered and saved, presses and moves are converted from window pixels to design
// pixels, and sounds and warnings go to the recorders while those are on, otherwise to the
// desktop's own code. The start functions at the end choose which front end runs.
bool HeadlessFrontEnd::saveImage(TForm& form, const char* pngPath) {
    const QImage picture = windowPicture(form);
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(pngPath), "PNG");
}

void HeadlessFrontEnd::pressAt(TForm& form, double x, double y) {
    form.syncToWidgets();
    form.clickAt(designPixel(x, form.zoom()), designPixel(y, form.zoom()));
}

void HeadlessFrontEnd::moveAt(TForm& form, double x, double y) {
    form.FormMouseMove(designPixel(x, form.zoom()), designPixel(y, form.zoom()));
}

bool HeadlessFrontEnd::registerCursor(int id, const char* pictureName, int hotX, int hotY) {
    (void)id, (void)hotX, (void)hotY;
    // The picture is rendered only to learn whether it can be; a null result reports failure.
    return !renderCursorPicture(pictureName).isNull();
}

bool HeadlessFrontEnd::playCue(const char* waveName) {
    if (recordingSounds()) return recordSound(waveName);
    return DesktopFrontEnd::playCue(waveName);
}

void HeadlessFrontEnd::warningBox(const char* caption, const char* text) {
    if (recordingMessages()) return recordMessage(caption, text);
    DesktopFrontEnd::warningBox(caption, text);
}

void startHeadlessFrontEnd(int& argc, char** argv) {
    // Qt reads this variable while the application object is being built, so it must be set before
    // startQtApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setManualClock(true);
    // Nobody can close a modal box on the offscreen platform.
    setMessageRecorder(true);
    startQtApplication(argc, argv);
    // Never destroyed: forms and canvases may outlive the program's statics.
    static auto* const headlessFrontEnd = new HeadlessFrontEnd;
    useFrontEnd(headlessFrontEnd);
}

void initializeApplication(int& argc, char** argv, bool headless) {
    if (headless) startHeadlessFrontEnd(argc, argv);
    else startDesktop(argc, argv);
}

}  // namespace platform
