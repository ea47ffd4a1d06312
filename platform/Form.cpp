// Forms: a top-level Qt widget that shows the form's canvas. The window
// system's events are reported the way the game expects them: metrics as
// outer (frame) and client sizes, a paint that runs FormPaint only when the
// window was invalidated, a close request that the game answers itself.
#include "platform/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/Widgets_p.h"

namespace platform {

namespace {

constexpr int kMaxForms = 16;
TForm* forms[kMaxForms] = {};
int liveForms = 0;
TForm* activeForm = nullptr;
// While set, a paint shows the canvas as it is (a sound is holding the
// thread: the game gets no paint event in the middle of its handler).
bool showOnly = false;
// FormPaint is running inside a paint event; its drawing needs no new one.
bool inPaint = false;
// FormPaint changing labels makes more damage; the repaints of it settle
// within a few passes, since setting a label to what it shows is no change.
constexpr int kMaxPaintPasses = 4;

// A client size the window can have, 0 to the largest.
int clientSizeOf(long long v) { return int(std::clamp<long long>(v, 0, TForm::kMaxClientSize)); }

// An outer size within 0 and the largest client size and the frame.
int outerSizeOf(int v, int frame) { return int(std::clamp<long long>(v, 0, TForm::kMaxClientSize + frame)); }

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

}  // namespace

int keyCodeOf(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 0x70 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Space: return vkSpace;
        case Qt::Key_Escape: return vkEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Backspace: return 8;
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

void installKeyPreview() {
    static KeyPreview* filter = nullptr;
    if (filter || QCoreApplication::instance() == nullptr) return;
    filter = new KeyPreview;
    QCoreApplication::instance()->installEventFilter(filter);
}

// ---- FormWidget ------------------------------------------------------------------

FormWidget::FormWidget(TForm* form) : form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The outer size is the client size and the game's own frame metrics,
// whatever the window manager's frame is: the window's design size (640 x
// 480 outside, 632 x 447 inside) then holds on every desktop, as the layout
// expects, and the metrics are those of the headless driver.
void FormWidget::reportGeometry() {
    if (form_ == nullptr || headless()) return;
    form_->devicePixelRatio_ = devicePixelRatioF();
    form_->handleWidgetResize(width() + form_->frameWidth(), height() + form_->frameHeight(), width(), height(),
                              stateOf(windowState()));
}

void FormWidget::paintEvent(QPaintEvent*) {
    if (form_ == nullptr) return;
    if (!showOnly && !headless()) {
        inPaint = true;
        form_->handleWidgetPaint();
        inPaint = false;
    }
    QPainter p(this);
    const QImage& image = form_->Canvas.image();
    const QSize shown = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
    if (shown.width() < width() || shown.height() < height()) p.fillRect(rect(), toQColor(form_->color()));
    if (!image.isNull()) p.drawImage(QPoint(0, 0), image);
}

void FormWidget::resizeEvent(QResizeEvent*) { reportGeometry(); }

void FormWidget::moveEvent(QMoveEvent*) {
    if (form_ == nullptr || headless() || form_->windowState_ != WindowState::Normal) return;
    form_->left_ = frameGeometry().x();
    form_->top_ = frameGeometry().y();
}

void FormWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (form_ == nullptr || headless()) return;
    if (e->type() == QEvent::WindowStateChange) reportGeometry();
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) form_->activate();
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // The game decides: it saves and ends the application itself.
    e->ignore();
    if (form_) form_->requestClose();
}

void FormWidget::mousePressEvent(QMouseEvent* e) {
    if (form_) form_->FormMouseDown(buttonOf(e->button()), int(e->position().x()), int(e->position().y()));
}

void FormWidget::mouseMoveEvent(QMouseEvent* e) {
    if (form_) form_->FormMouseMove(int(e->position().x()), int(e->position().y()));
}

// ---- TForm -------------------------------------------------------------------------

TForm::TForm(const char* name) : TControl(nullptr, name) {
    form_ = this;
    visible_ = false;
    if (liveForms < kMaxForms) forms[liveForms++] = this;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        setWidget(new FormWidget(this));
        applyWindowFlags();
    }
    Canvas.setChangedHook(
        [](void* context) {
            auto* form = static_cast<TForm*>(context);
            if (form->widget_ && !inPaint && !headless()) form->widget_->update();
        },
        this);
}

TForm::~TForm() {
    for (int i = 0; i < liveForms; ++i) {
        if (forms[i] != this) continue;
        for (int k = i + 1; k < liveForms; ++k) forms[k - 1] = forms[k];
        forms[--liveForms] = nullptr;
        break;
    }
    if (activeForm == this) activeForm = nullptr;
    // Whatever outlives the form must not reach back to it; Qt deletes the
    // controls' widgets together with the form's.
    for (int i = 0; i < controlCount_; ++i) {
        controls_[i]->form_ = nullptr;
        if (auto* cw = dynamic_cast<ControlWidget*>(controls_[i]->widget_)) cw->detach();
        controls_[i]->widget_ = nullptr;
    }
    for (int i = 0; i < timerCount_; ++i) timers_[i]->owner_ = nullptr;
    for (int i = 0; i < childCount_; ++i) children_[i]->parent_ = nullptr;
    childCount_ = 0;
    if (auto* fw = dynamic_cast<FormWidget*>(widget_)) fw->detach();
}

void TForm::setVisible(bool v) {
    if (v) showWindow();
    else hideWindow();
}

void TForm::applyWindowFlags() {
    if (widget_ == nullptr || headless()) return;
    Qt::WindowFlags flags = Qt::Window;
    if (borderless_) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        if (borderIcons_ & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (widget_->windowFlags() == flags) return;
    const bool wasShown = widget_->isVisible();
    const Qt::WindowStates state = widget_->windowState();
    widget_->setWindowFlags(flags);  // this hides the window
    if (wasShown) {
        widget_->setWindowState(state);
        widget_->show();
    }
}

void TForm::setBorderIcons(unsigned icons) {
    borderIcons_ = icons;
    applyWindowFlags();
}

void TForm::setWindowState(WindowState s) {
    if (windowState_ == s) return;
    windowState_ = s;
    if (widget_ == nullptr || headless() || !shown_) return;
    widget_->setWindowState(s == WindowState::Maximized   ? Qt::WindowMaximized
                            : s == WindowState::Minimized ? Qt::WindowMinimized
                                                          : Qt::WindowNoState);
}

void TForm::setBorderless(bool b) {
    borderless_ = b;
    if (!shown_) {
        width_ = clientWidth_ + frameWidth();
        height_ = clientHeight_ + frameHeight();
    }
    applyWindowFlags();
}

void TForm::setMinimumSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
    if (widget_ && !headless())
        widget_->setMinimumSize(qMax(0, width - frameWidth()), qMax(0, height - frameHeight()));
}

void TForm::setClientSize(int width, int height) {
    width = clientSizeOf(width);
    height = clientSizeOf(height);
    if (shown_) {
        if (headless()) {
            handleWidgetResize(width + frameWidth(), height + frameHeight(), width, height, windowState_);
        } else if (widget_) {
            widget_->resize(width, height);
        }
        return;
    }
    clientWidth_ = width;
    clientHeight_ = height;
    width_ = width + frameWidth();
    height_ = height + frameHeight();
    resizeCanvas();
    if (widget_ && !headless()) widget_->resize(qMax(0, width), qMax(0, height));
}

void TForm::setIconResource(const char* resourcePath) {
    std::strncpy(icon_, resourcePath ? resourcePath : "", sizeof icon_ - 1);
    if (widget_ == nullptr || headless()) return;
    const QIcon icon(QString::fromLatin1(icon_));
    widget_->setWindowIcon(icon);
    if (this == formAt(0)) QApplication::setWindowIcon(icon);
}

void TForm::setBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    if (windowState_ != WindowState::Normal) {
        // A maximised or minimised window keeps its size; only the place of
        // its normal state is noted.
        return;
    }
    width = outerSizeOf(width, frameWidth());
    height = outerSizeOf(height, frameHeight());
    const int clientW = clientSizeOf(width - frameWidth());
    const int clientH = clientSizeOf(height - frameHeight());
    if (headless() || widget_ == nullptr) {
        if (shown_) {
            handleWidgetResize(width, height, clientW, clientH, windowState_);
        } else {
            width_ = width;
            height_ = height;
            clientWidth_ = clientW;
            clientHeight_ = clientH;
            resizeCanvas();
        }
        return;
    }
    widget_->move(left, top);
    widget_->resize(qMax(0, clientW), qMax(0, clientH));
    if (!shown_) {
        width_ = width;
        height_ = height;
        clientWidth_ = clientW;
        clientHeight_ = clientH;
    }
}

void TForm::showWindow() {
    if (shown_) {
        bringToFront();
        return;
    }
    shown_ = true;
    visible_ = true;
    invalidated_ = true;
    resizeDelivered_ = false;
    if (headless() || widget_ == nullptr) {
        if (windowState_ == WindowState::Maximized)
            headlessResize(screenWidth(), screenHeight() - frameHeight(), WindowState::Maximized);
        else
            headlessResize(width_, clientHeight_, windowState_);
        activate();
        return;
    }
    syncToWidgets();
    if (windowState_ == WindowState::Maximized) {
        // Start at about the maximised size so the first layout is near the last.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            widget_->resize(screen->availableGeometry().size() - QSize(frameWidth(), frameHeight()));
        widget_->showMaximized();
    } else if (windowState_ == WindowState::Minimized) {
        widget_->showMinimized();
    } else {
        widget_->move(left_, top_);
        widget_->show();
    }
    widget_->raise();
    widget_->activateWindow();
}

void TForm::hideWindow() {
    if (!shown_) return;
    shown_ = false;
    visible_ = false;
    if (widget_ && !headless()) widget_->hide();
    if (activeForm == this) {
        activeForm = nullptr;
        if (headless()) {
            for (int i = 0; i < liveForms; ++i) {
                if (forms[i]->shown_) {
                    forms[i]->activate();
                    break;
                }
            }
        }
    }
}

void TForm::bringToFront() {
    if (widget_ && !headless()) {
        widget_->raise();
        widget_->activateWindow();
    } else {
        activate();
    }
}

void TForm::activate() {
    if (activeForm == this) return;
    activeForm = this;
    FormActivate();
}

void TForm::invalidate() {
    invalidated_ = true;
    if (widget_ && !headless()) widget_->update();
}

void TForm::requestClose() { FormClose(); }

void TForm::setCursorId(int id) {
    if (cursorId_ == id) return;
    cursorId_ = id;
    if (widget_ == nullptr || headless()) return;
    const QCursor* cursor = id != 0 ? registeredCursor(id) : nullptr;
    if (cursor) widget_->setCursor(*cursor);
    else widget_->unsetCursor();
}

TControl* TForm::findControl(const char* name) const {
    if (name == nullptr) return nullptr;
    for (int i = 0; i < controlCount_; ++i) {
        if (std::strcmp(controls_[i]->name(), name) == 0) return controls_[i];
    }
    return nullptr;
}

void TForm::registerControl(TControl* c) {
    if (controlCount_ < int(sizeof controls_ / sizeof controls_[0])) controls_[controlCount_++] = c;
}

void TForm::unregisterControl(TControl* c) {
    for (int i = 0; i < controlCount_; ++i) {
        if (controls_[i] != c) continue;
        for (int k = i + 1; k < controlCount_; ++k) controls_[k - 1] = controls_[k];
        controls_[--controlCount_] = nullptr;
        return;
    }
}

void TForm::registerTimer(TTimer* t) {
    if (timerCount_ < int(sizeof timers_ / sizeof timers_[0])) timers_[timerCount_++] = t;
}

void TForm::unregisterTimer(TTimer* t) {
    for (int i = 0; i < timerCount_; ++i) {
        if (timers_[i] != t) continue;
        for (int k = i + 1; k < timerCount_; ++k) timers_[k - 1] = timers_[k];
        timers_[--timerCount_] = nullptr;
        return;
    }
}

namespace {

// The topmost control under a point of `parent` (in its coordinates), as the
// window system finds it: later siblings lie on top, hidden controls and
// those that let the mouse through are skipped with all they hold.
TControl* controlUnder(const TControl* parent, int x, int y) {
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        TControl* c = parent->child(i);
        if (!c->visible() || !c->takesMouse()) continue;
        const int cx = x - c->left(), cy = y - c->top();
        if (cx < 0 || cy < 0 || cx >= c->width() || cy >= c->height()) continue;
        TControl* inner = controlUnder(c, cx, cy);
        return inner ? inner : c;
    }
    return nullptr;
}

}  // namespace

TControl* TForm::controlAtPoint(int x, int y) const { return controlUnder(this, x, y); }

void TForm::clickAt(int x, int y) {
    if (TControl* c = controlAtPoint(x, y)) c->click();
    else FormMouseDown(1, x, y);
}

void TForm::pressKey(int key) {
    FormKeyDown(key);
    if (key != vkEscape) return;
    for (int i = 0; i < controlCount_; ++i) {
        auto* button = dynamic_cast<TBitBtn*>(controls_[i]);
        if (button && button->cancel() && button->enabled() && button->showing()) {
            button->click();
            return;
        }
    }
}

bool TForm::saveImage(const char* pngPath) {
    if (widget_ == nullptr || pngPath == nullptr) return false;
    syncToWidgets();
    const bool wasShowOnly = showOnly;
    showOnly = true;
    const QPixmap picture = widget_->grab();
    showOnly = wasShowOnly;
    return picture.save(QString::fromLocal8Bit(pngPath), "PNG");
}

void TForm::destroyWindow() {
    if (destroyed_) return;
    destroyed_ = true;
    FormDestroy();
    hideWindow();
}

void TForm::deliverPendingPaint() {
    if (shown_) paintWindow(invalidated_);
}

void TForm::paintNow() { paintWindow(true); }

void TForm::addDamage(const TRect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    damage_.add(r);
    if (widget_ && !inPaint && !headless()) widget_->update();
}

void TForm::paintWindow(bool whole) {
    TBoxList area;
    if (whole) {
        area.add(TRect{0, 0, clientWidth_, clientHeight_});
    } else {
        if (damage_.empty()) return;
        area = damage_;
    }
    invalidated_ = invalidated_ && !whole;
    damage_.clear();
    // The window system erases what it repaints whole with the window's
    // colour before the paint runs: a paint that draws with hatched brushes
    // leaves the pixels between the lines as the erase made them, not as an
    // older picture of another size had them.
    if (whole) eraseArea(TRect{0, 0, clientWidth_, clientHeight_});
    for (int pass = 0; pass < kMaxPaintPasses; ++pass) {
        // Only the damage is painted, box by box as the window system
        // clips a paint to its update region: what lies between the boxes
        // (marks drawn after the last paint) stays as it is.
        const bool clip = pass > 0 || !whole;
        if (clip) Canvas.setClip(area);
        FormPaint();
        if (clip) Canvas.clearClip();
        paintLabels(area);
        // Labels that FormPaint changed inside the area are painted as they
        // are now; only damage beyond it needs another pass.
        if (damage_.empty() || area.covers(damage_)) break;
        area = damage_;
        damage_.clear();
    }
    damage_.clear();
}

void TForm::eraseArea(const TRect& area) {
    const TBrush brush = Canvas.Brush;
    Canvas.Brush = TBrush{color_, BrushStyle::Solid};
    Canvas.FillRect(area);
    Canvas.Brush = brush;
}

// In creation order: a later label lies over an earlier one.
void TForm::paintLabels(const TBoxList& area) {
    if (Canvas.width() == 0 || Canvas.height() == 0) return;
    const TBrush brush = Canvas.Brush;
    const TFont font = Canvas.Font;
    Canvas.setClip(area);
    for (int i = 0; i < controlCount_; ++i) {
        auto* label = dynamic_cast<TLabel*>(controls_[i]);
        if (label && label->paintedOnCanvas() && label->visible() && area.meets(label->rectInForm()))
            label->paintOn(Canvas);
    }
    Canvas.clearClip();
    Canvas.Brush = brush;
    Canvas.Font = font;
}

void TForm::resizeCanvas() {
    Canvas.setBackgroundColour(color_);
    Canvas.setSize(clientWidth_ > 0 ? clientWidth_ : 0, clientHeight_ > 0 ? clientHeight_ : 0,
                   devicePixelRatio_);
    if (widget_ && headless()) widget_->resize(qMax(0, clientWidth_), qMax(0, clientHeight_));
}

void TForm::headlessResize(int outerWidth, int clientHeight, WindowState state) {
    width_ = outerSizeOf(outerWidth, frameWidth());
    clientWidth_ = clientSizeOf(width_ - frameWidth());
    clientHeight_ = clientSizeOf(clientHeight);
    height_ = clientHeight_ + frameHeight();
    windowState_ = state;
    resizeCanvas();
    resizeDelivered_ = true;
    FormResize();
}

void TForm::handleWidgetResize(int outerWidth, int outerHeight, int clientWidth, int clientHeight,
                               WindowState state) {
    clientWidth = clientSizeOf(clientWidth);
    clientHeight = clientSizeOf(clientHeight);
    outerWidth = outerSizeOf(outerWidth, frameWidth());
    outerHeight = outerSizeOf(outerHeight, frameHeight());
    const bool same = outerWidth == width_ && outerHeight == height_ && clientWidth == clientWidth_ &&
                      clientHeight == clientHeight_ && state == windowState_;
    if (same && resizeDelivered_) {
        resizeCanvas();  // the pixel ratio may have changed
        return;
    }
    width_ = outerWidth;
    height_ = outerHeight;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    windowState_ = state;
    resizeCanvas();
    if (!shown_) return;
    resizeDelivered_ = true;
    FormResize();
}

void TForm::handleWidgetPaint() { paintWindow(invalidated_); }

void TForm::syncToWidgets() {
    if (shown_ && !invalidated_) paintWindow(false);
    pushToWidgets();
}

void TForm::pushToWidgets() {
    for (int i = 0; i < controlCount_; ++i) {
        if (controls_[i]->dirty_) controls_[i]->syncToWidget();
    }
    if (dirty_) syncToWidget();
}

void TForm::syncToWidget() {
    dirty_ = false;
    if (widget_ == nullptr) return;
    widget_->setWindowTitle(QString::fromLatin1(caption_));
}

void TForm::addChild(TControl* c) { TControl::addChild(c); }

int formCount() { return liveForms; }
TForm* formAt(int i) { return (i >= 0 && i < liveForms) ? forms[i] : nullptr; }

void syncAllForms() {
    for (int i = 0; i < liveForms; ++i) forms[i]->pushToWidgets();
}

void repaintAllForms() {
    syncAllForms();
    if (headless()) return;
    const bool wasShowOnly = showOnly;
    showOnly = true;
    for (int i = 0; i < liveForms; ++i) {
        if (forms[i]->windowShown() && forms[i]->widget()) forms[i]->widget()->repaint();
    }
    showOnly = wasShowOnly;
}

}  // namespace platform
