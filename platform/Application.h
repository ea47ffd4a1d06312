#pragma once
// The application object: start-up of the window system, the event loop, its
// end, the program's path, the screen and its cursors.
#include <string>

namespace platform {

// Starts the window system (Qt). `headless` selects the offscreen platform
// and the manual clock. Registers the font substitutions. Otherwise, when
// the window system can reach no display, prints one line naming DISPLAY and
// WAYLAND_DISPLAY and ends the program with status 1.
void initializeApplication(int& argc, char** argv, bool headless);
int runEventLoop();           // until terminateApplication() takes effect
void terminateApplication();  // asks the application to end
bool terminationRequested();
void showException(const char* text);
bool headless();  // started on the offscreen platform

std::string executablePath();  // full path of the running program
// The desktop entry's name without ".desktop": on Wayland the window is
// matched to its menu entry, and so to its icon, by this name.
void setDesktopEntryName(const char* name);

int screenWidth();
int screenHeight();
void setScreenSize(int width, int height);  // headless: the screen to report

// Cursors: an SVG resource registered under an id (hot spot given).
bool registerCursor(int id, const char* svgResource, int hotX, int hotY);

// "Arial" and "MS Sans Serif" -> Liberation Sans, "Comic Sans MS" -> Comic Neue.
void registerFontSubstitutions();

}  // namespace platform
