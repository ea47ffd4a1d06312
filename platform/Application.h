#pragma once
// The application object: start-up of the window system, the event loop, its
// end, the program's path, the screen and its cursors. All but the start go
// to the front end in use (platform/FrontEnd.h).
#include <functional>
#include <string>

#include "platform/Zoom.h"

namespace platform {

// A program starts its front end with that front end's own entry
// (startDesktop, startOffscreenFrontEnd, startHeadlessFrontEnd, the
// browser's main); these calls then go to the one in use.
int runEventLoop();           // until terminateApplication() takes effect
void terminateApplication();  // asks the application to end
bool terminationRequested();
void showException(const char* text);
// Runs `task` on the game's thread between two events (dropped by a front
// end without an event loop of its own). The one call that may come from
// another thread: a worker hands its result back with it.
void postToGameThread(std::function<void()> task);
bool headless();  // no window system: the headless front end or none

std::string executablePath();  // full path of the running program
// The desktop entry's name without ".desktop": on Wayland the window is
// matched to its menu entry, and so to its icon, by this name.
void setDesktopEntryName(const char* name);

// The screen as the game's windows see it: the screen's window pixels over
// the first window's zoom.
int screenWidth();
int screenHeight();
void setScreenSize(int width, int height);  // headless: the screen to report (window pixels)

// The zoom the windows are shown at (platform/Zoom.h): the choice, and
// whether the player's kept choice applies on this front end.
void setZoom(const TZoom& zoom);
TZoom zoomChoice();
bool keepsPlayersZoom();

// Cursors: an SVG resource registered under an id (hot spot given).
bool registerCursor(int id, const char* svgResource, int hotX, int hotY);

}  // namespace platform
