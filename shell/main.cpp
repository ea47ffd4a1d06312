// Program entry: the game window, the hidden how-to-play box, the event loop.
#include <exception>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "shell/About.h"

int main(int argc, char** argv) {
    platform::initializeApplication(argc, argv, false);
    // Before a sound holds the thread, the windows show what was drawn so far.
    platform::setBeforeSoundHook(platform::repaintAllForms);
    try {
        quorvel::TJForm game(quorvel::GameOptions{quorvel::settingsPathFor(platform::executablePath())});
        quorvel::TAboutBox about;
        game.showWindow();
        platform::runEventLoop();
    } catch (const std::exception& e) {
        platform::showException(e.what());
    }
    return 0;
}
