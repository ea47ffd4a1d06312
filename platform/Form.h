#pragma once
// A top-level window with a persistent canvas. The game's windows derive from
// it and override the event handlers they need.
//
// Painting: invalidate() marks the window; at the next paint the form runs
// FormPaint() once on its canvas, then paints its labels over it and shows
// the canvas. A label that changes marks its old and new place as damaged
// instead; a paint then runs FormPaint() with the canvas clipped to the
// damaged places (each of them, not the box around them) and paints the
// labels there again. Drawing between paints goes
// straight to the canvas, over the labels, and is shown at once. When the
// form says that FormPaint would draw nothing new (labelsMayRepaintAlone),
// a paint of damage that lies within the labels' places puts back what
// FormPaint drew under them last time, where the canvas shows that it is
// still so (platform/LabelBackdrops.h), and paints the labels over it.
//
// Window metrics are reported as the classic window system reports them:
// the outer (frame) width and height, and the client area.
//
// The form is the model of a window; the front end (platform/FrontEnd.h)
// shows it and reports back through the entry points at the end.
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/LabelBackdrops.h"

namespace platform {

class TTimer;

class TForm : public TControl {
public:
    explicit TForm(const char* name);
    ~TForm() override;

    TCanvas Canvas;

    bool hasCaption() const override { return true; }

    void setBorderIcons(unsigned icons);
    unsigned borderIcons() const { return borderIcons_; }
    void setWindowState(WindowState s);
    WindowState windowState() const { return windowState_; }
    void setBorderless(bool b);
    void setMinimumSize(int width, int height);
    void setClientSize(int width, int height);
    void setKeyPreview(bool k) { keyPreview_ = k; }
    void setIconResource(const char* resourcePath);

    // Outer size is left_/top_/width_/height_ (TControl); the client area:
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setBounds(int left, int top, int width, int height) override;

    void showWindow();   // show (maximised when the window state says so)
    void hideWindow();
    // A form's visibility is its window's: show() and hide() show and hide it.
    void setVisible(bool v) override;
    bool windowShown() const { return shown_; }
    void bringToFront();
    void invalidate();
    bool invalidated() const { return invalidated_; }
    void requestClose();  // the window's close request: runs FormClose

    // Cursor shown over the client area: 0 the default arrow, else an id
    // registered with registerCursor().
    void setCursorId(int id);
    int cursorId() const { return cursorId_; }

    // Event handlers.
    virtual void FormPaint() {}
    virtual void FormResize() {}
    virtual void FormKeyDown(int key) { (void)key; }
    virtual void FormMouseDown(int button, int x, int y) { (void)button, (void)x, (void)y; }
    virtual void FormMouseMove(int x, int y) { (void)x, (void)y; }
    virtual void FormClose() {}
    virtual void FormDestroy() {}
    virtual void FormActivate() {}
    // A window that is going away paints nothing more: it keeps showing
    // what it shows (behind a last message box, say) until it is gone.
    virtual bool paintsNoMore() const { return false; }
    // Whether a paint of damage may leave FormPaint out and paint the labels
    // over what FormPaint drew under them at the last paint. A form says so
    // only while FormPaint, run now, would change nothing but pixels (no
    // label, timer or other state of its own), and would draw the same as
    // then wherever nothing has been drawn since: every change of what it
    // shows is drawn at once, or the window invalidated. Such a paint leaves
    // the canvas's pen, brush and font as it found them, not as FormPaint
    // would: the form's drawing sets the ones it draws with.
    virtual bool labelsMayRepaintAlone() const { return false; }

    // Every control of the form, in creation order, and its timers.
    int controlCount() const { return controlCount_; }
    TControl* controlAt(int i) const { return controls_[i]; }
    TControl* findControl(const char* name) const;
    int timerCount() const { return timerCount_; }
    TTimer* timerAt(int i) const { return timers_[i]; }
    void registerControl(TControl* c);
    void unregisterControl(TControl* c);
    void registerTimer(TTimer* t);
    void unregisterTimer(TTimer* t);

    // The topmost control at a client point that takes the mouse, or null
    // when the point lies on the form itself.
    TControl* controlAtPoint(int x, int y) const;
    // A person's click at a client point: the control there, or
    // FormMouseDown on the form.
    void clickAt(int x, int y);
    // A person's key press: FormKeyDown, then Escape clicks a showing,
    // enabled Cancel button.
    void pressKey(int key);
    // Writes what the window shows (canvas and controls) as a PNG image.
    bool saveImage(const char* pngPath);
    // The window goes away: FormDestroy runs (once), the window is hidden.
    // Call it from the most derived destructor at the latest.
    void destroyWindow();

    // Runs FormPaint if the window is invalidated, or clipped to the labels'
    // damage, and paints the labels (the headless driver's paint delivery;
    // the real window does this in its paint event).
    void deliverPendingPaint();
    void paintNow();  // a paint of the whole window nobody requested
    // The paint that is due, now, and every window shown as it is: what the
    // player sees before a cue or a box holds the thread.
    void update();

    // A place on the canvas to paint again at the next paint (client
    // coordinates); the damage is the set of these places, and the paint
    // covers them alone, not the box around them.
    void addDamage(const TRect& r);
    bool damaged() const { return !damage_.empty(); }
    const TBoxList& damage() const { return damage_; }
    // Where the last paint of the window drew (every pass's area): what a
    // front end shows after it.
    const TBoxList& paintedArea() const { return painted_; }
    // Paints of damage so far: made from what lay under the labels, and made
    // with FormPaint (for a benchmark).
    struct DamagePaints {
        std::uint64_t labelsAlone = 0;
        std::uint64_t withFormPaint = 0;
    };
    const DamagePaints& damagePaints() const { return damagePaints_; }

    // Headless driver: the window system reports this outer width, client
    // height and state, then the resize event is delivered.
    void headlessResize(int outerWidth, int clientHeight, WindowState state);

    // Paints what the labels' changes damaged, pushes every dirty control's
    // state to its widget and shows the canvas (the headless driver's step
    // before a picture or a click).
    void syncToWidgets();
    void syncToWidget() override;

    // The largest client width and height a window can have: a real display
    // has none larger, and the canvas, the layout's sums and every size the
    // window system reports stay far from overflowing within it.
    static constexpr int kMaxClientSize = 16384;

    // Frame metrics used for the outer size of a window.
    static constexpr int kFrameWidth = 8;    // left + right border
    static constexpr int kFrameHeight = 33;  // caption + top + bottom border
    // This window's frame (none for a borderless one).
    int frameWidth() const { return borderless_ ? 0 : kFrameWidth; }
    int frameHeight() const { return borderless_ ? 0 : kFrameHeight; }

    // ---- The front end's entry points -------------------------------------
    // The window system reports the window's size and state (the outer size
    // with the game's frame): the canvas follows, and a shown window gets
    // FormResize (once for a size it already has).
    void windowResized(int outerWidth, int outerHeight, int clientWidth, int clientHeight, WindowState state);
    // The window system moved the window (its frame's corner).
    void windowMoved(int left, int top);
    // The window system paints the window: FormPaint runs, on the whole
    // window when it was invalidated, else clipped to the damage; what it
    // draws needs no further present().
    void paintWindowNow();
    void windowActivated();  // the window became the active one
    // The window's device pixel ratio (device-independent pixels to device
    // pixels).
    void setPixelRatio(double ratio) { devicePixelRatio_ = ratio > 0 ? ratio : 1.0; }
    // The zoom at which the front end shows the window (window pixels a
    // client pixel, platform/Zoom.h): the canvas is drawn at the pixel ratio
    // times the zoom. A change repaints a shown window whole.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // The part of the client area, from its top-left corner, that a fitted
    // zoom keeps in view while the window is maximised (the whole minimum
    // client size unless the design says otherwise).
    void setFitArea(int width, int height) { fitWidth_ = width, fitHeight_ = height; }
    int fitWidth() const { return fitWidth_ > 0 ? fitWidth_ : minWidth_ - frameWidth(); }
    int fitHeight() const { return fitHeight_ > 0 ? fitHeight_ : minHeight_ - frameHeight(); }
    int minimumWidth() const { return minWidth_; }
    int minimumHeight() const { return minHeight_; }
    bool borderless() const { return borderless_; }
    const char* iconResource() const { return icon_; }
    // Forwarding names of the two entry points above.
    void handleWidgetResize(int outerWidth, int outerHeight, int clientWidth, int clientHeight,
                            WindowState state) {
        windowResized(outerWidth, outerHeight, clientWidth, clientHeight, state);
    }
    void handleWidgetPaint() { paintWindowNow(); }

private:
    friend void syncAllForms();
    void addChild(TControl* c) override;
    // The paint of the window: all of it, or only the damage.
    void paintWindow(bool whole);
    // FormPaint over `area` (all the window when `whole`), the labels over
    // it, and again for labels it changed beyond the area; true when it
    // changed any label.
    bool paintPasses(TBoxList area, bool whole);
    // The labels alone over the damage, on what lay under them.
    void repaintLabelsAlone(const TBoxList& area);
    void checkedRepaintLabelsAlone(const TBoxList& area);
    // The boxes of the labels on the canvas that the area holds whole.
    TBoxList labelPlaces(const TBoxList& area) const;
    void paintLabels(const TBoxList& area, bool formPainted);
    void eraseArea(const TRect& area);  // in the window's colour
    void pushToWidgets();
    void resizeCanvas();
    void present(const TRect& area);
    unsigned borderIcons_ = biSystemMenu | biMinimize;
    WindowState windowState_ = WindowState::Normal;
    int clientWidth_ = 0, clientHeight_ = 0;
    int minWidth_ = 0, minHeight_ = 0;
    bool keyPreview_ = false;
    bool borderless_ = false;
    bool shown_ = false;
    bool invalidated_ = false;
    TBoxList damage_;
    TBoxList painted_;
    TLabelBackdrops backdrops_;
    DamagePaints damagePaints_;
    int cursorId_ = 0;
    TControl* controls_[128] = {};
    int controlCount_ = 0;
    TTimer* timers_[8] = {};
    int timerCount_ = 0;
    char icon_[80] = {};
    double devicePixelRatio_ = 1.0;
    double zoom_ = 1.0;
    int fitWidth_ = 0, fitHeight_ = 0;
    bool destroyed_ = false;
    bool resizeDelivered_ = false;  // the first resize after showing has run
    friend class TTimer;
};

// All forms currently alive, for syncing and the headless driver.
int formCount();
TForm* formAt(int i);
// Pushes every form's controls to their widgets, without a paint: called
// before a sound blocks and when the event loop waits.
void syncAllForms();
// Syncs every form and shows its canvas and controls at once (without a
// paint of the game): what a sound that holds the thread lets be seen.
void repaintAllForms();
// The form the window system has active, or null.
TForm* activeForm();

}  // namespace platform
