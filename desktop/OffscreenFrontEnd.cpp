// The offscreen front end: the headless one, drawing as the desktop draws.
#include "desktop/OffscreenFrontEnd.h"

#include <QByteArray>
#include <utility>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/SdlSound.h"
#include "headless/Recorders.h"
#include "platform/Form.h"

namespace platform {

// Answers the headless front end's picture, text, cursor, cue and task calls with Qt behind them.
// Text calls share the one text_ writer, and startOffscreenFrontEnd brings Qt up before it makes
// the object.
bool OffscreenFrontEnd::saveImage(TForm& form, const char* pngPath) {
    const QImage picture = windowPicture(form);
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(pngPath), "PNG");
}

bool OffscreenFrontEnd::registerCursor(int id, const char* pictureName, int hotX, int hotY) {
    (void)id, (void)hotX, (void)hotY;
    // No cursor is set here, so the id and hot spot are dropped; a picture that does not render
    // still makes the registration fail.
    return !renderCursorPicture(pictureName).isNull();
}

bool OffscreenFrontEnd::measureText(const TFont& font, const char* text, TTextSize& size) {
    return text_.measure(font, text, size);
}

bool OffscreenFrontEnd::drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) {
    return text_.draw(pixels, clip, job, written);
}

void OffscreenFrontEnd::postToGameThread(std::function<void()> task) { postToQtThread(std::move(task)); }

bool OffscreenFrontEnd::playCue(const char* waveName) {
    // While recording, the recorder's answer is returned and no file is played.
    if (recordingSounds()) return recordSound(waveName);
    return playCueFile(waveName);
}

void OffscreenFrontEnd::pixelsGone(const TPixels& pixels) { text_.forget(pixels); }

void startOffscreenFrontEnd(int& argc, char** argv) {
    // Set before the application object is made, because Qt picks its platform plugin at that
    // moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    startQtApplication(argc, argv);
    // Never destroyed: forms and canvases may outlive the program's statics.
    startHeadlessFrontEnd(new OffscreenFrontEnd);
}

}  // namespace platform
