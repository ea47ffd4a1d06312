// The page's program: the game window and the hidden how-to-play box on the
// browser front end, with the settings text the page keeps.
#include <exception>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "shell/About.h"
#include "shell/SettingsLocation.h"
#include "web/WebFrontEnd.h"
#include "web/quorvel_web.h"

int main() {
    // Never destroyed: forms and canvases may outlive the program's statics.
    static auto* const web = new platform::WebFrontEnd;
    platform::useFrontEnd(web);
    platform::loadStoredSettings();
    try {
        const std::string path = platform::kWebSettingsPath;
        quorvel::useSettingsFiles(quorvel::SettingsFiles{"", path});
        quorvel::TJForm game(quorvel::GameOptions{path});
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
