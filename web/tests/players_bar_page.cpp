// The game's page with a stand-in behind its player's bar, for the bar's
// browser test and its pictures: the real game window on the browser front
// end, and a stub handler that notes each call in window.quorvelBarCalls.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "shell/About.h"
#include "shell/SettingsLocation.h"
#include "support/StubPlayersBar.h"
#include "web/WebFrontEnd.h"
#include "web/quorvel_web.h"

namespace {

// Every override lets the base class act first and then sends the whole `calls` list to the page,
// so the page's copy is refreshed after each call the bar makes.
class ReportingStub : public quorvel::test::StubPlayersBar {
public:
    using StubPlayersBar::StubPlayersBar;
    void undo() override { StubPlayersBar::undo(), report(); }
    void redo() override { StubPlayersBar::redo(), report(); }
    std::string playCode(const std::string& code) override {
        // The answer is held so that the report can run between the base call and the return; the
        // caller gets it unchanged.
        std::string refused = StubPlayersBar::playCode(code);
        report();
        return refused;
    }
    void showMove() override { StubPlayersBar::showMove(), report(); }
    void continueGame() override { StubPlayersBar::continueGame(), report(); }
    platform::PlayersBarStatistics statistics() override {
        platform::PlayersBarStatistics s = StubPlayersBar::statistics();
        report();
        return s;
    }
    void setBarHidden(bool hidden) override { StubPlayersBar::setBarHidden(hidden), report(); }

private:
    void report() {
        std::string joined;
        // The bar goes only between entries: "a" and "b" become "a|b", which the page splits back
        // into two. An entry must hold no '|' itself.
        for (const std::string& call : calls) joined += (joined.empty() ? "" : "|") + call;
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"  // EM_ASM's arguments are $0, $1...
        // The script runs before `joined` goes out of scope, and UTF8ToString copies the text, so
        // the pointer need not outlive the call.
        EM_ASM({ window.quorvelBarCalls = UTF8ToString($0).split('|'); }, joined.c_str());
#pragma clang diagnostic pop
    }
};

}  // namespace

int main() {
    static auto* const web = new platform::WebFrontEnd;
    platform::useFrontEnd(web);
    platform::loadStoredSettings();
    try {
        const std::string path = platform::kWebSettingsPath;
        quorvel::useSettingsFiles(quorvel::SettingsFiles{"", path});
        quorvel::TJForm game(quorvel::GameOptions{path});
        quorvel::TAboutBox about;
        // Declared after the game it is built on, so it is destroyed first, also when an exception
        // unwinds the block.
        ReportingStub stub(game);
        stub.push();
        game.showWindow();
        platform::runEventLoop();
    } catch (const std::exception& e) {
        platform::showException(e.what());
    }
    // Reached after a normal end and after a reported exception alike, with the game window
    // already destroyed.
    qweb_quit();
    return 0;
}
