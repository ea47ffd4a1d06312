// Forms: the model of a window. Its metrics are kept as the game expects
// them (outer and client sizes), a paint runs FormPaint only when the window
// was invalidated or damaged, a close request is answered by the game
// itself; the front end shows the window and reports what happened to it.
#include "platform/Form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Application.h"
#include "platform/FrontEnd.h"
#include "platform/Timer.h"

namespace platform {

namespace {

constexpr int kMaxForms = 16;
TForm* forms[kMaxForms] = {};
int liveForms = 0;
TForm* active = nullptr;
// FormPaint is running inside the window system's paint; its drawing needs
// no present of its own.
bool inPaint = false;
// FormPaint changing labels makes more damage; the repaints of it settle
// within a few passes, since setting a label to what it shows is no change.
constexpr int kMaxPaintPasses = 4;

// A client size the window can have, 0 to the largest.
int clientSizeOf(long long v) { return int(std::clamp<long long>(v, 0, TForm::kMaxClientSize)); }

// An outer size within 0 and the largest client size and the frame.
int outerSizeOf(int v, int frame) { return int(std::clamp<long long>(v, 0, TForm::kMaxClientSize + frame)); }

}  // namespace

// ---- TForm -------------------------------------------------------------------------

TForm::TForm(const char* name) : TControl(nullptr, name) {
    form_ = this;
    visible_ = false;
    if (liveForms < kMaxForms) forms[liveForms++] = this;
    announce(ControlKind::Form);
    Canvas.setChangedHook(
        [](void* context) {
            auto* form = static_cast<TForm*>(context);
            if (!inPaint) form->present(form->Canvas.lastChange());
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
    if (active == this) active = nullptr;
    // The window goes, and its controls' windows with it; whatever outlives
    // the form must not reach back to it.
    frontEnd().controlDestroyed(*this);
    for (int i = 0; i < controlCount_; ++i) controls_[i]->form_ = nullptr;
    for (int i = 0; i < timerCount_; ++i) timers_[i]->owner_ = nullptr;
    for (int i = 0; i < childCount_; ++i) children_[i]->parent_ = nullptr;
    childCount_ = 0;
}

void TForm::setVisible(bool v) {
    if (v) showWindow();
    else hideWindow();
}

void TForm::setBorderIcons(unsigned icons) {
    borderIcons_ = icons;
    frontEnd().windowChanged(*this, FrontEnd::WindowChange::Flags);
}

void TForm::setWindowState(WindowState s) {
    if (windowState_ == s) return;
    windowState_ = s;
    if (shown_) frontEnd().windowChanged(*this, FrontEnd::WindowChange::State);
}

void TForm::setBorderless(bool b) {
    borderless_ = b;
    if (!shown_) {
        width_ = clientWidth_ + frameWidth();
        height_ = clientHeight_ + frameHeight();
    }
    frontEnd().windowChanged(*this, FrontEnd::WindowChange::Flags);
}

void TForm::setMinimumSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
    frontEnd().windowChanged(*this, FrontEnd::WindowChange::MinimumSize);
}

void TForm::setClientSize(int width, int height) {
    width = clientSizeOf(width);
    height = clientSizeOf(height);
    if (!shown_) {
        clientWidth_ = width;
        clientHeight_ = height;
        width_ = width + frameWidth();
        height_ = height + frameHeight();
        if (Canvas.width() > 0) resizeCanvas();  // else it comes with the show
    }
    frontEnd().resizeWindow(*this, width, height);
}

void TForm::setIconResource(const char* resourcePath) {
    std::strncpy(icon_, resourcePath ? resourcePath : "", sizeof icon_ - 1);
    frontEnd().windowChanged(*this, FrontEnd::WindowChange::Icon);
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
    if (!shown_) {
        width_ = width;
        height_ = height;
        clientWidth_ = clientW;
        clientHeight_ = clientH;
    }
    frontEnd().placeWindow(*this, TWindowPlace{left, top, width, height, clientW, clientH});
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
    frontEnd().showWindow(*this);
}

void TForm::hideWindow() {
    if (!shown_) return;
    shown_ = false;
    visible_ = false;
    const bool wasActive = active == this;
    if (wasActive) active = nullptr;
    frontEnd().hideWindow(*this);
}

void TForm::bringToFront() { frontEnd().raiseWindow(*this); }

void TForm::windowActivated() {
    if (active == this) return;
    active = this;
    FormActivate();
}

void TForm::invalidate() {
    invalidated_ = true;
    present(TRect{0, 0, clientWidth_, clientHeight_});
}

void TForm::present(const TRect& area) { frontEnd().present(*this, area); }

void TForm::requestClose() { FormClose(); }

void TForm::setCursorId(int id) {
    if (cursorId_ == id) return;
    cursorId_ = id;
    frontEnd().setCursor(*this, id);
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
    if (pngPath == nullptr) return false;
    syncToWidgets();
    return frontEnd().saveImage(*this, pngPath);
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
    if (!inPaint) present(r);
}

void TForm::paintWindow(bool whole) {
    TBoxList area;
    painted_.clear();
    if (paintsNoMore()) {
        invalidated_ = false;
        damage_.clear();
        return;
    }
    if (whole) {
        area.add(TRect{0, 0, clientWidth_, clientHeight_});
    } else {
        if (damage_.empty()) return;
        area = damage_;
    }
    invalidated_ = invalidated_ && !whole;
    damage_.clear();
    if (!whole && labelsMayRepaintAlone() && backdrops_.covers(Canvas, area)) {
        if (checkingLabelRepaints()) checkedRepaintLabelsAlone(area);
        else repaintLabelsAlone(area);
        return;
    }
    if (!whole) ++damagePaints_.withFormPaint;
    // The window system erases what it repaints whole with the window's
    // colour before the paint runs: a paint that draws with hatched brushes
    // leaves the pixels between the lines as the erase made them, not as an
    // older picture of another size had them.
    if (whole) eraseArea(TRect{0, 0, clientWidth_, clientHeight_});
    paintPasses(area, whole);
}

bool TForm::paintPasses(TBoxList area, bool whole) {
    bool labelsChanged = false;
    for (int pass = 0; pass < kMaxPaintPasses; ++pass) {
        // Only the damage is painted, box by box as the window system
        // clips a paint to its update region: what lies between the boxes
        // (marks drawn after the last paint) stays as it is.
        const bool clip = pass > 0 || !whole;
        if (clip) {
            backdrops_.notePaintStart(Canvas, labelPlaces(area));
            Canvas.setClip(area);
        }
        FormPaint();
        if (clip) Canvas.clearClip();
        labelsChanged = labelsChanged || !damage_.empty();
        paintLabels(area, true);
        for (int i = 0; i < area.count; ++i) painted_.add(area.boxes[i]);
        // Labels that FormPaint changed inside the area are painted as they
        // are now; only damage beyond it needs another pass.
        if (damage_.empty() || area.covers(damage_)) break;
        area = damage_;
        damage_.clear();
    }
    damage_.clear();
    return labelsChanged;
}

void TForm::repaintLabelsAlone(const TBoxList& area) {
    backdrops_.putBack(Canvas, area);
    paintLabels(area, false);
    for (int i = 0; i < area.count; ++i) painted_.add(area.boxes[i]);
    ++damagePaints_.labelsAlone;
}

namespace {

// The checks' copies, kept between paints.
TCanvasCopy checkStart;
TCanvasCopy checkWithFormPaint;
TLabelBackdrops checkBackdrops;

}  // namespace

// The paint made the old way first, then the canvas put back as it was and
// the paint made from what lay under the labels: the pictures must agree.
void TForm::checkedRepaintLabelsAlone(const TBoxList& area) {
    Canvas.copyTo(checkStart);
    checkBackdrops = backdrops_;
    const bool labelsChanged = paintPasses(area, false);
    Canvas.copyTo(checkWithFormPaint);
    Canvas.restore(checkStart);
    backdrops_ = checkBackdrops;
    painted_.clear();
    repaintLabelsAlone(area);
    Canvas.copyTo(checkStart);
    const std::vector<std::uint32_t>& made = checkStart.pixels;
    const std::vector<std::uint32_t>& expected = checkWithFormPaint.pixels;
    const std::size_t differ =
        std::size_t(std::mismatch(made.begin(), made.end(), expected.begin(), expected.end()).first - made.begin());
    if (!labelsChanged && differ == made.size() && made.size() == expected.size()) return;
    const TPixels px = Canvas.pixels();
    std::fprintf(stderr, "%s: a label's repaint without FormPaint %s", name(),
                 labelsChanged ? "left out FormPaint's changes of labels" : "differs from FormPaint's");
    if (differ < made.size() && px.stride > 0)
        std::fprintf(stderr, " at device pixel (%d, %d): %08x, not %08x", int(differ % std::size_t(px.stride)),
                     int(differ / std::size_t(px.stride)), unsigned(made[differ]), unsigned(expected[differ]));
    std::fprintf(stderr, "; damage:");
    for (int i = 0; i < area.count; ++i)
        std::fprintf(stderr, " %d,%d %dx%d", area.boxes[i].left, area.boxes[i].top, area.boxes[i].width,
                     area.boxes[i].height);
    std::fprintf(stderr, "\n");
    std::abort();
}

void TForm::eraseArea(const TRect& area) {
    const TBrush brush = Canvas.Brush;
    Canvas.Brush = TBrush{color_, BrushStyle::Solid};
    Canvas.FillRect(area);
    Canvas.Brush = brush;
}

TBoxList TForm::labelPlaces(const TBoxList& area) const {
    TBoxList places;
    for (int i = 0; i < controlCount_; ++i) {
        auto* label = dynamic_cast<TLabel*>(controls_[i]);
        if (label == nullptr || !label->paintedOnCanvas() || !label->visible()) continue;
        const TRect r = label->rectInForm();
        if (r.width > 0 && r.height > 0 && area.covers(r)) places.add(r);
    }
    return places;
}

// In creation order: a later label lies over an earlier one. What lies under
// them is kept first, for a later change of one of them.
void TForm::paintLabels(const TBoxList& area, bool formPainted) {
    if (Canvas.width() == 0 || Canvas.height() == 0) return;
    backdrops_.keep(Canvas, labelPlaces(area), area, formPainted);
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
    backdrops_.stamp(Canvas);
}

void TForm::resizeCanvas() {
    Canvas.setBackgroundColour(color_);
    Canvas.setSize(clientWidth_ > 0 ? clientWidth_ : 0, clientHeight_ > 0 ? clientHeight_ : 0,
                   devicePixelRatio_ * zoom_);
}

// The canvas's pixels at the old ratio would show the picture at the wrong
// size: it is drawn anew.
void TForm::setZoom(double zoom) {
    if (!(zoom > 0) || zoom == zoom_) return;
    zoom_ = zoom;
    if (Canvas.width() > 0) resizeCanvas();
    if (shown_) invalidate();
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

void TForm::windowResized(int outerWidth, int outerHeight, int clientWidth, int clientHeight,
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
    // A window never shown has no picture yet: a box the game makes hidden
    // at the start costs its pixels only once it is shown, and its size
    // comes with the show.
    if (!shown_ && Canvas.width() == 0) return;
    resizeCanvas();
    if (!shown_) return;
    resizeDelivered_ = true;
    FormResize();
}

void TForm::windowMoved(int left, int top) {
    if (windowState_ != WindowState::Normal) return;
    left_ = left;
    top_ = top;
}

void TForm::paintWindowNow() {
    const bool wasInPaint = inPaint;
    inPaint = true;
    paintWindow(invalidated_);
    inPaint = wasInPaint;
}

void TForm::update() {
    if (shown_) paintWindowNow();
    repaintAllForms();
}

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
    frontEnd().pushControl(*this);
}

void TForm::addChild(TControl* c) { TControl::addChild(c); }

int formCount() { return liveForms; }
TForm* formAt(int i) { return (i >= 0 && i < liveForms) ? forms[i] : nullptr; }

void syncAllForms() {
    for (int i = 0; i < liveForms; ++i) forms[i]->pushToWidgets();
}

void repaintAllForms() {
    syncAllForms();
    frontEnd().showAllNow();
}

TForm* activeForm() { return active; }

}  // namespace platform
