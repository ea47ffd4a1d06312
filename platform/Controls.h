#pragma once
// Controls of a form. Each control keeps its state (caption, visibility,
// place, hint...) in plain fields with fixed-size text buffers, so changing
// it never allocates; the state is pushed to the front end later, by
// syncToWidgets() (before the event loop waits, before a sound blocks, and by
// the headless driver after every command).
#include <functional>

#include "platform/Types.h"

namespace platform {

class TForm;

// What a control is, for a front end that shows it.
enum class ControlKind { Form, Label, SpeedButton, Panel, BitBtn, Image, Bevel };

class TControl {
public:
    TControl(TControl* parent, const char* name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const char* name() const { return name_; }
    TControl* parent() const { return parent_; }
    TForm* form() const;  // the form this control belongs to

    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Visible and every parent visible (a form counts as shown while its
    // window is shown).
    bool showing() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v) { setBounds(v, top_, width_, height_); }
    void setTop(int v) { setBounds(left_, v, width_, height_); }
    void setWidth(int v) { setBounds(left_, top_, v, height_); }
    void setHeight(int v) { setBounds(left_, top_, width_, v); }
    virtual void setBounds(int left, int top, int width, int height);
    // The control's rectangle in the client coordinates of its form.
    TRect rectInForm() const;

    const char* hint() const { return hint_; }
    void setHint(const char* text);
    bool showHint() const { return showHint_; }
    void setShowHint(bool s);

    // Captions: controls without one answer hasCaption() false.
    virtual bool hasCaption() const { return false; }
    const char* caption() const { return caption_; }
    void setCaption(const char* text);

    void setFont(const TFont& f);
    // The control's own font once set, else the one its parent uses.
    const TFont& font() const;
    // The font to draw the caption with in `width` pixels: font() when the
    // caption fits, else the largest smaller size at which it does. The
    // fonts that stand in for the design's may be wider than they were.
    TFont captionFont(int width) const;
    void setColor(TColor c);
    TColor color() const { return color_; }

    std::function<void()> OnClick;
    // A person's click on this control: runs OnClick when the control is
    // enabled (the caller has found it as the topmost control there).
    virtual void click();

    // Front-end side: what the control is, whatever the front end keeps
    // for it (a widget), and the push of its changed state.
    ControlKind kind() const { return kind_; }
    void* frontEndData() const { return frontEndData_; }
    void setFrontEndData(void* data) { frontEndData_ = data; }
    virtual void syncToWidget();
    bool dirty() const { return dirty_; }
    // The control's own font was set (else it follows its parent's).
    bool ownFont() const { return fontSet_; }
    // Receives the mouse (false for a disabled label: clicks pass through).
    virtual bool takesMouse() const { return true; }

    int childCount() const { return childCount_; }
    TControl* child(int i) const { return children_[i]; }

    static constexpr int kMaxText = 96;
    static constexpr int kMaxChildren = 48;

protected:
    friend class TForm;
    void markDirty();
    // Subclasses say what they are, then the front end gets to know them.
    void announce(ControlKind kind);
    // The caption or the font changed.
    virtual void contentChanged() {}
    // Something the control's picture shows changed (a setter with the
    // value already there changes nothing).
    virtual void lookChanged() {}
    virtual void addChild(TControl* c);
    void removeChild(TControl* c);

    TControl* parent_ = nullptr;
    void* frontEndData_ = nullptr;
    ControlKind kind_ = ControlKind::Form;
    char name_[40] = {};
    char caption_[kMaxText] = {};
    char hint_[kMaxText] = {};
    TFont font_{};
    char fontName_[40] = {};
    // The last caption font worked out, for the width and font it was for:
    // a paint asks for it every time, and it changes only with them.
    mutable int fittedWidth_ = -1;
    mutable TFont fittedBase_{};
    mutable char fittedBaseName_[40] = {};
    mutable TFont fitted_{};
    TColor color_ = rgb(98, 98, 255);
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    bool fontSet_ = false;
    bool dirty_ = true;
    TForm* form_ = nullptr;
    TControl* children_[kMaxChildren] = {};
    int childCount_ = 0;
};

class TCanvas;

// A label on a form is painted on the form's canvas, as the paint of the
// window repaints its area: what is drawn on the canvas later lies over it
// until that area is painted again. A front end only lets it take the mouse.
// A label on a panel is shown by the front end, as the other controls are.
class TLabel : public TControl {
public:
    TLabel(TControl* parent, const char* name);
    ~TLabel() override;
    bool hasCaption() const override { return true; }
    void setAlignment(Alignment a);
    Alignment alignment() const { return alignment_; }
    void setCentredVertically(bool c);  // "centred both ways"
    bool centredVertically() const { return centredVertically_; }
    void setTransparent(bool t);
    bool transparent() const { return transparent_; }
    // Sized to its caption in its font whenever either changes.
    void setAutoSize(bool a);
    bool takesMouse() const override { return enabled_; }
    void syncToWidget() override;

    bool paintedOnCanvas() const;  // it lies on a form, not in a panel
    // The form's paint: the label's face on the canvas, where it now is.
    void paintOn(TCanvas& canvas);

private:
    void contentChanged() override;
    void lookChanged() override;
    TRect paintedRect_{};  // where the canvas shows it, when paintedNow_
    bool paintedNow_ = false;
    Alignment alignment_ = Alignment::Left;
    bool centredVertically_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

class TSpeedButton : public TControl {
public:
    TSpeedButton(TControl* parent, const char* name);
    bool hasCaption() const override { return true; }
    // A picture from the program's resources (":/..." SVG path).
    void setPicture(const char* resourcePath);
    const char* picture() const { return picture_; }
    void setPictureAtBottom(bool b);
    bool pictureAtBottom() const { return pictureAtBottom_; }
    void setFlat(bool f);
    bool flat() const { return flat_; }
    void syncToWidget() override;

private:
    char picture_[80] = {};
    bool pictureAtBottom_ = false;
    bool flat_ = true;
};

class TPanel : public TControl {
public:
    TPanel(TControl* parent, const char* name);
    bool hasCaption() const override { return true; }
    void setBevelInner(BevelKind k);
    void setBevelOuter(BevelKind k);
    void setBevelWidth(int w);
    void setBorderWidth(int w);
    void setSingleBorder(bool b);
    BevelKind bevelInner() const { return bevelInner_; }
    BevelKind bevelOuter() const { return bevelOuter_; }
    int bevelWidth() const { return bevelWidth_; }
    int borderWidth() const { return borderWidth_; }
    bool singleBorder() const { return singleBorder_; }
    void syncToWidget() override;

private:
    BevelKind bevelInner_ = BevelKind::None;
    BevelKind bevelOuter_ = BevelKind::None;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    bool singleBorder_ = false;
};

// A push button with a picture; a Cancel button answers the Escape key.
class TBitBtn : public TControl {
public:
    TBitBtn(TControl* parent, const char* name);
    bool hasCaption() const override { return true; }
    void setPicture(const char* resourcePath);
    const char* picture() const { return picture_; }
    void setCancel(bool c) { cancel_ = c; }
    bool cancel() const { return cancel_; }
    void syncToWidget() override;

private:
    char picture_[80] = {};
    bool cancel_ = false;
};

class TImage : public TControl {
public:
    TImage(TControl* parent, const char* name);
    void setPicture(const char* resourcePath);
    const char* picture() const { return picture_; }
    void syncToWidget() override;

private:
    char picture_[80] = {};
};

// A sunken horizontal line.
class TBevel : public TControl {
public:
    TBevel(TControl* parent, const char* name);
    void syncToWidget() override;
};

}  // namespace platform
