// The game window with a stand-in for the game behind its player's bar: for
// looking at the bar on a real desktop (PROGRAM=... tools/screenshot.sh), before the
// game offers a bar of its own. `--hidden` starts with the bar hidden;
// `--lost` shows the warning after a move that lost the game; `--zoom Z`
// shows the window at that zoom (default: fitted, as a player's).
#include <cstring>
#include <exception>

#include "desktop/DesktopFrontEnd.h"
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "shell/About.h"
#include "support/StubPlayersBar.h"

int main(int argc, char** argv) {
    bool hidden = false, lost = false;
    platform::TZoom zoom = platform::kZoomFit;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hidden") == 0) hidden = true;
        if (std::strcmp(argv[i], "--lost") == 0) lost = true;
        if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) platform::parseZoom(argv[++i], zoom);
    }
    platform::startDesktop(argc, argv);
    platform::setZoom(zoom);
    platform::setBeforeSoundHook(platform::repaintAllForms);
    try {
        quorvel::TJForm game(quorvel::GameOptions{});
        quorvel::TAboutBox about;
        quorvel::test::StubPlayersBar stub(game);
        stub.state.hidden = hidden;
        if (lost) {
            stub.state.light = platform::SolverLight::Lost;
            stub.state.warning = "That move lost the game: U undoes it.";
            stub.state.canContinue = false;
            stub.state.canShowMove = false;
        }
        stub.push();
        game.showWindow();
        platform::runEventLoop();
    } catch (const std::exception& e) {
        platform::showException(e.what());
    }
    return 0;
}
