// The application object on Qt Widgets.
#include "platform/Application.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/Widgets_p.h"

namespace platform {

namespace {

QApplication* app = nullptr;
bool headlessMode = false;
bool terminating = false;
int headlessScreenWidth = 1920;
int headlessScreenHeight = 1080;

constexpr int kMaxCursors = 8;
struct RegisteredCursor {
    int id = 0;
    QCursor* cursor = nullptr;
};
RegisteredCursor cursors[kMaxCursors];

// While the window system starts, whatever it or the libraries under it
// print is held back: when it can reach no display it gives up with a fatal
// message (and an abort, which leaves a core dump), and the player gets one
// line saying what to check instead of the platform plugin's advice. Once it
// has started, what was held is passed on.
const char* programName = "quorvel";
int savedStderr = -1;

const char* shownValue(const char* variable, char* buf, std::size_t size) {
    const char* v = std::getenv(variable);
    if (v == nullptr) return "not set";
    std::snprintf(buf, size, "\"%s\"", v);
    return buf;
}

[[noreturn]] void reportNoDisplay() {
    std::fflush(stderr);
    if (savedStderr >= 0) ::dup2(savedStderr, 2);
    char display[256];
    char wayland[256];
    char platform[256];
    std::fprintf(stderr, "%s: no display found: check DISPLAY (%s) and WAYLAND_DISPLAY (%s)", programName,
                 shownValue("DISPLAY", display, sizeof display),
                 shownValue("WAYLAND_DISPLAY", wayland, sizeof wayland));
    if (std::getenv("QT_QPA_PLATFORM") != nullptr)
        std::fprintf(stderr, ", QT_QPA_PLATFORM is %s", shownValue("QT_QPA_PLATFORM", platform, sizeof platform));
    std::fputc('\n', stderr);
    std::fflush(stderr);
    ::_exit(1);
}

QtMessageHandler passOn = nullptr;

void watchForFatal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) reportNoDisplay();
    passOn(type, context, text);
}

void startWindowSystem(int& argc, char** argv) {
    if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') {
        const char* slash = std::strrchr(argv[0], '/');
        programName = slash ? slash + 1 : argv[0];
    }
    std::fflush(stderr);
    const int held = ::memfd_create("quorvel-start", MFD_CLOEXEC);
    savedStderr = held >= 0 ? ::dup(2) : -1;
    if (savedStderr >= 0) ::dup2(held, 2);
    passOn = qInstallMessageHandler(watchForFatal);
    app = new QApplication(argc, argv);
    qInstallMessageHandler(passOn);
    std::fflush(stderr);
    if (savedStderr >= 0) {
        ::dup2(savedStderr, 2);
        ::close(savedStderr);
        savedStderr = -1;
        char buf[4096];
        ssize_t n;
        ::lseek(held, 0, SEEK_SET);
        while ((n = ::read(held, buf, sizeof buf)) > 0) {
            if (::write(2, buf, std::size_t(n)) != n) break;
        }
    }
    if (held >= 0) ::close(held);
}

}  // namespace

void initializeApplication(int& argc, char** argv, bool headlessStart) {
    headlessMode = headlessStart;
    if (headlessStart) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        setManualClock(true);
        // Nobody can close a modal box on the offscreen platform.
        setMessageRecorder(true);
    }
    if (QApplication::instance() == nullptr) {
        if (headlessStart) app = new QApplication(argc, argv);
        else startWindowSystem(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutions();
    installKeyPreview();
    // Whatever the handlers changed reaches the screen before the loop waits.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { syncAllForms(); });
}

int runEventLoop() {
    if (terminating) return 0;
    return QApplication::exec();
}

void terminateApplication() {
    terminating = true;
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

bool terminationRequested() { return terminating; }

void showException(const char* text) {
    if (text == nullptr) text = "";
    if (headlessMode || QApplication::instance() == nullptr) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromLocal8Bit(text),
                    QMessageBox::Ok);
    box.exec();
}

bool headless() { return headlessMode; }

std::string executablePath() {
    if (QCoreApplication::instance()) {
        const QString p = QCoreApplication::applicationFilePath();
        if (!p.isEmpty()) return p.toStdString();
    }
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, std::size_t(n));
}

void setDesktopEntryName(const char* name) {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(name ? name : ""));
}

int screenWidth() {
    if (!headlessMode && QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().width();
    return headlessScreenWidth;
}

int screenHeight() {
    if (!headlessMode && QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().height();
    return headlessScreenHeight;
}

void setScreenSize(int width, int height) {
    headlessScreenWidth = width;
    headlessScreenHeight = height;
}

bool registerCursor(int id, const char* svgResource, int hotX, int hotY) {
    if (QGuiApplication::instance() == nullptr || svgResource == nullptr) return false;
    QSvgRenderer svg(QString::fromLatin1(svgResource));
    if (!svg.isValid()) return false;
    RegisteredCursor* slot = nullptr;
    for (auto& c : cursors) {
        if (c.cursor && c.id == id) slot = &c;
    }
    for (auto& c : cursors) {
        if (slot == nullptr && c.cursor == nullptr) slot = &c;
    }
    if (slot == nullptr) return false;
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        svg.render(&p, QRectF(0, 0, 32, 32));
    }
    delete slot->cursor;
    slot->id = id;
    slot->cursor = new QCursor(QPixmap::fromImage(image), hotX, hotY);
    return true;
}

const QCursor* registeredCursor(int id) {
    for (auto& c : cursors) {
        if (c.cursor && c.id == id) return c.cursor;
    }
    return nullptr;
}

void registerFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

}  // namespace platform
