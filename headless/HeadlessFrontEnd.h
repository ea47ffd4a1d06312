#pragma once
// headless/ owns the front end that quorvel-cli, the tests and the
// benchmarks run on: no window system (a window takes the size asked for at
// once and a shown one is active), the manual clock, pictures written as PNG
// files, and the recorders of sounds and message boxes. It draws text and
// pictures with the desktop's Qt drawing (on Qt's offscreen platform), so its
// pictures are the desktop's pixel for pixel. It may include platform/ and
// desktop/; only programs and tests include it.
#include "desktop/DesktopFrontEnd.h"

namespace platform {

// The desktop's front end less its windows: text, pictures, timers and the
// loop are the desktop's; windows, cursors and boxes are not shown.
class HeadlessFrontEnd : public DesktopFrontEnd {
public:
    // One design pixel a window pixel until the program asks for another
    // zoom; a zoom kept in the settings never applies, so the pictures of a
    // run depend on its command line alone.
    HeadlessFrontEnd() { zoom_ = kZoomOne; }
    bool keepsPlayersZoom() const override { return false; }
    // A person's press, and a move of the mouse, at a point of the form's
    // client area in window pixels, as the window system delivers them: the
    // control there or the form gets it at the design pixel shown there.
    void pressAt(TForm& form, double x, double y);
    void moveAt(TForm& form, double x, double y);

    void controlCreated(TControl&) override {}
    void controlDestroyed(TControl&) override {}
    void showWindow(TForm& form) override { FrontEnd::showWindow(form); }
    void hideWindow(TForm& form) override { FrontEnd::hideWindow(form); }
    void raiseWindow(TForm& form) override { FrontEnd::raiseWindow(form); }
    void windowChanged(TForm&, WindowChange) override {}
    void placeWindow(TForm& form, const TWindowPlace& place) override { FrontEnd::placeWindow(form, place); }
    void resizeWindow(TForm& form, int clientWidth, int clientHeight) override {
        FrontEnd::resizeWindow(form, clientWidth, clientHeight);
    }
    void pushControl(TControl&) override {}
    void present(TForm&, const TRect&) override {}
    void showAllNow() override {}
    bool saveImage(TForm& form, const char* pngPath) override;
    void setCursor(TForm&, int) override {}
    bool registerCursor(int id, const char* pictureName, int hotX, int hotY) override;

    bool playCue(const char* waveName) override;
    void warningBox(const char* caption, const char* text) override;
    void errorBox(const char* text) override { FrontEnd::errorBox(text); }

    int screenWidth() override { return FrontEnd::screenWidth(); }
    int screenHeight() override { return FrontEnd::screenHeight(); }
    int availableWidth() override { return FrontEnd::availableWidth(); }
    int availableHeight() override { return FrontEnd::availableHeight(); }
    void setDesktopEntryName(const char*) override {}
    bool hasScreen() const override { return false; }

protected:
    void zoomChanged() override { FrontEnd::zoomChanged(); }
};

// Starts Qt on the offscreen platform, the manual clock and the message
// recorder, and makes the headless front end the one in use.
void startHeadlessFrontEnd(int& argc, char** argv);

}  // namespace platform
