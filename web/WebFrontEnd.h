#pragma once
// web/ owns the browser front end: the game's windows composed onto the
// page's one canvas (WebDrawing.h), input from the page's queue, both timers
// on the browser's clock, cues through Web Audio that the game waits for,
// in-page message boxes, and the settings text in the browser's storage. It
// may include platform/ and web/quorvel_web.h; only the page's program
// (WebMain.cpp) includes it.
#include <vector>

#include "platform/FrontEnd.h"
#include "platform/PlayersBar.h"
#include "web/WebDrawing.h"
#include "web/quorvel_web.h"

namespace platform {

class WebFrontEnd : public FrontEnd {
public:
    WebFrontEnd();
    ~WebFrontEnd() override;

    void controlDestroyed(TControl& control) override;
    void showWindow(TForm& form) override;
    void hideWindow(TForm& form) override;
    void raiseWindow(TForm& form) override;
    void windowChanged(TForm& form, WindowChange what) override;
    void placeWindow(TForm& form, const TWindowPlace& place) override;
    void resizeWindow(TForm& form, int clientWidth, int clientHeight) override;
    void pushControl(TControl& control) override;
    void present(TForm& form, const TRect& area) override;
    void showAllNow() override;
    void setCursor(TForm& form, int cursorId) override;
    bool registerCursor(int id, const char* pictureName, int hotX, int hotY) override;

    bool measureText(const TFont& font, const char* text, TTextSize& size) override;
    bool drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) override;

    bool playCue(const char* waveName) override;
    void warningBox(const char* caption, const char* text) override;
    void errorBox(const char* text) override;

    void timerChanged(TTimer& timer) override;
    void timerDestroyed(TTimer& timer) override;
    int runEventLoop() override;
    void quitEventLoop() override;

    bool hasScreen() const override { return true; }
    bool keepsPlayersZoom() const override { return true; }
    // The page in CSS pixels (the windows' screen is that over the zoom).
    int screenWidth() override;
    int screenHeight() override;
    std::string executablePath() override { return "/quorvel/quorvel"; }

    void showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state) override;

    // The page's size or pixel ratio changed: the screen follows, and a
    // maximised window is fitted to the page again. The page calls it
    // (through its resize event) whenever the viewport changes, a turn of
    // the phone included.
    void pageResized();

protected:
    // The page at the new zoom: the same as a new page size.
    void zoomChanged() override { pageResized(); }

private:
    struct Window {
        TForm* form = nullptr;
        bool paintDue = false;
    };
    struct Place {
        const TControl* control = nullptr;
        TRect rect{};  // screen CSS pixels
    };
    struct Timer {
        TTimer* timer = nullptr;
        double due = 0;  // browser clock, ms
    };

    Window* windowOf(const TForm& form);
    TRect clientOnScreen(const TForm& form) const;
    // The form's window in its state: a maximised one fills the page.
    void fitWindow(TForm& form);
    void markScreen(const TRect& screenArea);
    void markWindow(const TForm& form);
    void markControl(const TControl& control);
    // Paints what is due, pushes the controls and shows every change.
    void flush();
    void handleEvent(const QwebEvent& e);
    TForm* formAtPoint(int x, int y, TRect& client) const;
    TForm* keyTarget() const;
    void mouseDown(int button, int x, int y);
    void mouseUp(int x, int y);
    void mouseMove(int x, int y, int pageX, int pageY);
    // Reads the page's size and ratio and lays the screen out at the zoom.
    void measurePage();
    void setHover(TControl* control);
    bool tickDueTimer();
    // A button of the page's player's bar (web/WebPlayersBar.cpp).
    void playersBarAsked(int action);
    void showBarOnPage();
    double nextDue() const;

    Screen screen_;
    int pageWidth_ = 0, pageHeight_ = 0;  // CSS pixels
    double pageRatio_ = 1.0;              // the page's devicePixelRatio
    double pageZoom_ = 1.0;               // the zoom in force for the page
    std::vector<Window> windows_;  // shown ones, bottom first
    std::vector<Timer> timers_;
    std::vector<Place> places_;  // where each control was last shown
    TBoxList dirty_;  // screen CSS pixels
    TControl* pressed_ = nullptr;
    TControl* hovered_ = nullptr;
    int gameCursor_ = 0;  // the id registered for the game's arrow
    bool quit_ = false;
    bool shownPainted_ = false;  // the page has been told of the first painted frame
    TForm* barForm_ = nullptr;  // the window whose bar the page shows
    PlayersBarHandler* barHandler_ = nullptr;
    PlayersBarState barState_;
};

// The settings file that the game reads and writes in the program's own
// file system; the page keeps its text in the browser's storage.
extern const char* const kWebSettingsPath;
// Storage to file before the game starts, and back once it has written it.
void loadStoredSettings();
void storeWrittenSettings();

}  // namespace platform
