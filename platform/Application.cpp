// The application calls, on the front end in use.
#include "platform/Application.h"

#include <utility>

#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

namespace {
// Forwards each call to the front end in use, adding a termination flag, defaults for null text
// and screen sizes scaled by the first window's zoom. Nothing clears the flag once set.
bool terminating = false;
}

int runEventLoop() {
    // Catches an end requested before the loop starts, when there is no running loop to quit.
    if (terminating) return 0;
    return frontEnd().runEventLoop();
}

void terminateApplication() {
    terminating = true;
    frontEnd().quitEventLoop();
}

bool terminationRequested() { return terminating; }

void showException(const char* text) { frontEnd().errorBox(text ? text : ""); }

// The front end in use is chosen before any thread starts and outlives
// every form, so reading it from a worker is safe.
void postToGameThread(std::function<void()> task) { frontEnd().postToGameThread(std::move(task)); }

bool headless() { return !frontEnd().hasScreen(); }

std::string executablePath() { return frontEnd().executablePath(); }

void setDesktopEntryName(const char* name) { frontEnd().setDesktopEntryName(name ? name : ""); }

namespace {
// With no form yet, 1.0 leaves the size unscaled.
double firstWindowZoom() { return formAt(0) ? formAt(0)->zoom() : 1.0; }
}  // namespace

// At zoom 1.5, 1920 window pixels give 1280.
int screenWidth() { return designPixel(frontEnd().screenWidth(), firstWindowZoom()); }
int screenHeight() { return designPixel(frontEnd().screenHeight(), firstWindowZoom()); }
// Passed on unscaled, so screenWidth() may return another number than was set.
void setScreenSize(int width, int height) { frontEnd().setScreenSize(width, height); }

void setZoom(const TZoom& zoom) { frontEnd().setZoomChoice(zoom); }
TZoom zoomChoice() { return frontEnd().zoomChoice(); }
bool keepsPlayersZoom() { return frontEnd().keepsPlayersZoom(); }

bool registerCursor(int id, const char* svgResource, int hotX, int hotY) {
    if (svgResource == nullptr) return false;
    return frontEnd().registerCursor(id, svgResource, hotX, hotY);
}

}  // namespace platform
