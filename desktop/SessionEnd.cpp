// A signal is turned into a byte on a pipe, and the event loop reads it,
// so the close request runs between two events on the game's thread, as a
// close button's does, never inside a handler. A second signal while the
// game saves changes nothing.
//
// When the display connection breaks, Qt says so in a warning and ends the
// process from inside that call, without returning to the event loop. The
// warning is the last moment to save: the close request runs there, on the
// game's thread (a warning from another thread waits for the game's thread
// to run it, for a bounded time).
#include "desktop/SessionEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <cerrno>

#include "platform/Form.h"

namespace platform {

namespace {

int signalPipe[2] = {-1, -1};
std::atomic<bool> closeAsked{false};
std::atomic<bool> closeDone{false};
std::atomic<bool> gone{false};
std::atomic<bool> posted{false};
QtMessageHandler passOn = nullptr;

// How long a warning from another thread waits for the game to save.
constexpr int kSaveWaitMs = 3000;
constexpr int kSaveWaitStepMs = 10;

void askToClose() {
    if (closeAsked.exchange(true)) return;
    // Before the game window exists there is nothing to save.
    if (TForm* game = formAt(0)) game->requestClose();
    else QCoreApplication::exit(0);
    closeDone = true;
}

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    if (::write(signalPipe[1], &byte, 1) < 0) {
        // The pipe is full: a close request is already on its way.
    }
    errno = saved;
}

void readSignals() {
    char bytes[64];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    askToClose();
}

bool connectionBroke(const QString& text) {
    return text.startsWith(QLatin1String("The X11 connection broke")) ||
           text.startsWith(QLatin1String("The Wayland connection"));
}

// The thread that saw the break ends the process as soon as this returns.
void saveBeforeTheEnd() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    if (QThread::currentThread() == app->thread()) {
        askToClose();
        return;
    }
    if (!posted.exchange(true)) QMetaObject::invokeMethod(app, [] { askToClose(); }, Qt::QueuedConnection);
    for (int waited = 0; !closeDone && waited < kSaveWaitMs; waited += kSaveWaitStepMs)
        QThread::msleep(kSaveWaitStepMs);
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (passOn) passOn(type, context, text);
    if (type != QtWarningMsg || !connectionBroke(text)) return;
    gone = true;
    saveBeforeTheEnd();
}

}  // namespace

void watchForSessionEnd() {
    if (signalPipe[0] >= 0) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { readSignals(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    passOn = qInstallMessageHandler(watchMessages);
}

bool displayGone() { return gone.load(); }

}  // namespace platform
