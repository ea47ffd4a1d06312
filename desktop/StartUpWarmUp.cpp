#include "desktop/StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/CanvasMemory.h"

namespace platform {

namespace {

std::mutex qtReadyMutex;
std::condition_variable qtReadyChanged;
bool qtReady = false;
std::size_t pixelsToPrepare = 0;
bool abandoned = false;  // the program ends before Qt has started
// Never destroyed: joined at exit, before the statics go.
std::thread* fontThread = nullptr;

void readFontConfiguration() {
    FcInit();
    std::unique_lock<std::mutex> lock(qtReadyMutex);
    qtReadyChanged.wait(lock, [] { return qtReady || abandoned; });
    if (!qtReady) return;
    const std::size_t pixels = pixelsToPrepare;
    lock.unlock();
    // Every function of Qt's font database may be called from any thread.
    QFontDatabase::families();
    CanvasMemory::prepare(pixels);
}

void joinFontThread() {
    {
        std::lock_guard<std::mutex> lock(qtReadyMutex);
        abandoned = true;
    }
    qtReadyChanged.notify_all();
    if (fontThread != nullptr && fontThread->joinable()) fontThread->join();
    CanvasMemory::releasePrepared();
}

}  // namespace

void startFontWarmUp() {
    if (fontThread != nullptr) return;
    fontThread = new std::thread(readFontConfiguration);
    std::atexit(joinFontThread);
}

void fontWarmUpMayUseQt(std::size_t canvasPixels) {
    {
        std::lock_guard<std::mutex> lock(qtReadyMutex);
        qtReady = true;
        pixelsToPrepare = canvasPixels;
    }
    qtReadyChanged.notify_all();
    // The thread reads Qt's font database, which goes with the application
    // object: a program that ends soon after its start (a log-out, Ctrl-C,
    // a short test) must wait for the thread before that, not at exit.
    qAddPostRoutine(joinFontThread);
}

void finishFontWarmUp() { joinFontThread(); }

}  // namespace platform
