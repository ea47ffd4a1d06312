// The page's library at work without the game: a program that uses every
// call of quorvel_web.h as the game's front end will, so that the browser
// test can check them in a real browser. It paints a picture, text and
// squares into a pixel buffer and blits it; plays the start-up cues and
// waits for them; reports a missing cue in a message box; takes keys and
// mouse presses in order (a press plays a cue, and keys typed meanwhile
// wait); runs a 150 ms timer on the browser's clock; and keeps a start
// count in the settings text, written when Q is pressed or the page is left.
//
// What it saw goes to window.quorvelDemo (demo-library.js) for the test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "web/quorvel_web.h"

extern "C" {
void demo_begin(void);
void demo_log(const char* text);
void demo_set(const char* key, double value);
int demo_frames(void);
}

namespace {

constexpr std::uint32_t kWindowColour = 0x6262ff;  // red 98, green 98, blue 255
constexpr int kTimerMs = 150;

struct Picture {
    int width = 0, height = 0;  // device pixels
    std::vector<std::uint8_t> rgba;
    void resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    }
    void fill(int x, int y, int w, int h, std::uint32_t rgb) {
        for (int r = std::max(0, y); r < std::min(height, y + h); ++r)
            for (int c = std::max(0, x); c < std::min(width, x + w); ++c) {
                std::uint8_t* p = &rgba[(std::size_t(r) * width + c) * 4];
                p[0] = rgb >> 16 & 255;
                p[1] = rgb >> 8 & 255;
                p[2] = rgb & 255;
                p[3] = 255;
            }
    }
    // Lays an RGBA picture over this one where it is not transparent.
    void over(const std::vector<std::uint8_t>& from, int fw, int fh, int x, int y) {
        for (int r = 0; r < fh; ++r)
            for (int c = 0; c < fw; ++c) {
                const std::uint8_t* s = &from[(std::size_t(r) * fw + c) * 4];
                const int tx = x + c, ty = y + r;
                if (s[3] == 0 || tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                std::uint8_t* d = &rgba[(std::size_t(ty) * width + tx) * 4];
                for (int k = 0; k < 3; ++k) d[k] = std::uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
                d[3] = 255;
            }
    }
};

struct Demo {
    double ratio = 1;
    int cssWidth = 0, cssHeight = 0;
    Picture screen;
    int starts = 0;
    int ticks = 0;
    bool running = true;

    int device(int css) const { return int(std::lround(css * ratio)); }

    void show() { qweb_blit(screen.rgba.data(), screen.width * 4, 0, 0, screen.width, screen.height); }
    void showRect(int x, int y, int w, int h) {
        qweb_blit(screen.rgba.data(), screen.width * 4, device(x), device(y), device(w), device(h));
    }

    void text(const char* s, int x, int y, const char* font, int px, bool bold, std::uint32_t rgb) {
        const QwebFont f{font, px, bold, 0, 0};
        int w = 0, h = 0, ascent = 0;
        qweb_text_metrics(&f, s, &w, &h, &ascent);
        const int dw = int(std::ceil(w * ratio)), dh = int(std::ceil(h * ratio));
        std::vector<std::uint8_t> pixels(std::size_t(dw) * dh * 4);
        qweb_text_render(&f, s, rgb, ratio, pixels.data(), dw, dh);
        screen.over(pixels, dw, dh, device(x), device(y));
    }

    void picture(const char* name, int x, int y, int size, bool greyed) {
        const int d = device(size);
        std::vector<std::uint8_t> pixels(std::size_t(d) * d * 4);
        if (qweb_picture_render(name, greyed, pixels.data(), d, d)) screen.over(pixels, d, d, device(x), device(y));
    }

    void layOut() {
        cssWidth = qweb_viewport_width();
        cssHeight = qweb_viewport_height();
        ratio = qweb_device_pixel_ratio();
        qweb_set_canvas_size(cssWidth, cssHeight);
        screen.resize(int(std::ceil(cssWidth * ratio)), int(std::ceil(cssHeight * ratio)));
        screen.fill(0, 0, screen.width, screen.height, kWindowColour);
        // A silver table and a strip of the five block colours.
        screen.fill(device(20), device(20), device(600), device(300), 0xc0c0c0);
        const std::uint32_t colours[5] = {0xff0000, 0x00ff00, 0xffff00, 0xff00ff, 0x0000ff};
        for (int i = 0; i < 5; ++i) screen.fill(device(40 + 110 * i), device(200), device(100), device(60), colours[i]);
        picture("go.svg", 40, 40, 72, false);
        picture("quit.svg", 130, 40, 36, true);
        text("Quorvel library demo", 200, 50, "Comic Sans MS", 19, true, 0xff0000);
        text("Arial bold silver", 200, 90, "Arial", 11, true, 0x000080);
        show();
        qweb_ready();
        report("resize");
    }

    void report(const char* what, const char* detail = "") {
        std::string line = what;
        if (detail[0]) line += std::string(" ") + detail;
        demo_log(line.c_str());
    }

    // The start-up check, as the game makes it: two cues, then the warning
    // box when a cue cannot be played.
    void soundCheck() {
        const int frames = demo_frames();
        const double t0 = qweb_now_ms();
        const int lifeis = qweb_play_sound("lifeis.wav");
        const double t1 = qweb_now_ms();
        const int snapto = qweb_play_sound("snapto.wav");
        const double t2 = qweb_now_ms();
        const int missing = qweb_play_sound("nosuch.wav");
        const double t3 = qweb_now_ms();
        demo_set("lifeis", lifeis);
        demo_set("snapto", snapto);
        demo_set("missing", missing);
        demo_set("lifeisMs", t1 - t0);
        demo_set("snaptoMs", t2 - t1);
        demo_set("missingMs", t3 - t2);
        demo_set("framesDuringCues", demo_frames() - frames);
        if (!missing) {
            const int chosen = qweb_message_box("Missing Wave File: 'nosuch.wav' ",
                                                "The game will work but may be too fast.\nTry sound off.",
                                                QWEB_ICON_WARNING, "OK");
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", chosen);
            report("box", buf);
        }
    }

    void readSettings() {
        const int length = qweb_settings_read(nullptr, 0);
        if (length < 0) return;
        std::string text(std::size_t(length) + 1, '\0');
        qweb_settings_read(text.data(), length + 1);
        const char* at = std::strstr(text.c_str(), "starts=");
        if (at) starts = std::atoi(at + 7);
    }
    void writeSettings() {
        char text[64];
        std::snprintf(text, sizeof text, "[Demo]\nstarts=%d\n", starts);
        report(qweb_settings_write(text) ? "saved" : "not saved");
    }

    void handle(const QwebEvent& e) {
        char buf[64];
        switch (e.type) {
        case QWEB_KEY_DOWN:
            std::snprintf(buf, sizeof buf, "%d", e.key);
            report("key", buf);
            screen.fill(device(40 + (e.key % 26) * 20), device(280), device(16), device(16), 0x000000);
            showRect(40 + (e.key % 26) * 20, 280, 16, 16);
            if (e.key == 'Q') {
                writeSettings();
                running = false;
            }
            break;
        case QWEB_MOUSE_DOWN:
            std::snprintf(buf, sizeof buf, "%d %d %d", e.x, e.y, e.button);
            report("down", buf);
            screen.fill(device(e.x - 4), device(e.y - 4), device(8), device(8), 0xffffff);
            showRect(e.x - 4, e.y - 4, 8, 8);
            // The game plays a cue inside its handler; what comes meanwhile waits.
            qweb_play_sound("select.wav");
            report("down-done");
            break;
        case QWEB_MOUSE_MOVE:
            qweb_set_cursor(e.x >= 20 && e.x < 620 && e.y >= 20 && e.y < 320 ? "game" : "default");
            qweb_show_hint(e.x >= 40 && e.x < 112 && e.y >= 40 && e.y < 112 ? "Can use spacebar" : "",
                           e.x, e.y);
            break;
        case QWEB_RESIZE:
            layOut();
            break;
        case QWEB_CLOSE:
            writeSettings();
            running = false;
            break;
        default:
            break;
        }
    }

    void tick() {
        ++ticks;
        screen.fill(device(560), device(30), device(40), device(12), ticks % 2 ? 0xffff00 : 0x808080);
        showRect(560, 30, 40, 12);
        demo_set("ticks", ticks);
    }

    void run() {
        demo_begin();
        readSettings();
        ++starts;
        demo_set("starts", starts);
        qweb_set_caption("Quorvel library demo");
        soundCheck();
        layOut();
        double due = qweb_now_ms() + kTimerMs;
        while (running) {
            const int wait = std::max(0, int(due - qweb_now_ms()));
            QwebEvent e{};
            if (qweb_wait_event(wait) && qweb_next_event(&e)) {
                handle(e);
                continue;
            }
            // Timers tick only between events, and catch up at most once.
            const double now = qweb_now_ms();
            if (now >= due) {
                tick();
                due = std::max(due + kTimerMs, now + 1);
            }
        }
        report("quit");
        qweb_quit();
    }
};

Demo demo;

}  // namespace

int main() {
    demo.run();
    return 0;
}
