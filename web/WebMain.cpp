// The page's program: the game window and the hidden how-to-play box on the
// browser front end, with the settings text the page keeps.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/FrontEnd.h"
#include "shell/About.h"
#include "shell/SettingsLocation.h"
#include "web/WebFrontEnd.h"
#include "web/quorvel_web.h"

namespace {

std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void appendJsonString(std::string& out, const char* s) {
    out += '"';
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// The labels whose words tell the state of play: the counters, the banners
// and the game's remarks on a move.
constexpr const char* kBoardLabels[] = {"welcomeLabel", "movesnumLabel", "togoLabel", "freenumLabel",
                                        "rewardLabel",  "wrongLabel",    "oopsLabel", "sweepLabel"};

// The buttons a player taps to choose a size and deal.
constexpr const char* kBoardButtons[] = {"GoButton", "OptionsButton", "game3Button", "game4Button", "game5Button"};

std::string answer;  // what the last call handed to the page

void appendRect(std::string& out, int left, int top, int width, int height) {
    char rect[64];
    std::snprintf(rect, sizeof rect, "[%d,%d,%d,%d]", left, top, width, height);
    out += rect;
}

// Where a player finds the columns and the buttons (window pixels, as the
// labels' places), and which column is selected.
void appendPlaces(std::string& out, const quorvel::TJForm& form) {
    out += "\"columns\":[";
    for (int c = 0; c < form.board.columnCount; ++c) {
        // Kept with its top below its bottom, as the hit test reads it.
        const quorvel::Rect& r = form.geo.columnRect[c];
        if (c > 0) out += ',';
        appendRect(out, std::min(r.left, r.right), std::min(r.top, r.bottom), std::abs(r.right - r.left),
                   std::abs(r.bottom - r.top));
    }
    out += "],\"selectedColumn\":" + std::to_string(form.board.selectedColumn) + ",\"buttons\":{";
    bool first = true;
    for (const char* name : kBoardButtons) {
        const platform::TControl* button = form.findControl(name);
        if (!button) continue;
        if (!first) out += ',';
        first = false;
        appendJsonString(out, name);
        const platform::TRect r = button->rectInForm();
        out += ":{\"showing\":";
        out += button->showing() ? "true" : "false";
        out += ",\"rect\":";
        appendRect(out, r.left, r.top, r.width, r.height);
        out += '}';
    }
    out += "},";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quorvel_settings_now() {
    if (quorvel::JForm) quorvel::JForm->writeSettings();
    platform::storeWrittenSettings();
    answer = fileText(platform::kWebSettingsPath);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_board_report() {
    answer = "{";
    const quorvel::TJForm* form = quorvel::JForm;
    if (form && form->windowShown()) {
        const bool maximized = form->windowState() == platform::WindowState::Maximized;
        // The window's place in its own pixels, and the zoom it is shown at.
        char place[200];
        std::snprintf(place, sizeof place,
                      "\"window\":{\"left\":%d,\"top\":%d,\"width\":%d,\"height\":%d,\"maximized\":%s,"
                      "\"zoom\":%g,\"fit\":[%d,%d]},",
                      maximized ? 0 : form->left(), maximized ? 0 : form->top(),
                      maximized ? form->clientWidth() : form->width(),
                      maximized ? form->clientHeight() : form->height(), maximized ? "true" : "false", form->zoom(),
                      form->fitWidth(), form->fitHeight());
        answer += place;
        answer += "\"labels\":{";
        bool first = true;
        for (const char* name : kBoardLabels) {
            const platform::TControl* label = form->findControl(name);
            if (!label) continue;
            if (!first) answer += ',';
            first = false;
            appendJsonString(answer, name);
            answer += ":{\"showing\":";
            answer += label->showing() ? "true" : "false";
            answer += ",\"caption\":";
            appendJsonString(answer, label->caption());
            answer += ",\"hint\":";
            appendJsonString(answer, label->hint());
            char rect[96];
            std::snprintf(rect, sizeof rect, ",\"rect\":[%d,%d,%d,%d]}", label->left(), label->top(),
                          label->width(), label->height());
            answer += rect;
        }
        answer += "},";
        appendPlaces(answer, *form);
    }
    char screen[64];
    std::snprintf(screen, sizeof screen, "\"screen\":{\"width\":%d,\"height\":%d}}",
                  platform::frontEnd().screenWidth(), platform::frontEnd().screenHeight());
    answer += screen;
    return answer.c_str();
}

}  // extern "C"

int main() {
    platform::startWebFrontEnd();
    platform::loadStoredSettings();
    try {
        const std::string path = platform::kWebSettingsPath;
        quorvel::useSettingsFiles(quorvel::SettingsFiles{"", path});
        quorvel::GameOptions options{path};
        // No threads in the page: the solver takes slices of the game's clock.
        options.liveSolver = quorvel::LiveSolverMode::kSlices;
        options.playersBar = true;
        quorvel::TJForm game(options);
        quorvel::TAboutBox about;
        game.showWindow();
        platform::runEventLoop();
        // The game has written its settings as it ended (Q, Quit, leaving
        // the page): the page keeps them.
        platform::storeWrittenSettings();
    } catch (const std::exception& e) {
        platform::showException(e.what());
    }
    qweb_quit();
    return 0;
}
