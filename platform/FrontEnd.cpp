// The front end without a window system, and the choice of the one in use.
// Without a window system the model's requests are granted at once: a
// window takes the size asked for, a shown window is active, a maximised
// one fills the screen less its frame.
#include "platform/FrontEnd.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/Form.h"

namespace platform {

namespace {

FrontEnd windowless;
FrontEnd* current = &windowless;

}  // namespace

FrontEnd& frontEnd() { return *current; }

void useFrontEnd(FrontEnd* frontEnd) { current = frontEnd ? frontEnd : &windowless; }

void FrontEnd::showWindow(TForm& form) {
    sizeAtZoom(form);
    form.windowActivated();
}

void FrontEnd::sizeAtZoom(TForm& form) {
    if (form.windowState() == WindowState::Maximized) {
        const int width = screenWidth() - form.frameWidth(), height = screenHeight() - form.frameHeight();
        const double zoom = zoomFor(form, width, height);
        form.setZoom(zoom);
        form.headlessResize(designPixel(width, zoom) + form.frameWidth(), designPixel(height, zoom),
                            WindowState::Maximized);
    } else {
        form.setZoom(zoomFor(form, 0, 0));
        form.headlessResize(form.width(), form.clientHeight(), form.windowState());
    }
}

void FrontEnd::setZoomChoice(const TZoom& zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    zoomChanged();
}

// The first window first: the others take its zoom.
void FrontEnd::zoomChanged() {
    for (int i = 0; i < formCount(); ++i) {
        if (formAt(i)->windowShown()) sizeAtZoom(*formAt(i));
    }
}

double FrontEnd::zoomFor(const TForm& form, double clientWidth, double clientHeight) {
    if (!zoom_.fit) return zoom_.factor;
    const TForm* first = formAt(0);
    if (first != nullptr && first != &form) return first->zoom();
    switch (form.windowState()) {
        case WindowState::Maximized:
            return fittedZoom(clientWidth, clientHeight, form.fitWidth(), form.fitHeight());
        case WindowState::Normal: return fittedZoom(availableWidth(), availableHeight(), form.width(), form.height());
        case WindowState::Minimized: break;
    }
    return form.zoom();  // a minimised window shows nothing to fit
}

// The next shown window becomes the active one.
void FrontEnd::hideWindow(TForm& form) {
    (void)form;
    if (activeForm() != nullptr) return;
    for (int i = 0; i < formCount(); ++i) {
        if (formAt(i)->windowShown()) {
            formAt(i)->windowActivated();
            return;
        }
    }
}

void FrontEnd::raiseWindow(TForm& form) { form.windowActivated(); }

void FrontEnd::placeWindow(TForm& form, const TWindowPlace& place) {
    form.windowResized(place.outerWidth, place.outerHeight, place.clientWidth, place.clientHeight,
                       form.windowState());
}

void FrontEnd::resizeWindow(TForm& form, int clientWidth, int clientHeight) {
    form.windowResized(clientWidth + form.frameWidth(), clientHeight + form.frameHeight(), clientWidth,
                       clientHeight, form.windowState());
}

bool FrontEnd::registerCursor(int id, const char* pictureName, int hotX, int hotY) {
    (void)id, (void)pictureName, (void)hotX, (void)hotY;
    return false;
}

bool FrontEnd::measureText(const TFont& font, const char* text, TTextSize& size) {
    (void)font, (void)text, (void)size;
    return false;
}

bool FrontEnd::drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) {
    (void)pixels, (void)clip, (void)job, (void)written;
    return false;
}

void FrontEnd::errorBox(const char* text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

std::string FrontEnd::executablePath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, std::size_t(n));
}

}  // namespace platform
