// The application calls, on the front end in use.
#include "platform/Application.h"

#include "platform/FrontEnd.h"

namespace platform {

namespace {
bool terminating = false;
}

int runEventLoop() {
    if (terminating) return 0;
    return frontEnd().runEventLoop();
}

void terminateApplication() {
    terminating = true;
    frontEnd().quitEventLoop();
}

bool terminationRequested() { return terminating; }

void showException(const char* text) { frontEnd().errorBox(text ? text : ""); }

bool headless() { return !frontEnd().hasScreen(); }

std::string executablePath() { return frontEnd().executablePath(); }

void setDesktopEntryName(const char* name) { frontEnd().setDesktopEntryName(name ? name : ""); }

int screenWidth() { return frontEnd().screenWidth(); }
int screenHeight() { return frontEnd().screenHeight(); }
void setScreenSize(int width, int height) { frontEnd().setScreenSize(width, height); }

bool registerCursor(int id, const char* svgResource, int hotX, int hotY) {
    if (svgResource == nullptr) return false;
    return frontEnd().registerCursor(id, svgResource, hotX, hotY);
}

}  // namespace platform
