#pragma once
// platform/ owns the window-system model that the game object talks to:
// forms, controls, canvas, timers, regions, the INI file, the sound and
// message-box calls, the wave files' check (WaveFile.h) and what a control's
// face shows (ControlFace.h). It includes the standard library and POSIX
// only (no Qt, no SDL, nothing of the game), and declares nothing that a
// front end alone defines; this header is its seam to the front ends.
//
// The one seam between the window-system model (platform/) and a front end
// (desktop/ with its offscreen variant, headless/, web/), each started by its
// own entry. The model keeps every state the
// game sets and decides every rule of the window system the game was made
// for: damage, paint passes, which control a click reaches, Escape and the
// Cancel button, the window's metrics. A front end only carries that state
// to a real screen, speaker and clock, and reports back what a person or the
// window system did, by calling the form's and the timer's entry points
// (TForm::windowResized, paintWindowNow, requestClose, FormMouseDown,
// pressKey, clickAt; TTimer::tick).
//
// Exactly one front end is in use at a time (useFrontEnd); until one is
// chosen the model runs on a front end without any window system: windows
// take the sizes asked for, text and pictures draw nothing, no cue plays, no
// box shows and timers tick only when told. The model's own tests run on it.
//
// Calls come on the game's thread, in the game's order; the calls marked
// "waits" return only when the thing is done (a cue played, a box closed).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Types.h"
#include "platform/Zoom.h"

namespace platform {

class TControl;
class TForm;
class TTimer;
class PlayersBarHandler;
struct PlayersBarState;

// A canvas's pixels: device pixels, 0xFFRRGGBB each (the opaque layout of
// Qt's RGB32 and the browser's RGBA once its bytes are swapped), `stride`
// pixels a line. The canvas owns them; a front end writes text into them and
// reads them to show the window.
struct TPixels {
    std::uint32_t* bits = nullptr;
    int width = 0;   // device pixels
    int height = 0;
    int stride = 0;  // pixels a line
    double ratio = 1.0;  // device pixels a client pixel
    int clientWidth = 0;  // the canvas's size in client pixels
    int clientHeight = 0;
};

// A text to write into a canvas, in client pixels.
struct TTextJob {
    const char* text = "";
    TFont font{};
    // At a point: the text's top-left corner at (box.left, box.top), on an
    // opaque background of `background` when `opaque`. In a box: aligned in
    // `box` (centred in its height when asked), no background, cut at the box.
    bool inBox = false;
    TRect box{};
    Alignment alignment = Alignment::Left;
    bool centredVertically = false;
    bool opaque = false;
    TColor background = clWhite;
};

struct TTextSize {
    int width = 0;   // advance, client pixels
    int height = 0;  // ascent + descent
};

// The window's place and size as the model asks for them: the outer size
// (with the game's frame) and the client area.
struct TWindowPlace {
    int left = 0, top = 0;
    int outerWidth = 0, outerHeight = 0;
    int clientWidth = 0, clientHeight = 0;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // ---- Windows -----------------------------------------------------------
    // A form or a control came or goes (control.kind() says which): the
    // front end makes or drops what it shows it with (TControl::frontEndData
    // holds that for it). A form that goes takes its controls' windows along.
    virtual void controlCreated(TControl& control) { (void)control; }
    virtual void controlDestroyed(TControl& control) { (void)control; }
    // Show the form's window in its window state; the window system answers
    // with windowResized() (a front end without one: at once, the screen's
    // size less the frame for a maximised window) and the activation.
    virtual void showWindow(TForm& form);
    virtual void hideWindow(TForm& form);
    virtual void raiseWindow(TForm& form);  // to the front, activated
    // The form's border icons or borderless flag, minimum size, icon or (for
    // a shown window) window state changed.
    enum class WindowChange { Flags, MinimumSize, Icon, State };
    virtual void windowChanged(TForm& form, WindowChange what) { (void)form, (void)what; }
    // The model asks for a place or a client size; the answer comes as
    // windowResized() (maybe later, maybe other than asked).
    virtual void placeWindow(TForm& form, const TWindowPlace& place);
    virtual void resizeWindow(TForm& form, int clientWidth, int clientHeight);
    // The control's state (place, caption, visible, enabled, hint, font,
    // colour, pictures) changed since it was last pushed; for a form, its
    // caption. Comes before the event loop waits and before a cue plays.
    virtual void pushControl(TControl& control) { (void)control; }
    // The canvas changed inside `area` (client pixels) or a paint is due
    // (damage, invalidation): show it when the window system next paints,
    // then run form.paintWindowNow() from that paint.
    virtual void present(TForm& form, const TRect& area) { (void)form, (void)area; }
    // Show every window as it is now, at once, without a paint of the game:
    // a cue is about to hold the thread.
    virtual void showAllNow() {}
    // What the window shows (canvas and controls) as a PNG file.
    virtual bool saveImage(TForm& form, const char* pngPath) { (void)form, (void)pngPath; return false; }
    // The cursor over the client area: 0 the default arrow, else an id given
    // to registerCursor.
    virtual void setCursor(TForm& form, int cursorId) { (void)form, (void)cursorId; }
    virtual bool registerCursor(int id, const char* pictureName, int hotX, int hotY);

    // ---- Text and pictures, into the canvas's pixels -----------------------
    // False when this front end cannot measure text (nothing is resized).
    virtual bool measureText(const TFont& font, const char* text, TTextSize& size);
    // Writes the text into `pixels`, only inside `clip` when given (client
    // pixels). Returns whether it wrote anything, and the box it may have
    // written in `written` (client pixels).
    virtual bool drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written);
    // The canvas is about to free or replace these pixels.
    virtual void pixelsGone(const TPixels& pixels) { (void)pixels; }

    // ---- Sound and message boxes ---------------------------------------------
    // Plays the wave file (a bare name such as "move.wav"); waits until it has
    // ended (without an audio device: for as long as it lasts). False at once
    // when the file is missing, unreadable or cannot be decoded.
    virtual bool playCue(const char* waveName) { (void)waveName; return false; }
    // A warning box with an OK button; waits until it is closed.
    virtual void warningBox(const char* caption, const char* text) { (void)caption, (void)text; }
    // An error that ends the program.
    virtual void errorBox(const char* text);

    // ---- Timers and the event loop -------------------------------------------
    // The timer's enabled flag or interval changed: tick it every interval
    // while enabled (between events, never inside one), or stop.
    virtual void timerChanged(TTimer& timer) { (void)timer; }
    virtual void timerDestroyed(TTimer& timer) { (void)timer; }
    virtual int runEventLoop() { return 0; }
    virtual void quitEventLoop() {}
    // Runs `task` on the game's thread, between two events, as soon as the
    // loop gets to it. The one call that may come from another thread (a
    // worker handing back its result). A front end without a loop of its
    // own drops it: whoever posts must not need it to run.
    virtual void postToGameThread(std::function<void()> task) { (void)task; }

    // ---- The player's bar (platform/PlayersBar.h) ---------------------------------
    // Shows the bar of the form's window in that state, calling the handler
    // when the player uses it; a null handler takes the bar away. A front end
    // without one ignores it.
    virtual void showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state) {
        (void)form, (void)handler, (void)state;
    }

    // ---- The zoom (platform/Zoom.h) --------------------------------------------
    // The zoom chosen: every shown window is shown at it at once.
    void setZoomChoice(const TZoom& zoom);
    const TZoom& zoomChoice() const { return zoom_; }
    // Whether the zoom the player keeps in the settings applies (a player's
    // front end), or the program in charge chooses it (the headless one).
    virtual bool keepsPlayersZoom() const { return false; }
    // The zoom in force for the form when its client area is w x h window
    // pixels: the one chosen, or fitted: a maximised window's fit area in
    // its client area, a window of another state whole within the screen's
    // free area. The other windows take the first window's zoom, so that the
    // how-to-play box reads as the game window does.
    double zoomFor(const TForm& form, double clientWidth, double clientHeight);

    // ---- The machine ---------------------------------------------------------
    // A real screen with a window system (false: headless, or none at all).
    virtual bool hasScreen() const { return false; }
    // In window pixels (the model's screen is this less the zoom: see
    // platform::screenWidth).
    virtual int screenWidth() { return screenWidth_; }
    virtual int screenHeight() { return screenHeight_; }
    // What a window may take of the screen (without panels and docks).
    virtual int availableWidth() { return screenWidth(); }
    virtual int availableHeight() { return screenHeight(); }
    // A front end without a screen reports this one.
    void setScreenSize(int width, int height) { screenWidth_ = width, screenHeight_ = height; }
    virtual std::string executablePath();
    // On Wayland the window is matched to its menu entry by this name.
    virtual void setDesktopEntryName(const char* name) { (void)name; }

protected:
    // The new zoom in force for every shown window (this one: as
    // showWindow sizes them).
    virtual void zoomChanged();
    // Sizes the form's window as showWindow does, at the zoom in force.
    void sizeAtZoom(TForm& form);
    TZoom zoom_ = kZoomOne;

private:
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
};

// The front end in use (never null).
FrontEnd& frontEnd();
// Chooses the front end (null: back to the one without a window system).
// Choose it before the first form is made; it must outlive every form.
void useFrontEnd(FrontEnd* frontEnd);

}  // namespace platform
