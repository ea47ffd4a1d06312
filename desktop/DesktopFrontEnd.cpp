// The Qt Widgets front end. A form is a top-level widget that shows the
// form's canvas and reports the window system's events to the form; a
// control is a child widget that draws its face from the control's state and
// turns a press and release over it into a click.
#include "desktop/DesktopFrontEnd.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/CHeap.h"
#include "desktop/PictureWarmUp.h"
#include "desktop/PlayersBar.h"
#include "desktop/SdlSound.h"
#include "desktop/SessionEnd.h"
#include "desktop/StartUpWarmUp.h"
#include "desktop/TextWarmUp.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/PlayersBar.h"
#include "platform/Timer.h"

namespace platform {

namespace {

// While set, a paint shows the canvas as it is (a sound is holding the
// thread: the game gets no paint event in the middle of its handler).
bool showOnly = false;

WindowState stateOf(Qt::WindowStates s) {
    if (s & Qt::WindowMinimized) return WindowState::Minimized;
    if (s & Qt::WindowMaximized) return WindowState::Maximized;
    return WindowState::Normal;
}

int buttonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 3;
        default: return 1;
    }
}

int keyCodeOf(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 0x70 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Space: return vkSpace;
        case Qt::Key_Escape: return vkEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Backspace: return vkBack;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}

// ---- The zoom ------------------------------------------------------------------

// The window pixels that show a design box (the form's client coordinates):
// from the first pixel of its first design pixel to the first of the one
// after it. At a zoom that is not whole the canvas's pixels at the box's
// edges hold some of the neighbours too, so a change shows one pixel more
// round it.
QRect windowRect(const TRect& r, double zoom, bool withEdges = false) {
    const int left = windowPixel(r.left, zoom), top = windowPixel(r.top, zoom);
    QRect box(left, top, windowPixel(r.left + r.width, zoom) - left, windowPixel(r.top + r.height, zoom) - top);
    if (withEdges && zoom != std::floor(zoom)) box.adjust(-1, -1, 1, 1);
    return box;
}

// ---- The widgets -------------------------------------------------------------

// How long a shown window waits for its first expose at most (ms).
constexpr int kLongestHold = 1000;

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form) : form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    TForm* form() const { return form_; }
    void detach() { form_ = nullptr; }

    // The outer size is the client size and the game's own frame metrics,
    // whatever the window manager's frame is: the window's design size (640
    // x 480 outside, 632 x 447 inside) then holds on every desktop, as the
    // layout expects, and the metrics are those of the headless driver.
    //
    // The form sees the window's size over the zoom: the design's pixels.
    void reportGeometry() {
        if (form_ == nullptr || holdingResizes_) return;
        const WindowState state = stateOf(windowState());
        // The player's bar, when it shows, lies below the client area.
        const int clientPixels = height() - playersBarHeight(this);
        const double zoom = frontEnd().zoomFor(*form_, width(), clientPixels);
        const bool newZoom = zoom != form_->zoom();
        form_->setPixelRatio(devicePixelRatioF());
        form_->setZoom(zoom);
        const int clientWidth = designPixel(width(), zoom), clientHeight = designPixel(clientPixels, zoom);
        form_->windowResized(clientWidth + form_->frameWidth(), clientHeight + form_->frameHeight(), clientWidth,
                             clientHeight, state);
        if (newZoom) showAtZoom();
    }
    // Every control's widget and the least size at the form's new zoom.
    void showAtZoom();

    // The window system the game was made for shows a window first and
    // then sends it its size: the player sees the window, in the window's
    // colour, before the first resize's sound check holds the thread. Qt
    // sends the size before the window is even mapped, so the form hears of
    // it only after the first expose.
    void holdResizesUntilShown() {
        holdingResizes_ = true;
        exposedWhileHolding_ = false;
        // A window system that never exposes the window still gets it laid out.
        QTimer::singleShot(kLongestHold, this, [this] { stopHoldingResizes(); });
    }
    void stopHoldingResizes() {
        if (!holdingResizes_) return;
        holdingResizes_ = false;
        shownWhole_ = false;
        reportGeometry();
        // The paint the form was shown for, its controls with it, unless
        // its first resize has shown all of it already (the game's shows
        // its finished start screen before the start-up cues).
        if (!shownWhole_) update();
    }
    // Until then the controls are not drawn either: the first picture is
    // the window's colour alone, and the fonts and pictures the controls
    // need are loaded after it.
    bool holdingResizes() const { return holdingResizes_; }
    // Runs `job` just after the first paint that showed all of the window,
    // or now when there has been one: what the first picture does without
    // waits for it.
    void afterFirstWholePicture(std::function<void()> job) {
        if (firstWholeShown_) job();
        else afterFirstWholePicture_.push_back(std::move(job));
    }
    bool firstWholePictureShown() const { return firstWholeShown_; }
    // A hidden player's bar waiting for that picture to be made.
    struct PendingBar {
        PlayersBarHandler* handler;
        PlayersBarState state;
    };
    std::optional<PendingBar> pendingBar;

    char icon[80] = {};

protected:
    void paintEvent(QPaintEvent* e) override {
        if (form_ == nullptr) return;
        if (holdingResizes_) {
            // The canvas holds nothing but the window's colour yet.
            exposedWhileHolding_ = true;
            showCanvas(e->region());
            QMetaObject::invokeMethod(this, [this] { stopHoldingResizes(); }, Qt::QueuedConnection);
            return;
        }
        if (!showOnly) {
            form_->paintWindowNow();
            // A paint pass that reached beyond this paint's region (a label
            // FormPaint moved) is shown by the next one.
            const TBoxList& painted = form_->paintedArea();
            for (int i = 0; i < painted.count; ++i) {
                const QRect box = windowRect(painted.boxes[i], form_->zoom(), true);
                if (!e->region().contains(box)) update(box);
            }
        }
        showCanvas(e->region());
        if (e->region().contains(rect())) shownWhole_ = true;
        if (shownWhole_ && !firstWholeShown_) {
            firstWholeShown_ = true;
            if (!afterFirstWholePicture_.empty())
                QTimer::singleShot(0, this, [this] {
                    for (auto& job : std::exchange(afterFirstWholePicture_, {})) job();
                });
        }
    }
    void resizeEvent(QResizeEvent*) override {
        // The size the window manager gave the window shown, before its
        // first expose: what its controls will show can be rendered now.
        if (holdingResizes_ && isVisible() && form_ != nullptr) {
            const double ratio = devicePixelRatioF() * frontEnd().zoomFor(*form_, width(), height());
            warmUpPictures(*form_, ratio);
            // Until the window shows: then its first picture is made at once.
            warmUpCaptions(*form_, ratio, this, [this] { return holdingResizes_ && !exposedWhileHolding_; });
        }
        reportGeometry();
    }
    void moveEvent(QMoveEvent*) override {
        if (form_)
            form_->windowMoved(designPixel(frameGeometry().x(), form_->zoom()),
                               designPixel(frameGeometry().y(), form_->zoom()));
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (form_ == nullptr) return;
        if (e->type() == QEvent::WindowStateChange) reportGeometry();
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) form_->windowActivated();
    }
    void closeEvent(QCloseEvent* e) override {
        // The game decides: it saves and ends the application itself.
        e->ignore();
        if (form_) form_->requestClose();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (form_)
            form_->FormMouseDown(buttonOf(e->button()), designPixel(e->position().x(), form_->zoom()),
                                 designPixel(e->position().y(), form_->zoom()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (form_)
            form_->FormMouseMove(designPixel(e->position().x(), form_->zoom()),
                                 designPixel(e->position().y(), form_->zoom()));
    }

private:
    // The canvas's pixels in `region` (the rest of the window in its colour,
    // where the canvas does not reach).
    void showCanvas(const QRegion& region) {
        QPainter p(this);
        QImage image = imageOf(form_->Canvas.pixels());
        // The canvas's pixels are the window's device pixels: its design
        // size at the zoom.
        if (!image.isNull() && form_->zoom() != 1.0)
            image.setDevicePixelRatio(image.devicePixelRatio() / form_->zoom());
        const qreal ratio = image.isNull() ? 1.0 : image.devicePixelRatio();
        const QRect canvas = image.isNull() ? QRect() : QRect(QPoint(0, 0), image.deviceIndependentSize().toSize());
        if (ratio != std::floor(ratio)) {
            // Slices of a picture at a fractional ratio could meet a pixel
            // apart; the paint is clipped to the region as it is.
            if (canvas.width() < width() || canvas.height() < height()) p.fillRect(rect(), toQColor(form_->color()));
            if (!image.isNull()) p.drawImage(QPoint(0, 0), image);
            return;
        }
        for (const QRect& r : region) {
            const QRect inside = r & canvas;
            if (inside != r) p.fillRect(r, toQColor(form_->color()));
            if (inside.isEmpty()) continue;
            const QRectF source(inside.x() * ratio, inside.y() * ratio, inside.width() * ratio,
                                inside.height() * ratio);
            p.drawImage(QRectF(inside), image, source);
        }
    }

    TForm* form_;
    bool holdingResizes_ = false;
    bool exposedWhileHolding_ = false;
    bool shownWhole_ = false;  // a paint has shown all of the window
    bool firstWholeShown_ = false;
    std::vector<std::function<void()>> afterFirstWholePicture_;
};

class ControlWidget : public QWidget {
public:
    ControlWidget(TControl* control, QWidget* parent) : QWidget(parent), control_(control) {
        setFocusPolicy(Qt::NoFocus);
    }
    void detach() { control_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (control_ == nullptr) return;
        const auto* shownIn = dynamic_cast<const FormWidget*>(window());
        if (shownIn != nullptr && shownIn->holdingResizes()) return;
        QPainter p(this);
        const TForm* form = control_->form();
        const double zoom = form ? form->zoom() : 1.0;
        if (zoom == 1.0) {
            paintControlFace(p, *control_, rect(), devicePixelRatioF(), pressed_, hovered_);
            return;
        }
        // The face in the design's pixels, scaled from where the design puts
        // the control (its widget starts at the first whole pixel of it).
        const TRect place = control_->rectInForm();
        p.translate(place.left * zoom - windowPixel(place.left, zoom), place.top * zoom - windowPixel(place.top, zoom));
        p.scale(zoom, zoom);
        paintControlFace(p, *control_, QRect(0, 0, control_->width(), control_->height()), devicePixelRatioF() * zoom,
                         pressed_, hovered_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            pressed_ = true;
            hovered_ = true;
            update();
        }
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() != Qt::LeftButton || !pressed_) return;
        pressed_ = false;
        update();
        if (control_ && rect().contains(e->position().toPoint())) control_->click();
    }
    void enterEvent(QEnterEvent*) override {
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        hovered_ = false;
        update();
    }

private:
    TControl* control_;
    bool pressed_ = false;
    bool hovered_ = false;
};

FormWidget* formWidget(const TControl& form) { return static_cast<FormWidget*>(widgetOf(form)); }

// A control's widget where the design puts the control, at the form's zoom:
// its place within its parent's widget follows from both places in the
// form, so a panel that moves takes its controls' widgets along exactly.
void placeWidget(const TControl& c) {
    QWidget* w = widgetOf(c);
    const TForm* form = c.form();
    if (w == nullptr || form == nullptr) return;
    const double zoom = form->zoom();
    const QRect box = windowRect(c.rectInForm(), zoom);
    const TControl* parent = c.parent();
    const QPoint parentAt = parent && parent != form ? windowRect(parent->rectInForm(), zoom).topLeft() : QPoint();
    w->setGeometry(QRect(box.topLeft() - parentAt, QSize(std::max(0, box.width()), std::max(0, box.height()))));
    for (int i = 0; i < c.childCount(); ++i) placeWidget(*c.child(i));
}

void FormWidget::showAtZoom() {
    const double zoom = form_->zoom();
    setMinimumSize(windowPixel(std::max(0, form_->minimumWidth() - form_->frameWidth()), zoom),
                   windowPixel(std::max(0, form_->minimumHeight() - form_->frameHeight()), zoom) +
                       playersBarHeight(this));
    for (int i = 0; i < form_->childCount(); ++i) placeWidget(*form_->child(i));
    for (int i = 0; i < form_->controlCount(); ++i) {
        if (QWidget* w = widgetOf(*form_->controlAt(i))) w->update();
    }
}

// The form sees every key first, whichever of its widgets has the focus.
class KeyPreview : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !object->isWidgetType()) return false;
        auto* window = dynamic_cast<FormWidget*>(static_cast<QWidget*>(object)->window());
        if (window == nullptr || window->form() == nullptr) return false;
        window->form()->pressKey(keyCodeOf(static_cast<QKeyEvent*>(event)->key()));
        return true;
    }
};

void installKeyPreview() {
    static KeyPreview* filter = nullptr;
    if (filter || QCoreApplication::instance() == nullptr) return;
    filter = new KeyPreview;
    QCoreApplication::instance()->installEventFilter(filter);
}

void applyWindowFlags(TForm& form) {
    FormWidget* w = formWidget(form);
    if (w == nullptr) return;
    Qt::WindowFlags flags = Qt::Window;
    if (form.borderless()) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form.borderIcons() & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (form.borderIcons() & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        if (form.borderIcons() & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (w->windowFlags() == flags) return;
    const bool wasShown = w->isVisible();
    const Qt::WindowStates state = w->windowState();
    w->setWindowFlags(flags);  // this hides the window
    if (wasShown) {
        w->setWindowState(state);
        w->show();
    }
}

// ---- Cursors -----------------------------------------------------------------

constexpr int kMaxCursors = 8;
struct RegisteredCursor {
    int id = 0;
    QCursor* cursor = nullptr;
};
RegisteredCursor cursors[kMaxCursors];

const QCursor* registeredCursor(int id) {
    for (auto& c : cursors) {
        if (c.cursor && c.id == id) return c.cursor;
    }
    return nullptr;
}

// ---- Start-up ------------------------------------------------------------------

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

// The device pixels of the screen: a maximised window's canvas holds
// about as many.
std::size_t screenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    return std::size_t(std::max(0, size.width())) * std::size_t(std::max(0, size.height()));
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
    // The start-up's helper threads share one heap of their own, not one
    // each: each would keep half a megabyte of the little they leave.
    if (kCHeapHoldsTheProgram) mallopt(M_ARENA_MAX, 2);
    startFontWarmUp();
    new QApplication(argc, argv);
    fontWarmUpMayUseQt(screenPixels());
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

void finishStart() {
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutions();
    installKeyPreview();
    // Whatever the handlers changed reaches the screen before the loop waits.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { syncAllForms(); });
}

}  // namespace

QWidget* widgetOf(const TControl& control) { return static_cast<QWidget*>(control.frontEndData()); }

void startQtApplication(int& argc, char** argv) {
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    finishStart();
}

void startDesktop(int& argc, char** argv) {
    if (QApplication::instance() == nullptr) startWindowSystem(argc, argv);
    finishStart();
    watchForSessionEnd();
    // Never destroyed: forms and canvases may outlive the program's statics.
    static auto* const desktop = new DesktopFrontEnd;
    useFrontEnd(desktop);
}

DesktopFrontEnd::DesktopFrontEnd() = default;

DesktopFrontEnd::~DesktopFrontEnd() {
    if (&frontEnd() == this) useFrontEnd(nullptr);
}

// ---- Windows ---------------------------------------------------------------------

void DesktopFrontEnd::controlCreated(TControl& control) {
    if (control.kind() == ControlKind::Form) {
        auto& form = static_cast<TForm&>(control);
        form.setFrontEndData(static_cast<QWidget*>(new FormWidget(&form)));
        applyWindowFlags(form);
        return;
    }
    QWidget* parent = control.parent() ? widgetOf(*control.parent()) : nullptr;
    control.setFrontEndData(static_cast<QWidget*>(new ControlWidget(&control, parent)));
}

void DesktopFrontEnd::controlDestroyed(TControl& control) {
    QWidget* widget = widgetOf(control);
    if (widget == nullptr) return;
    // Qt deletes the widgets inside with this one.
    if (control.kind() == ControlKind::Form) {
        auto& form = static_cast<TForm&>(control);
        for (int i = 0; i < form.controlCount(); ++i) {
            TControl* c = form.controlAt(i);
            if (auto* cw = dynamic_cast<ControlWidget*>(widgetOf(*c))) cw->detach();
            c->setFrontEndData(nullptr);
        }
        static_cast<FormWidget*>(widget)->detach();
    } else {
        for (int i = 0; i < control.childCount(); ++i) control.child(i)->setFrontEndData(nullptr);
        static_cast<ControlWidget*>(widget)->detach();
    }
    control.setFrontEndData(nullptr);
    delete widget;
}

void DesktopFrontEnd::showWindow(TForm& form) {
    FormWidget* w = formWidget(form);
    if (w == nullptr) return FrontEnd::showWindow(form);
    form.syncToWidgets();
    if (form.windowState() != WindowState::Minimized) w->holdResizesUntilShown();
    if (form.windowState() == WindowState::Maximized) {
        // Start at about the maximised size so the first layout is near the last.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            w->resize(screen->availableGeometry().size() - QSize(form.frameWidth(), form.frameHeight()));
        w->showMaximized();
    } else if (form.windowState() == WindowState::Minimized) {
        w->showMinimized();
    } else {
        // Shown at its zoom from the first picture on.
        const double zoom = zoomFor(form, 0, 0);
        form.setZoom(zoom);
        w->move(windowPixel(form.left(), zoom), windowPixel(form.top(), zoom));
        w->resize(windowPixel(form.clientWidth(), zoom), windowPixel(form.clientHeight(), zoom) + playersBarHeight(w));
        w->show();
        warmUpPictures(form, w->devicePixelRatioF() * zoom);
    }
    w->raise();
    w->activateWindow();
}

void DesktopFrontEnd::hideWindow(TForm& form) {
    if (QWidget* w = widgetOf(form)) w->hide();
}

void DesktopFrontEnd::raiseWindow(TForm& form) {
    QWidget* w = widgetOf(form);
    if (w == nullptr) return FrontEnd::raiseWindow(form);
    w->raise();
    w->activateWindow();
}

void DesktopFrontEnd::windowChanged(TForm& form, WindowChange what) {
    FormWidget* w = formWidget(form);
    if (w == nullptr) return;
    switch (what) {
        case WindowChange::Flags: applyWindowFlags(form); break;
        case WindowChange::MinimumSize:
            w->setMinimumSize(windowPixel(std::max(0, form.minimumWidth() - form.frameWidth()), form.zoom()),
                              windowPixel(std::max(0, form.minimumHeight() - form.frameHeight()), form.zoom()) +
                                  playersBarHeight(w));
            break;
        case WindowChange::Icon:
            // Rendered into the window's icon when its window is made, the
            // picture would hold the first frame back by milliseconds.
            w->afterFirstWholePicture([w, resource = QString::fromLatin1(form.iconResource())] {
                const QIcon icon(resource);
                w->setWindowIcon(icon);
                if (w->form() == formAt(0)) QApplication::setWindowIcon(icon);
            });
            break;
        case WindowChange::State:
            w->setWindowState(form.windowState() == WindowState::Maximized   ? Qt::WindowMaximized
                              : form.windowState() == WindowState::Minimized ? Qt::WindowMinimized
                                                                             : Qt::WindowNoState);
            break;
    }
}

void DesktopFrontEnd::placeWindow(TForm& form, const TWindowPlace& place) {
    QWidget* w = widgetOf(form);
    if (w == nullptr) return FrontEnd::placeWindow(form, place);
    const double zoom = form.zoom();
    w->move(windowPixel(place.left, zoom), windowPixel(place.top, zoom));
    w->resize(windowPixel(std::max(0, place.clientWidth), zoom),
              windowPixel(std::max(0, place.clientHeight), zoom) + playersBarHeight(w));
}

void DesktopFrontEnd::resizeWindow(TForm& form, int clientWidth, int clientHeight) {
    QWidget* w = widgetOf(form);
    if (w == nullptr) return FrontEnd::resizeWindow(form, clientWidth, clientHeight);
    w->resize(windowPixel(std::max(0, clientWidth), form.zoom()),
              windowPixel(std::max(0, clientHeight), form.zoom()) + playersBarHeight(w));
}

void DesktopFrontEnd::pushControl(TControl& c) {
    QWidget* w = widgetOf(c);
    if (w == nullptr) return;
    if (c.kind() == ControlKind::Form) {
        w->setWindowTitle(QString::fromLatin1(c.caption()));
        return;
    }
    placeWidget(c);
    w->setToolTip(c.showHint() && c.hint()[0] ? QString::fromLatin1(c.hint()) : QString());
    w->setEnabled(c.enabled());
    w->setVisible(c.visible());
    w->update();
    // A disabled label lets the click through to whatever lies beneath.
    if (c.kind() == ControlKind::Label) w->setAttribute(Qt::WA_TransparentForMouseEvents, !c.enabled());
}

// Only the part that changed: Qt gathers the parts into the region of the
// next paint and sends the display that region alone.
void DesktopFrontEnd::present(TForm& form, const TRect& area) {
    if (QWidget* w = widgetOf(form)) w->update(windowRect(area, form.zoom(), true));
}

// What Qt holds to be painted, painted and sent now: the canvas's changes
// and the controls' since the last paint, nothing else.
void DesktopFrontEnd::showAllNow() {
    const bool wasShowOnly = showOnly;
    showOnly = true;
    for (int i = 0; i < formCount(); ++i) {
        QWidget* w = widgetOf(*formAt(i));
        if (formAt(i)->windowShown() && w) QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
    }
    showOnly = wasShowOnly;
}

bool DesktopFrontEnd::saveImage(TForm& form, const char* pngPath) {
    QWidget* w = widgetOf(form);
    if (w == nullptr) return false;
    const bool wasShowOnly = showOnly;
    showOnly = true;
    const QPixmap picture = w->grab();
    showOnly = wasShowOnly;
    return picture.save(QString::fromLocal8Bit(pngPath), "PNG");
}

void DesktopFrontEnd::setCursor(TForm& form, int cursorId) {
    QWidget* w = widgetOf(form);
    if (w == nullptr) return;
    const QCursor* cursor = cursorId != 0 ? registeredCursor(cursorId) : nullptr;
    if (cursor) w->setCursor(*cursor);
    else w->unsetCursor();
}

bool DesktopFrontEnd::registerCursor(int id, const char* pictureName, int hotX, int hotY) {
    const QImage image = renderCursorPicture(pictureName);
    if (image.isNull()) return false;
    RegisteredCursor* slot = nullptr;
    for (auto& c : cursors) {
        if (c.cursor && c.id == id) slot = &c;
    }
    for (auto& c : cursors) {
        if (slot == nullptr && c.cursor == nullptr) slot = &c;
    }
    if (slot == nullptr) return false;
    delete slot->cursor;
    slot->id = id;
    slot->cursor = new QCursor(QPixmap::fromImage(image), hotX, hotY);
    return true;
}

// ---- Text --------------------------------------------------------------------------

bool DesktopFrontEnd::measureText(const TFont& font, const char* text, TTextSize& size) {
    return text_.measure(font, text, size);
}

bool DesktopFrontEnd::drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) {
    return text_.draw(pixels, clip, job, written);
}

void DesktopFrontEnd::pixelsGone(const TPixels& pixels) { text_.forget(pixels); }

// ---- Sound and boxes ---------------------------------------------------------------

bool DesktopFrontEnd::playCue(const char* waveName) { return playCueFile(waveName); }

// The texts are the game's own or hold a file's path: UTF-8, shown as they
// are, never read as markup.
void DesktopFrontEnd::warningBox(const char* caption, const char* text) {
    if (displayGone()) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return;
    }
    syncAllForms();
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopFrontEnd::errorBox(const char* text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromLocal8Bit(text),
                    QMessageBox::Ok);
    box.exec();
}

// ---- Timers and the loop -------------------------------------------------------------

// Through the window system's own timers, so a tick always arrives between
// two events, never inside one.
void DesktopFrontEnd::timerChanged(TTimer& timer) {
    auto* t = static_cast<QTimer*>(timer.frontEndData());
    if (!timer.enabled() || timer.interval() <= 0) {
        if (t) t->stop();
        return;
    }
    if (t == nullptr) {
        t = new QTimer;
        timer.setFrontEndData(t);
        QObject::connect(t, &QTimer::timeout, [&timer] { timer.tick(); });
    }
    t->start(timer.interval());  // a new interval or a new start counts from now
}

void DesktopFrontEnd::timerDestroyed(TTimer& timer) {
    delete static_cast<QTimer*>(timer.frontEndData());
    timer.setFrontEndData(nullptr);
}

int DesktopFrontEnd::runEventLoop() {
    const int status = QApplication::exec();
    finishPictureWarmUp();
    finishFontWarmUp();
    return status;
}

void DesktopFrontEnd::quitEventLoop() {
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

// Qt's posted events are safe to post from any thread; the task runs on the
// thread of the application object, the game's.
void postToQtThread(std::function<void()> task) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void DesktopFrontEnd::postToGameThread(std::function<void()> task) { postToQtThread(std::move(task)); }

// ---- The machine ---------------------------------------------------------------------

int DesktopFrontEnd::screenWidth() {
    if (QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().width();
    return FrontEnd::screenWidth();
}

int DesktopFrontEnd::screenHeight() {
    if (QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().height();
    return FrontEnd::screenHeight();
}

int DesktopFrontEnd::availableWidth() {
    if (QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->availableGeometry().width();
    return FrontEnd::availableWidth();
}

// Less the player's bar below the first window: a fitted window fits with it.
int DesktopFrontEnd::availableHeight() {
    const int bar = formAt(0) ? playersBarHeight(widgetOf(*formAt(0))) : 0;
    if (QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->availableGeometry().height() - bar;
    return FrontEnd::availableHeight() - bar;
}

// A maximised window fits itself to its size again; a window of another
// state takes the size of its design at the new zoom (and the first window
// goes first: the others take its zoom).
void DesktopFrontEnd::zoomChanged() {
    for (int i = 0; i < formCount(); ++i) {
        TForm& form = *formAt(i);
        FormWidget* w = formWidget(form);
        if (w == nullptr || !form.windowShown() || w->holdingResizes()) continue;
        if (form.windowState() == WindowState::Normal) {
            const double zoom = zoomFor(form, 0, 0);
            if (zoom != form.zoom()) {
                form.setZoom(zoom);
                w->showAtZoom();
                w->resize(windowPixel(form.clientWidth(), zoom),
                          windowPixel(form.clientHeight(), zoom) + playersBarHeight(w));
                w->move(windowPixel(form.left(), zoom), windowPixel(form.top(), zoom));
            }
        }
        w->reportGeometry();
    }
}

// ---- The player's bar -------------------------------------------------------------------

void DesktopFrontEnd::showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state) {
    FormWidget* w = formWidget(form);
    if (w == nullptr) return;
    // A hidden bar shows nothing until the pointer rests on the window's
    // bottom edge. Made before the window's first whole picture, its widgets
    // and the system font they measure would hold that picture back by
    // milliseconds: it is made just after it.
    if (handler != nullptr && state.hidden && !hasBarBelow(w) && !w->firstWholePictureShown()) {
        if (!w->pendingBar)
            w->afterFirstWholePicture([this, w] {
                const auto bar = std::exchange(w->pendingBar, std::nullopt);
                if (bar && w->form()) showPlayersBar(*w->form(), bar->handler, bar->state);
            });
        w->pendingBar = FormWidget::PendingBar{handler, state};
        return;
    }
    w->pendingBar.reset();  // this state is newer than one waiting
    showBarBelow(*w, handler, state, [this, w] {
        if (w->form()) playersBarResized(*w->form());
    });
}

// The bar came or went: the client area keeps its size and the window grows
// or shrinks by the bar, unless the fitted zoom changes with the room left.
void DesktopFrontEnd::playersBarResized(TForm& form) {
    FormWidget* w = formWidget(form);
    if (w == nullptr || !form.windowShown()) return;
    if (form.windowState() == WindowState::Normal) {
        const double zoom = zoomFor(form, 0, 0);
        form.setZoom(zoom);
        w->showAtZoom();
        // Its resize event tells the form, once the window manager has
        // granted the new size.
        w->resize(windowPixel(form.clientWidth(), zoom), windowPixel(form.clientHeight(), zoom) + playersBarHeight(w));
        return;
    }
    w->showAtZoom();
    w->reportGeometry();
}

std::string DesktopFrontEnd::executablePath() {
    if (QCoreApplication::instance()) {
        const QString p = QCoreApplication::applicationFilePath();
        if (!p.isEmpty()) return p.toStdString();
    }
    return FrontEnd::executablePath();
}

void DesktopFrontEnd::setDesktopEntryName(const char* name) {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(name));
}

}  // namespace platform
