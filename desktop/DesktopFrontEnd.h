#pragma once
// desktop/ owns the Qt Widgets front end: a window for each form, a widget
// for each control, Qt's text and SVG pictures drawn into the canvas's pixels
// and the controls' faces rendered from platform/ControlFace.h (QtDrawing.h),
// SDL2 audio (SdlSound.h), the event loop and its timers, cursors, message
// boxes; and the offscreen front end (OffscreenFrontEnd.h), the headless one
// drawing with that same Qt drawing. It may include Qt, SDL, platform/ and,
// for the offscreen front end alone, headless/; nothing but the programs'
// entry points and the tests includes it. Its entries: startDesktop here,
// startOffscreenFrontEnd.
#include "desktop/QtDrawing.h"
#include "platform/FrontEnd.h"

namespace platform {

class DesktopFrontEnd : public FrontEnd {
public:
    DesktopFrontEnd();
    ~DesktopFrontEnd() override;

    bool keepsPlayersZoom() const override { return true; }

    void controlCreated(TControl& control) override;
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
    bool saveImage(TForm& form, const char* pngPath) override;
    void setCursor(TForm& form, int cursorId) override;
    bool registerCursor(int id, const char* pictureName, int hotX, int hotY) override;

    bool measureText(const TFont& font, const char* text, TTextSize& size) override;
    bool drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) override;
    void pixelsGone(const TPixels& pixels) override;

    bool playCue(const char* waveName) override;
    void warningBox(const char* caption, const char* text) override;
    void errorBox(const char* text) override;

    void timerChanged(TTimer& timer) override;
    void timerDestroyed(TTimer& timer) override;
    int runEventLoop() override;
    void quitEventLoop() override;
    void postToGameThread(std::function<void()> task) override;

    int screenWidth() override;
    int screenHeight() override;
    int availableWidth() override;
    int availableHeight() override;
    std::string executablePath() override;
    void setDesktopEntryName(const char* name) override;
    bool hasScreen() const override { return true; }

    void showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state) override;

protected:
    void zoomChanged() override;

private:
    void playersBarResized(TForm& form);
    QtTextWriter text_;
};

// Starts Qt Widgets on the display and makes the desktop the front end in
// use. When no display can be reached: one line naming DISPLAY and
// WAYLAND_DISPLAY, and the program ends with status 1.
void startDesktop(int& argc, char** argv);

// Starts Qt's application object without holding back its output (the
// headless start, on the offscreen platform), with what both starts share:
// font substitutions, the key preview, the sync before the loop waits.
void startQtApplication(int& argc, char** argv);

}  // namespace platform

class QWidget;

namespace platform {
// Runs `task` on the thread of Qt's application object, the game's, from any
// thread: how both Qt front ends bring a worker's result back.
void postToQtThread(std::function<void()> task);

// The widget that shows a form or a control on the desktop (null elsewhere).
QWidget* widgetOf(const TControl& control);
}  // namespace platform
