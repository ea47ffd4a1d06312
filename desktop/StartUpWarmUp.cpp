#include "desktop/StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "desktop/QtDrawing.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

namespace {

std::mutex qtReadyMutex;
std::condition_variable qtReadyChanged;
bool qtReady = false;
// Never destroyed: joined at exit, before the statics go.
std::thread* fontThread = nullptr;

void readFontConfiguration() {
    FcInit();
    std::unique_lock<std::mutex> lock(qtReadyMutex);
    qtReadyChanged.wait(lock, [] { return qtReady; });
    lock.unlock();
    // Every function of Qt's font database may be called from any thread.
    QFontDatabase::families();
}

void joinFontThread() {
    fontWarmUpMayUseQt();
    if (fontThread != nullptr && fontThread->joinable()) fontThread->join();
}

void paintFaces(QPainter& p, const TControl& parent, double dpr) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const TControl& c = *parent.child(i);
        if (!c.visible() || c.width() <= 0 || c.height() <= 0) continue;
        const auto* label = dynamic_cast<const TLabel*>(&c);
        if (label != nullptr && label->paintedOnCanvas()) {
            // Drawn on the canvas, in its font, by the form's paint.
            TTextSize size;
            frontEnd().measureText(label->captionFont(c.width()), label->caption(), size);
        } else {
            paintControlFace(p, c, QRect(0, 0, c.width(), c.height()), dpr, false, false);
        }
        paintFaces(p, c, dpr);
    }
}

}  // namespace

void startFontWarmUp() {
    if (fontThread != nullptr) return;
    fontThread = new std::thread(readFontConfiguration);
    std::atexit(joinFontThread);
}

void fontWarmUpMayUseQt() {
    {
        std::lock_guard<std::mutex> lock(qtReadyMutex);
        qtReady = true;
    }
    qtReadyChanged.notify_all();
}

void warmUpFaces(const TForm& form, double devicePixelRatio) {
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage scratch(int(64 * dpr), int(64 * dpr), QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(dpr);
    QPainter p(&scratch);
    TTextSize size;
    frontEnd().measureText(form.Canvas.Font, "^", size);
    paintFaces(p, form, dpr);
}

}  // namespace platform
