// The browser front end. The page is the screen: a maximised window fills
// it, a window in its normal state sits on it in a frame, and every shown
// window is composed onto the page's one canvas. The page queues input
// while the program is busy (a handler runs, a cue plays) and the loop
// takes it in order; the timers tick on the browser's clock, only between
// events. Waiting for input, for a cue or for a box suspends the program
// (Asyncify) while the page goes on drawing.
#include "web/WebFrontEnd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/PlayersBar.h"
#include "platform/Sound.h"
#include "platform/Timer.h"
#include "web/quorvel_web.h"

namespace platform {

const char* const kWebSettingsPath = "/quorvel/quorvel.DAT";

namespace {

// The page's buttons are 0 left, 1 middle, 2 right; the game's 1, 3, 2.
int buttonOf(int pageButton) { return pageButton == 2 ? 2 : pageButton == 1 ? 3 : 1; }

bool inside(const TRect& r, int x, int y) {
    return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height;
}

// The settings file in the program's own file system, beside the program.
std::string readFile(const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

std::string storedAtStart;

// The player's files beside the settings, as the browser keeps them.
struct KeptRecord {
    const char* extension;
    const char* path;
    std::string storedAtStart;
    bool stored;
};
KeptRecord keptRecords[] = {{".stats", "/quorvel/quorvel.stats", {}, false},
                            {".game", "/quorvel/quorvel.game", {}, false}};

bool readStored(int length, const std::function<void(char*, int)>& read, std::string& text) {
    if (length < 0) return false;
    text.assign(std::size_t(length) + 1, '\0');
    read(text.data(), length + 1);
    text.resize(std::size_t(length));
    return true;
}

void writeFile(const char* path, const std::string& text) {
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

}  // namespace

void loadStoredSettings() {
    // The program's file system starts with a mask that takes every
    // permission from a new file, the settings file's too; a Unix login's
    // usual mask leaves the owner able to read back what was written.
    ::umask(022);
    ::mkdir("/quorvel", 0755);
    for (KeptRecord& r : keptRecords) {
        r.stored = readStored(qweb_record_read(r.extension, nullptr, 0),
                              [&](char* out, int size) { qweb_record_read(r.extension, out, size); }, r.storedAtStart);
        if (r.stored) writeFile(r.path, r.storedAtStart);
    }
    std::string text;
    if (!readStored(qweb_settings_read(nullptr, 0), [](char* out, int size) { qweb_settings_read(out, size); }, text))
        return;
    writeFile(kWebSettingsPath, text);
    storedAtStart = text;
}

void storeWrittenSettings() {
    // The statistics and the kept game go first: a page that ends while they
    // are kept keeps the settings that match them.
    for (KeptRecord& r : keptRecords) {
        struct stat st {};
        if (::stat(r.path, &st) != 0) {
            if (r.stored && qweb_record_write(r.extension, nullptr)) r.stored = false;
            continue;
        }
        const std::string text = readFile(r.path);
        if ((!r.stored || text != r.storedAtStart) && qweb_record_write(r.extension, text.c_str())) {
            r.storedAtStart = text;
            r.stored = true;
        }
    }
    struct stat st {};
    if (::stat(kWebSettingsPath, &st) != 0) return;
    const std::string text = readFile(kWebSettingsPath);
    if (text != storedAtStart && qweb_settings_write(text.c_str())) storedAtStart = text;
}

WebFrontEnd::WebFrontEnd() {
    zoom_ = kZoomFit;
    measurePage();
}

// The zoom follows the first window: fitted to the page, its maximised
// design or its whole window design in any other state.
void WebFrontEnd::measurePage() {
    pageWidth_ = std::clamp(qweb_viewport_width(), 1, TForm::kMaxClientSize);
    pageHeight_ = std::clamp(qweb_viewport_height(), 1, TForm::kMaxClientSize);
    pageRatio_ = qweb_device_pixel_ratio() > 0 ? qweb_device_pixel_ratio() : 1.0;
    const TForm* first = formAt(0);
    pageZoom_ = first ? zoomFor(*first, pageWidth_, pageHeight_) : zoom_.fit ? 1.0 : zoom_.factor;
    screen_.resize(pageWidth_, pageHeight_, pageRatio_, pageZoom_);
    qweb_set_canvas_size(pageWidth_, pageHeight_);
    // The canvas's edge beyond the last whole design pixel, in the page's
    // colour: no window ever covers it.
    qweb_blit(screen_.pixels.data(), screen_.width * 4, 0, 0, screen_.width, screen_.height);
}

void startWebFrontEnd() {
    // Never destroyed: forms and canvases may outlive the program's statics.
    static auto* const web = new WebFrontEnd;
    useFrontEnd(web);
}

WebFrontEnd::~WebFrontEnd() {
    if (&frontEnd() == this) useFrontEnd(nullptr);
}

// ---- Windows ---------------------------------------------------------------------

WebFrontEnd::Window* WebFrontEnd::windowOf(const TForm& form) {
    for (Window& w : windows_) {
        if (w.form == &form) return &w;
    }
    return nullptr;
}

TRect WebFrontEnd::clientOnScreen(const TForm& form) const {
    if (form.windowState() == WindowState::Maximized || form.borderless())
        return form.windowState() == WindowState::Maximized
                   ? TRect{0, 0, form.clientWidth(), form.clientHeight()}
                   : TRect{form.left(), form.top(), form.clientWidth(), form.clientHeight()};
    return TRect{form.left() + kFrameBorder, form.top() + kCaptionHeight, form.clientWidth(), form.clientHeight()};
}

void WebFrontEnd::markScreen(const TRect& area) {
    if (area.width > 0 && area.height > 0) dirty_.add(area);
}

void WebFrontEnd::markWindow(const TForm& form) {
    TRect r = clientOnScreen(form);
    if (form.windowState() != WindowState::Maximized && !form.borderless()) {
        r.left -= kFrameBorder;
        r.top -= kCaptionHeight;
        r.width += 2 * kFrameBorder;
        r.height += kCaptionHeight + kFrameBorder;
    }
    markScreen(r);
}

void WebFrontEnd::fitWindow(TForm& form) {
    markWindow(form);
    form.setPixelRatio(pageRatio_);
    form.setZoom(pageZoom_);
    if (form.windowState() == WindowState::Maximized) {
        form.windowResized(screen_.cssWidth + form.frameWidth(), screen_.cssHeight + form.frameHeight(),
                           screen_.cssWidth, screen_.cssHeight, WindowState::Maximized);
    } else {
        form.windowResized(form.width(), form.height(), form.clientWidth(), form.clientHeight(),
                           form.windowState());
    }
    markWindow(form);
    // The maximise box, which the page offers as its window button.
    if (&form == formAt(0)) {
        const bool box = (form.borderIcons() & biMaximize) != 0 && !form.borderless();
        qweb_set_window_box(!box ? 0 : form.windowState() == WindowState::Maximized ? 1 : 2);
    }
}

void WebFrontEnd::controlDestroyed(TControl& control) {
    places_.erase(std::remove_if(places_.begin(), places_.end(), [&](const Place& p) { return p.control == &control; }),
                  places_.end());
    if (pressed_ == &control) pressed_ = nullptr;
    if (hovered_ == &control) hovered_ = nullptr;
    if (control.kind() != ControlKind::Form) return;
    auto& form = static_cast<TForm&>(control);
    if (barForm_ == &form) showPlayersBar(form, nullptr, PlayersBarState{});
    for (int i = 0; i < form.controlCount(); ++i) {
        if (pressed_ == form.controlAt(i)) pressed_ = nullptr;
        if (hovered_ == form.controlAt(i)) hovered_ = nullptr;
    }
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.form == &form; }),
                   windows_.end());
}

void WebFrontEnd::showWindow(TForm& form) {
    if (windowOf(form) == nullptr) windows_.push_back(Window{&form, true});
    if (&form == formAt(0)) measurePage();
    fitWindow(form);
    form.windowActivated();
}

void WebFrontEnd::hideWindow(TForm& form) {
    markWindow(form);
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.form == &form; }),
                   windows_.end());
    FrontEnd::hideWindow(form);
}

void WebFrontEnd::raiseWindow(TForm& form) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.form == &form; });
    if (it != windows_.end()) {
        std::rotate(it, it + 1, windows_.end());
        markWindow(form);
    }
    form.windowActivated();
}

void WebFrontEnd::windowChanged(TForm& form, WindowChange what) {
    if (windowOf(form) == nullptr) return;
    if (what == WindowChange::State || what == WindowChange::Flags) fitWindow(form);
}

void WebFrontEnd::placeWindow(TForm& form, const TWindowPlace& place) {
    if (windowOf(form) == nullptr || form.windowState() == WindowState::Maximized)
        return FrontEnd::placeWindow(form, place);
    markWindow(form);
    FrontEnd::placeWindow(form, place);
    markWindow(form);
}

void WebFrontEnd::resizeWindow(TForm& form, int clientWidth, int clientHeight) {
    if (windowOf(form) == nullptr || form.windowState() != WindowState::Maximized) {
        markWindow(form);
        FrontEnd::resizeWindow(form, clientWidth, clientHeight);
        markWindow(form);
    }
}

void WebFrontEnd::pushControl(TControl& c) {
    if (c.kind() == ControlKind::Form) {
        if (&c == formAt(0)) qweb_set_caption(c.caption());
        markWindow(static_cast<TForm&>(c));
        return;
    }
    if (auto* label = dynamic_cast<TLabel*>(&c); label && label->paintedOnCanvas()) return;
    markControl(c);
}

// Where the control was last shown and where it is now.
void WebFrontEnd::markControl(const TControl& c) {
    TForm* form = c.form();
    if (form == nullptr || windowOf(*form) == nullptr) return;
    const TRect client = clientOnScreen(*form);
    const TRect r = c.rectInForm();
    const TRect now{client.left + r.left, client.top + r.top, r.width, r.height};
    auto it = std::find_if(places_.begin(), places_.end(), [&](const Place& p) { return p.control == &c; });
    if (it == places_.end()) {
        places_.push_back(Place{&c, now});
    } else {
        markScreen(it->rect);
        it->rect = now;
    }
    markScreen(now);
}

void WebFrontEnd::present(TForm& form, const TRect& area) {
    Window* w = windowOf(form);
    if (w == nullptr) return;
    const TRect client = clientOnScreen(form);
    markScreen(TRect{client.left + area.left, client.top + area.top, area.width, area.height});
    w->paintDue = true;
}

void WebFrontEnd::flush() {
    syncAllForms();
    for (int pass = 0; pass < 4; ++pass) {
        bool painted = false;
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            Window& w = windows_[i];
            if (!w.paintDue) continue;
            w.paintDue = false;
            TForm& form = *w.form;
            if (!form.invalidated() && !form.damaged()) continue;
            form.paintWindowNow();
            // What the paint drew, box by box (the damaged places, not the
            // box around them, and any place a later pass reached).
            const TRect client = clientOnScreen(form);
            const TBoxList& area = form.paintedArea();
            for (int k = 0; k < area.count; ++k) {
                const TRect& d = area.boxes[k];
                markScreen(TRect{client.left + d.left, client.top + d.top, d.width, d.height});
            }
            painted = true;
        }
        syncAllForms();
        if (!painted) break;
    }
    showAllNow();
}

void WebFrontEnd::showAllNow() {
    if (dirty_.empty()) return;
    // The page learns of the first frame that shows a painted window, which
    // the game's first resize may show itself, before its start-up cues.
    const bool firstPainted = !shownPainted_ && std::any_of(windows_.begin(), windows_.end(), [](const Window& w) {
        return w.form->windowShown() && !w.form->invalidated();
    });
    std::vector<ShownWindow> shown;
    shown.reserve(windows_.size());
    for (const Window& w : windows_) {
        const bool framed = w.form->windowState() != WindowState::Maximized && !w.form->borderless();
        shown.push_back(ShownWindow{w.form, clientOnScreen(*w.form), framed});
    }
    const MouseState mouse{pressed_, hovered_};
    for (int i = 0; i < dirty_.count; ++i) composeAndShow(screen_, shown, dirty_.boxes[i], mouse);
    dirty_.clear();
    if (firstPainted) {
        shownPainted_ = true;
        qweb_ready();
    }
}

void WebFrontEnd::setCursor(TForm& form, int cursorId) {
    if (&form == keyTarget()) qweb_set_cursor(cursorId != 0 && cursorId == gameCursor_ ? "game" : "default");
}

bool WebFrontEnd::registerCursor(int id, const char* pictureName, int hotX, int hotY) {
    (void)pictureName, (void)hotX, (void)hotY;  // the page has the arrow's picture and hot spot
    gameCursor_ = id;
    return true;
}

// ---- Text ------------------------------------------------------------------------

bool WebFrontEnd::measureText(const TFont& font, const char* text, TTextSize& size) {
    return measureWebText(font, text, size);
}

bool WebFrontEnd::drawText(const TPixels& pixels, const TBoxList* clip, const TTextJob& job, TRect& written) {
    return drawWebText(pixels, clip, job, written);
}

// ---- Sound and boxes -----------------------------------------------------------------

bool WebFrontEnd::playCue(const char* waveName) {
    if (!qweb_sound_playable(waveName)) return false;
    soundAboutToBlock();
    return qweb_play_sound(waveName) != 0;
}

void WebFrontEnd::warningBox(const char* caption, const char* text) {
    flush();
    qweb_message_box(caption, text, QWEB_ICON_WARNING, "OK");
}

void WebFrontEnd::errorBox(const char* text) { qweb_message_box("quorvel", text, QWEB_ICON_ERROR, "OK"); }

// ---- Timers and the loop ---------------------------------------------------------------

// A new interval or a new start counts from now, as a system timer does.
void WebFrontEnd::timerChanged(TTimer& timer) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.timer == &timer; });
    if (!timer.enabled() || timer.interval() <= 0) {
        if (it != timers_.end()) timers_.erase(it);
        return;
    }
    const double due = qweb_now_ms() + timer.interval();
    if (it != timers_.end()) it->due = due;
    else timers_.push_back(Timer{&timer, due});
}

void WebFrontEnd::timerDestroyed(TTimer& timer) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.timer == &timer; }),
                  timers_.end());
}

double WebFrontEnd::nextDue() const {
    double due = -1;
    for (const Timer& t : timers_) {
        if (due < 0 || t.due < due) due = t.due;
    }
    return due;
}

// The timer longest due ticks once; one that fell behind does not catch up
// with a burst of ticks.
bool WebFrontEnd::tickDueTimer() {
    const double now = qweb_now_ms();
    Timer* due = nullptr;
    for (Timer& t : timers_) {
        if (t.due <= now && (due == nullptr || t.due < due->due)) due = &t;
    }
    if (due == nullptr) return false;
    TTimer* timer = due->timer;
    due->due = std::max(due->due + timer->interval(), now + 1);
    timer->tick();  // it may stop or start timers: `due` is not used after this
    return true;
}

int WebFrontEnd::runEventLoop() {
    quit_ = false;
    while (!quit_) {
        flush();
        if (tickDueTimer()) continue;
        QwebEvent e{};
        if (qweb_next_event(&e)) {
            handleEvent(e);
            continue;
        }
        const double due = nextDue();
        qweb_wait_event(due < 0 ? -1 : std::max(0, int(std::ceil(due - qweb_now_ms()))));
    }
    flush();
    return 0;
}

void WebFrontEnd::quitEventLoop() { quit_ = true; }

// ---- Input -------------------------------------------------------------------------------

TForm* WebFrontEnd::formAtPoint(int x, int y, TRect& client) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        client = clientOnScreen(*it->form);
        if (inside(client, x, y)) return it->form;
    }
    return nullptr;
}

TForm* WebFrontEnd::keyTarget() const {
    TForm* active = activeForm();
    for (const Window& w : windows_) {
        if (w.form == active) return active;
    }
    return windows_.empty() ? nullptr : windows_.back().form;
}

void WebFrontEnd::setHover(TControl* control) {
    if (hovered_ == control) return;
    if (hovered_) markControl(*hovered_);
    hovered_ = control;
    if (hovered_) markControl(*hovered_);
}

// A press on a control is a click when the button comes up over it again;
// a press elsewhere in the client area is the form's.
void WebFrontEnd::mouseDown(int button, int x, int y) {
    TRect client;
    TForm* form = formAtPoint(x, y, client);
    if (form == nullptr) return;
    if (form != activeForm()) raiseWindow(*form);
    const int cx = x - client.left, cy = y - client.top;
    if (TControl* c = form->controlAtPoint(cx, cy)) {
        if (button == 0) {
            pressed_ = c;
            setHover(c);
            markControl(*c);
        }
        return;
    }
    form->FormMouseDown(buttonOf(button), cx, cy);
}

void WebFrontEnd::mouseUp(int x, int y) {
    TControl* c = pressed_;
    if (c == nullptr) return;
    pressed_ = nullptr;
    TForm* form = c->form();
    if (form == nullptr || windowOf(*form) == nullptr) return;
    markControl(*c);
    const TRect client = clientOnScreen(*form);
    const TRect place = c->rectInForm();
    if (inside(place, x - client.left, y - client.top)) c->click();
}

void WebFrontEnd::mouseMove(int x, int y, int pageX, int pageY) {
    TRect client;
    TForm* form = formAtPoint(x, y, client);
    if (form == nullptr) {
        setHover(nullptr);
        qweb_show_hint("", pageX, pageY);
        return;
    }
    const int cx = x - client.left, cy = y - client.top;
    TControl* c = form->controlAtPoint(cx, cy);
    setHover(c);
    // A control without a hint of its own shows its parent's.
    const char* hint = "";
    for (TControl* h = c; h != nullptr && h != form; h = h->parent()) {
        if (h->showHint() && h->hint()[0] != '\0') {
            hint = h->hint();
            break;
        }
    }
    qweb_show_hint(hint, pageX, pageY);
    qweb_set_cursor(form->cursorId() != 0 && form->cursorId() == gameCursor_ ? "game" : "default");
    form->FormMouseMove(cx, cy);
}

void WebFrontEnd::handleEvent(const QwebEvent& e) {
    // Points of the page, in the design pixels they show.
    const int x = designPixel(e.x, pageZoom_), y = designPixel(e.y, pageZoom_);
    switch (e.type) {
        case QWEB_KEY_DOWN:
            if (TForm* form = keyTarget()) form->pressKey(e.key);
            break;
        case QWEB_MOUSE_DOWN: mouseDown(e.button, x, y); break;
        case QWEB_MOUSE_UP: mouseUp(x, y); break;
        case QWEB_MOUSE_MOVE: mouseMove(x, y, e.x, e.y); break;
        case QWEB_RESIZE: pageResized(); break;
        case QWEB_CLOSE:
            if (formAt(0)) formAt(0)->requestClose();
            break;
        case QWEB_WINDOW_BOX:
            // The page's maximise box: the window system changes the state.
            if (TForm* form = formAt(0); form && windowOf(*form)) {
                markWindow(*form);
                if (form->windowState() == WindowState::Maximized) {
                    form->windowResized(form->width(), form->height(), form->width() - form->frameWidth(),
                                        form->height() - form->frameHeight(), WindowState::Normal);
                } else {
                    form->windowResized(screen_.cssWidth + form->frameWidth(),
                                        screen_.cssHeight + form->frameHeight(), screen_.cssWidth,
                                        screen_.cssHeight, WindowState::Maximized);
                }
                // The fitted zoom of the other state.
                pageResized();
            }
            break;
        case QWEB_PLAYERS_BAR: playersBarAsked(e.key); break;
        default: break;
    }
}

void WebFrontEnd::pageResized() {
    measurePage();
    for (std::size_t i = 0; i < windows_.size(); ++i) fitWindow(*windows_[i].form);
    markScreen(TRect{0, 0, screen_.cssWidth, screen_.cssHeight});
}

int WebFrontEnd::screenWidth() { return pageWidth_; }
int WebFrontEnd::screenHeight() { return pageHeight_; }

}  // namespace platform
