// Controls: plain fields that the game changes freely, pushed to Qt widgets
// by syncToWidget(), and the widgets that draw them.
#include "platform/Controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

#include "platform/Form.h"
#include "platform/Widgets_p.h"

namespace platform {

namespace {

constexpr TColor kHighlight = clWhite;    // the lit edge of a bevel
constexpr TColor kShadow = clGray;        // its shaded edge
constexpr TColor kButtonFace = clSilver;  // the face of a push button
constexpr int kDefaultFontPixels = 11;    // 8 points on a 96-dpi screen

template <std::size_t N>
bool copyText(char (&to)[N], const char* from) {
    if (from == nullptr) from = "";
    if (std::strncmp(to, from, N - 1) == 0) return false;
    std::strncpy(to, from, N - 1);
    to[N - 1] = '\0';
    return true;
}

bool widgetsAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void frame3D(QPainter& p, QRect& r, TColor topLeft, TColor bottomRight, int width) {
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), toQColor(topLeft));
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), toQColor(topLeft));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), toQColor(bottomRight));
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), toQColor(bottomRight));
        r.adjust(1, 1, -1, -1);
    }
}

void bevel(QPainter& p, QRect& r, BevelKind kind, int width) {
    if (kind == BevelKind::Raised) frame3D(p, r, kHighlight, kShadow, width);
    else if (kind == BevelKind::Lowered) frame3D(p, r, kShadow, kHighlight, width);
}

QString text(const char* s) { return QString::fromLatin1(s); }

}  // namespace

QColor toQColor(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QFont toQFont(const TFont& f) {
    QFont q(QString::fromLatin1(f.name ? f.name : "Arial"));
    q.setPixelSize(f.pixelSize > 0 ? f.pixelSize : kDefaultFontPixels);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

QPixmap renderPicture(const char* resource, QSize size, qreal dpr, bool greyed) {
    if (resource == nullptr || resource[0] == '\0' || size.isEmpty()) return QPixmap();
    QSvgRenderer svg(text(resource));
    if (!svg.isValid()) return QPixmap();
    QSize natural = svg.defaultSize();
    if (natural.isEmpty()) natural = size;
    if (natural.width() > size.width() || natural.height() > size.height())
        natural = natural.scaled(size, Qt::KeepAspectRatio);
    QImage image(natural * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    if (greyed) {
        // Lighter grey in place of every colour; transparency kept.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = line[x];
                const int a = qAlpha(px);
                if (a == 0) continue;
                const int g = (qGray(px) + 2 * 200) / 3 * a / 255;
                line[x] = qRgba(g, g, g, a);
            }
        }
    }
    image.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(image);
}

// ---- TControl -----------------------------------------------------------------

TControl::TControl(TControl* parent, const char* name) : parent_(parent) {
    copyText(name_, name);
    font_.name = "Arial";
    if (parent_) {
        form_ = parent_->form_;
        parent_->addChild(this);
        if (form_) form_->registerControl(this);
    }
}

TControl::~TControl() {
    // Qt deletes our children's widgets with ours; they must not do it again.
    for (int i = 0; i < childCount_; ++i) {
        children_[i]->parent_ = nullptr;
        children_[i]->widget_ = nullptr;
    }
    if (form_ && form_ != this) form_->unregisterControl(this);
    if (parent_) parent_->removeChild(this);
    if (auto* cw = dynamic_cast<ControlWidget*>(widget_)) cw->detach();
    delete widget_;
}

TForm* TControl::form() const { return form_; }

void TControl::setVisible(bool v) {
    if (visible_ == v) return;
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
        for (int i = 0; i < form_->controlCount(); ++i) form_->controlAt(i)->markDirty();
    }
}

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
    if (enabled_ && OnClick) OnClick();
}

void TControl::syncToWidget() {
    dirty_ = false;
    if (widget_ == nullptr) return;
    widget_->setGeometry(left_, top_, width_ < 0 ? 0 : width_, height_ < 0 ? 0 : height_);
    widget_->setToolTip(showHint_ && hint_[0] ? text(hint_) : QString());
    widget_->setEnabled(enabled_);
    widget_->setVisible(visible_);
    widget_->update();
}

void TControl::markDirty() { dirty_ = true; }

void TControl::setWidget(QWidget* w) { widget_ = w; }

QWidget* TControl::parentWidget() const { return parent_ ? parent_->widget_ : nullptr; }

void TControl::addChild(TControl* c) {
    if (childCount_ < kMaxChildren) children_[childCount_++] = c;
}

void TControl::removeChild(TControl* c) {
    for (int i = 0; i < childCount_; ++i) {
        if (children_[i] != c) continue;
        for (int k = i + 1; k < childCount_; ++k) children_[k - 1] = children_[k];
        children_[--childCount_] = nullptr;
        return;
    }
}

// ---- The kinds of control -----------------------------------------------------

#define QUORVEL_MAKE_WIDGET(kind) \
    if (widgetsAvailable()) setWidget(new ControlWidget(this, ControlWidget::Kind::kind, parentWidget()))

TLabel::TLabel(TControl* parent, const char* name) : TControl(parent, name) { QUORVEL_MAKE_WIDGET(Label); }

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

bool TLabel::paintedOnCanvas() const { return parent_ != nullptr && parent_ == form_; }

// The old place and the new one are painted again at the next paint.
void TLabel::lookChanged() {
    if (form_ == nullptr || !paintedOnCanvas()) return;
    if (paintedNow_) form_->addDamage(paintedRect_);
    if (visible_) form_->addDamage(rectInForm());
    paintedNow_ = false;
}

void TLabel::paintOn(TCanvas& canvas) {
    const TRect r = rectInForm();
    if (!transparent_) {
        canvas.Brush = TBrush{color_, BrushStyle::Solid};
        canvas.FillRect(r);
    }
    canvas.Font = font();
    if (!enabled_) {
        // The engraved look of disabled text.
        canvas.Font.color = kHighlight;
        canvas.TextRect(TRect{r.left + 1, r.top + 1, r.width, r.height}, caption_, alignment_, centredVertically_);
        canvas.Font.color = kShadow;
    }
    canvas.TextRect(r, caption_, alignment_, centredVertically_);
    paintedRect_ = r;
    paintedNow_ = true;
}

void TLabel::setAutoSize(bool a) {
    autoSize_ = a;
    contentChanged();
}

void TLabel::contentChanged() {
    if (!autoSize_ || QGuiApplication::instance() == nullptr) return;
    const QFontMetrics metrics(toQFont(font()));
    setBounds(left_, top_, metrics.horizontalAdvance(text(caption_)), metrics.height());
}

void TLabel::syncToWidget() {
    TControl::syncToWidget();
    // A disabled label lets the click through to whatever lies beneath.
    if (widget_) widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled_);
}

TSpeedButton::TSpeedButton(TControl* parent, const char* name) : TControl(parent, name) {
    QUORVEL_MAKE_WIDGET(SpeedButton);
    if (widget_) widget_->setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::setPicture(const char* resourcePath) {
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

TPanel::TPanel(TControl* parent, const char* name) : TControl(parent, name) { QUORVEL_MAKE_WIDGET(Panel); }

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
    QUORVEL_MAKE_WIDGET(BitBtn);
    if (widget_) widget_->setFocusPolicy(Qt::NoFocus);
}

void TBitBtn::setPicture(const char* resourcePath) {
    if (copyText(picture_, resourcePath)) markDirty();
}

void TBitBtn::syncToWidget() { TControl::syncToWidget(); }

TImage::TImage(TControl* parent, const char* name) : TControl(parent, name) { QUORVEL_MAKE_WIDGET(Image); }

void TImage::setPicture(const char* resourcePath) {
    if (copyText(picture_, resourcePath)) markDirty();
}

void TImage::syncToWidget() { TControl::syncToWidget(); }

TBevel::TBevel(TControl* parent, const char* name) : TControl(parent, name) { QUORVEL_MAKE_WIDGET(Bevel); }

void TBevel::syncToWidget() { TControl::syncToWidget(); }

#undef QUORVEL_MAKE_WIDGET

// ---- ControlWidget ------------------------------------------------------------

ControlWidget::ControlWidget(TControl* control, Kind kind, QWidget* parent)
    : QWidget(parent), control_(control), kind_(kind) {
    setFocusPolicy(Qt::NoFocus);
}

void ControlWidget::paintEvent(QPaintEvent*) {
    if (control_ == nullptr) return;
    QPainter p(this);
    switch (kind_) {
        case Kind::Label: paintLabel(p); break;
        case Kind::SpeedButton: paintSpeedButton(p); break;
        case Kind::Panel: paintPanel(p); break;
        case Kind::BitBtn: paintBitBtn(p); break;
        case Kind::Image: paintImage(p); break;
        case Kind::Bevel: paintBevel(p); break;
    }
}

void ControlWidget::paintLabel(QPainter& p) {
    auto* label = static_cast<TLabel*>(control_);
    if (label->paintedOnCanvas()) return;  // the form paints it on its canvas
    if (!label->transparent_) p.fillRect(rect(), toQColor(label->color_));
    const TFont& f = label->font();
    p.setFont(toQFont(f));
    int flags = Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;
    flags |= label->alignment_ == Alignment::Center  ? Qt::AlignHCenter
             : label->alignment_ == Alignment::Right ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    flags |= label->centredVertically_ ? Qt::AlignVCenter : Qt::AlignTop;
    const QString caption = text(label->caption_);
    if (!label->enabled_) {
        // The engraved look of disabled text.
        p.setPen(toQColor(kHighlight));
        p.drawText(rect().translated(1, 1), flags, caption);
        p.setPen(toQColor(kShadow));
    } else {
        p.setPen(toQColor(f.color));
    }
    p.drawText(rect(), flags, caption);
}

void ControlWidget::drawPictureAndCaption(QPainter& p, QRect area, const char* picture, bool pictureAtBottom,
                                          bool greyed) {
    const QPixmap pixmap = renderPicture(picture, area.size(), devicePixelRatioF(), greyed);
    const QString caption = text(control_->caption_);
    const QSize pictureSize = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    QRect textArea = area;
    if (!pixmap.isNull()) {
        QRect pictureRect(QPoint(), pictureSize);
        pictureRect.moveCenter(area.center());
        if (!caption.isEmpty() && pictureAtBottom) {
            pictureRect.moveBottom(area.bottom());
            textArea.setBottom(pictureRect.top() - 1);
        } else if (!caption.isEmpty()) {
            pictureRect.moveLeft(area.left());
            textArea.setLeft(pictureRect.right() + 1);
        }
        p.drawPixmap(pictureRect.topLeft(), pixmap);
    }
    if (caption.isEmpty()) return;
    const TFont& f = control_->font();
    p.setFont(toQFont(f));
    p.setPen(toQColor(greyed ? kShadow : f.color));
    p.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces, caption);
}

void ControlWidget::paintSpeedButton(QPainter& p) {
    auto* button = static_cast<TSpeedButton*>(control_);
    const bool down = pressed_ && hovered_ && button->enabled_;
    QRect r = rect();
    if (!button->flat_) {
        p.fillRect(r, toQColor(kButtonFace));
        frame3D(p, r, down ? kShadow : kHighlight, down ? kHighlight : kShadow, 1);
    } else if (button->enabled_ && (hovered_ || down)) {
        // A flat button shows its edge only under the mouse.
        frame3D(p, r, down ? kShadow : kHighlight, down ? kHighlight : kShadow, 1);
    } else {
        r.adjust(1, 1, -1, -1);
    }
    if (down) r.translate(1, 1);
    drawPictureAndCaption(p, r, button->picture_, button->pictureAtBottom_, !button->enabled_);
}

void ControlWidget::paintPanel(QPainter& p) {
    auto* panel = static_cast<TPanel*>(control_);
    QRect r = rect();
    p.fillRect(r, toQColor(panel->color_));
    if (panel->singleBorder_) frame3D(p, r, clBlack, clBlack, 1);
    bevel(p, r, panel->bevelOuter_, panel->bevelWidth_);
    r.adjust(panel->borderWidth_, panel->borderWidth_, -panel->borderWidth_, -panel->borderWidth_);
    bevel(p, r, panel->bevelInner_, panel->bevelWidth_);
    if (panel->caption_[0] == '\0') return;
    const TFont& f = panel->font();
    p.setFont(toQFont(f));
    p.setPen(toQColor(f.color));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces, text(panel->caption_));
}

void ControlWidget::paintBitBtn(QPainter& p) {
    auto* button = static_cast<TBitBtn*>(control_);
    const bool down = pressed_ && hovered_ && button->enabled_;
    QRect r = rect();
    p.fillRect(r, toQColor(kButtonFace));
    if (down) {
        frame3D(p, r, clBlack, clBlack, 1);
        frame3D(p, r, kShadow, kShadow, 1);
        r.translate(1, 1);
    } else {
        frame3D(p, r, kHighlight, clBlack, 1);
        frame3D(p, r, kButtonFace, kShadow, 1);
    }
    drawPictureAndCaption(p, r, button->picture_, false, !button->enabled_);
}

void ControlWidget::paintImage(QPainter& p) {
    auto* image = static_cast<TImage*>(control_);
    const QPixmap pixmap = renderPicture(image->picture_, size(), devicePixelRatioF(), false);
    if (!pixmap.isNull()) p.drawPixmap(0, 0, pixmap);
}

void ControlWidget::paintBevel(QPainter& p) {
    p.fillRect(QRect(0, 0, width(), 1), toQColor(kShadow));
    p.fillRect(QRect(0, 1, width(), 1), toQColor(kHighlight));
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        hovered_ = true;
        update();
    }
    e->accept();
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    if (control_ && rect().contains(e->position().toPoint())) control_->click();
}

void ControlWidget::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void ControlWidget::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

}  // namespace platform
