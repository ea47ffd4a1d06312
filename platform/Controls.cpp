// Controls: plain fields that the game changes freely, pushed to the front
// end by syncToWidget().
#include "platform/Controls.h"

#include <cstring>

#include "platform/ControlFace.h"
#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

namespace {

// Answers whether the buffer changed, which the setters use to skip needless pushes. Only the N -
// 1 characters that fit are compared, so a longer text set twice counts as unchanged: with N = 4,
// "abcdef" is kept as "abc", and the second call returns false.
template <std::size_t N>
bool copyText(char (&to)[N], const char* from) {
    if (from == nullptr) from = "";
    if (std::strncmp(to, from, N - 1) == 0) return false;
    std::strncpy(to, from, N - 1);
    // strncpy writes no terminator when the text fills all N - 1 places.
    to[N - 1] = '\0';
    return true;
}

}  // namespace

// ---- TControl -----------------------------------------------------------------

TControl::TControl(TControl* parent, const char* name) : parent_(parent) {
    copyText(name_, name);
    font_.name = "Arial";
    if (parent_) {
        // The form is taken from the parent once, here. A form has no parent and sets form_ to
        // itself in its own constructor.
        form_ = parent_->form_;
        parent_->addChild(this);
        if (form_) form_->registerControl(this);
    }
}

// Children are not owned: they live on without a parent. A form skips the unregistering, since its
// own part, with the list of controls, is already destroyed when this runs.
TControl::~TControl() {
    frontEnd().controlDestroyed(*this);
    for (int i = 0; i < childCount_; ++i) children_[i]->parent_ = nullptr;
    if (form_ && form_ != this) form_->unregisterControl(this);
    if (parent_) parent_->removeChild(this);
}

// Called from the constructor of each kind, not from TControl's, because the front end needs kind_
// set when it hears of the control.
void TControl::announce(ControlKind kind) {
    kind_ = kind;
    frontEnd().controlCreated(*this);
}

TForm* TControl::form() const { return form_; }

void TControl::setVisible(bool v) {
    if (visible_ == v) return;
    // The field changes before lookChanged() runs, since a label's reads it: a label just hidden
    // damages its old place only.
    visible_ = v;
    markDirty();
    lookChanged();
}

bool TControl::showing() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void TControl::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    markDirty();
    lookChanged();
}

// The new place is stored before lookChanged(), so that a label can damage both the rectangle it
// was painted in and the one it has now.
void TControl::setBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    markDirty();
    lookChanged();
}

TRect TControl::rectInForm() const {
    TRect r{left_, top_, width_, height_};
    // A form's left_ and top_ are its window's place, so they count neither here nor in the sum
    // below. A control at (5, 6) in a panel at (20, 30) gives (25, 36).
    if (form_ == this) return TRect{0, 0, width_, height_};
    for (const TControl* c = parent_; c && c != form_; c = c->parent_) {
        r.left += c->left_;
        r.top += c->top_;
    }
    return r;
}

void TControl::setHint(const char* t) {
    if (copyText(hint_, t)) markDirty();
}

void TControl::setShowHint(bool s) {
    if (showHint_ == s) return;
    showHint_ = s;
    markDirty();
}

void TControl::setCaption(const char* t) {
    if (!copyText(caption_, t)) return;
    // The fitted font is remembered by width and font, not by text; without this a longer caption
    // would be drawn at the size found for the old one.
    fittedWidth_ = -1;
    markDirty();
    lookChanged();
    contentChanged();
}

void TControl::setFont(const TFont& f) {
    const char* name = f.name ? f.name : "Arial";
    TFont named = f;
    named.name = name;
    if (fontSet_ && sameFont(font_, named)) return;
    copyText(fontName_, name);
    font_ = f;
    // The name points into this control's own buffer, so the caller's string need not outlive the
    // call.
    font_.name = fontName_;
    fontSet_ = true;
    markDirty();
    lookChanged();
    contentChanged();
    // Children that follow this font must be drawn again.
    for (int i = 0; i < childCount_; ++i) {
        if (children_[i]->fontSet_) continue;
        children_[i]->markDirty();
        children_[i]->lookChanged();
    }
    if (form_ == this) {
        // This reaches the controls inside panels too, which the loop over direct children does
        // not.
        for (int i = 0; i < form_->controlCount(); ++i) form_->controlAt(i)->markDirty();
    }
}

// The nearest font set on the way up wins; when none is, the control's own default serves. The
// reference may be to a parent's field, so it lasts no longer than that parent.
const TFont& TControl::font() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (c->fontSet_) return c->font_;
    }
    return font_;
}

void TControl::setColor(TColor c) {
    if (color_ == c) return;
    color_ = c;
    markDirty();
    lookChanged();
}

void TControl::click() {
    // An empty std::function throws when called, hence the test of OnClick.
    if (enabled_ && OnClick) OnClick();
}

void TControl::syncToWidget() {
    // Cleared before the push, so a change made during it marks the control again for the next
    // one.
    dirty_ = false;
    frontEnd().pushControl(*this);
}

void TControl::markDirty() { dirty_ = true; }

void TControl::addChild(TControl* c) {
    if (childCount_ < kMaxChildren) children_[childCount_++] = c;
}

void TControl::removeChild(TControl* c) {
    for (int i = 0; i < childCount_; ++i) {
        if (children_[i] != c) continue;
        // The rest move down in order, because the form's search for the control under the mouse
        // takes later siblings as lying on top.
        for (int k = i + 1; k < childCount_; ++k) children_[k - 1] = children_[k];
        children_[--childCount_] = nullptr;
        return;
    }
}

// ---- The kinds of control -----------------------------------------------------

TLabel::TLabel(TControl* parent, const char* name) : TControl(parent, name) { announce(ControlKind::Label); }

TLabel::~TLabel() {
    // Its place on the canvas shows what lies beneath again.
    if (paintedNow_ && form_ && paintedOnCanvas()) form_->addDamage(paintedRect_);
}

void TLabel::setAlignment(Alignment a) {
    if (alignment_ == a) return;
    alignment_ = a;
    markDirty();
    lookChanged();
}

void TLabel::setCentredVertically(bool c) {
    if (centredVertically_ == c) return;
    centredVertically_ = c;
    markDirty();
    lookChanged();
}

void TLabel::setTransparent(bool t) {
    if (transparent_ == t) return;
    transparent_ = t;
    markDirty();
    lookChanged();
}

// Without the null test, a label with neither parent nor form would compare equal and count as
// painted.
bool TLabel::paintedOnCanvas() const { return parent_ != nullptr && parent_ == form_; }

// The old place and the new one are painted again at the next paint.
void TLabel::lookChanged() {
    if (form_ == nullptr || !paintedOnCanvas()) return;
    if (paintedNow_) form_->addDamage(paintedRect_);
    if (visible_) form_->addDamage(rectInForm());
    // The old place is damaged once; paintOn() sets the flag again. A label moved twice before a
    // paint damages the painted place and then each new one.
    paintedNow_ = false;
}

namespace {
// Below this a caption is no longer read, fitting or not.
constexpr int kSmallestCaptionPixels = 6;
}  // namespace

// Tries one pixel size smaller at a time until the caption fits. If it measures 60, 55 and 50 wide
// at sizes 12, 11 and 10, a width of 50 gives 10. The search also ends at the smallest size, or
// when the text cannot be measured, with the size reached so far.
TFont TControl::captionFont(int width) const {
    TFont f = font();
    if (caption_[0] == '\0' || f.pixelSize <= 0) return f;
    if (width == fittedWidth_ && sameFont(f, fittedBase_)) return fitted_;
    fittedBase_ = f;
    // The name is copied because font() may point into a buffer that setFont() rewrites in place;
    // the remembered font would then seem to match the new one.
    copyText(fittedBaseName_, f.name ? f.name : "");
    fittedBase_.name = fittedBaseName_;
    TTextSize size;
    while (f.pixelSize > kSmallestCaptionPixels && frontEnd().measureText(f, caption_, size) && size.width > width)
        --f.pixelSize;
    fittedWidth_ = width;
    fitted_ = f;
    return f;
}

// Leaves the canvas's brush and font changed; TForm::paintLabels() sets the clip and puts them
// back.
void TLabel::paintOn(TCanvas& canvas) {
    const TRect r = rectInForm();
    if (!transparent_) {
        canvas.Brush = TBrush{color_, BrushStyle::Solid};
        canvas.FillRect(r);
    }
    canvas.Font = captionFont(r.width);
    if (!enabled_) {
        // The engraved look of disabled text.
        canvas.Font.color = kHighlight;
        canvas.TextRect(TRect{r.left + 1, r.top + 1, r.width, r.height}, caption_, alignment_, centredVertically_);
        canvas.Font.color = kShadow;
    }
    canvas.TextRect(r, caption_, alignment_, centredVertically_);
    // Kept for lookChanged() and the destructor, which need the place as painted, not as it is by
    // then.
    paintedRect_ = r;
    paintedNow_ = true;
}

void TLabel::setAutoSize(bool a) {
    autoSize_ = a;
    contentChanged();
}

void TLabel::contentChanged() {
    TTextSize size;
    // Measures with font(), not captionFont(), whose size depends on the width being worked out
    // here. If measuring fails, the bounds stay.
    if (!autoSize_ || !frontEnd().measureText(font(), caption_, size)) return;
    setBounds(left_, top_, size.width, size.height);
}

void TLabel::syncToWidget() { TControl::syncToWidget(); }

TSpeedButton::TSpeedButton(TControl* parent, const char* name) : TControl(parent, name) {
    announce(ControlKind::SpeedButton);
}

void TSpeedButton::setPicture(const char* resourcePath) {
    // Buttons do not override lookChanged(), as they are not painted on the form's canvas; the
    // push alone shows the change.
    if (copyText(picture_, resourcePath)) markDirty();
}

void TSpeedButton::setPictureAtBottom(bool b) {
    if (pictureAtBottom_ == b) return;
    pictureAtBottom_ = b;
    markDirty();
}

void TSpeedButton::setFlat(bool f) {
    if (flat_ == f) return;
    flat_ = f;
    markDirty();
}

void TSpeedButton::syncToWidget() { TControl::syncToWidget(); }

TPanel::TPanel(TControl* parent, const char* name) : TControl(parent, name) { announce(ControlKind::Panel); }

// The panel's setters mark it dirty even for the value it already has, so each call leads to a
// push.
void TPanel::setBevelInner(BevelKind k) {
    bevelInner_ = k;
    markDirty();
}

void TPanel::setBevelOuter(BevelKind k) {
    bevelOuter_ = k;
    markDirty();
}

void TPanel::setBevelWidth(int w) {
    bevelWidth_ = w;
    markDirty();
}

void TPanel::setBorderWidth(int w) {
    borderWidth_ = w;
    markDirty();
}

void TPanel::setSingleBorder(bool b) {
    singleBorder_ = b;
    markDirty();
}

void TPanel::syncToWidget() { TControl::syncToWidget(); }

TBitBtn::TBitBtn(TControl* parent, const char* name) : TControl(parent, name) {
    announce(ControlKind::BitBtn);
}

void TBitBtn::setPicture(const char* resourcePath) {
    if (copyText(picture_, resourcePath)) markDirty();
}

void TBitBtn::syncToWidget() { TControl::syncToWidget(); }

TImage::TImage(TControl* parent, const char* name) : TControl(parent, name) { announce(ControlKind::Image); }

void TImage::setPicture(const char* resourcePath) {
    // Null clears the picture, and a path beyond 79 characters is cut to fit.
    if (copyText(picture_, resourcePath)) markDirty();
}

void TImage::syncToWidget() { TControl::syncToWidget(); }

TBevel::TBevel(TControl* parent, const char* name) : TControl(parent, name) { announce(ControlKind::Bevel); }

void TBevel::syncToWidget() { TControl::syncToWidget(); }

}  // namespace platform
