// The application object on Qt Widgets.
#include "platform/Application.h"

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

}  // namespace

void initializeApplication(int& argc, char** argv, bool headlessStart) {
    headlessMode = headlessStart;
    if (headlessStart) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        setManualClock(true);
        // Nobody can close a modal box on the offscreen platform.
        setMessageRecorder(true);
    }
    if (QApplication::instance() == nullptr) app = new QApplication(argc, argv);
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
