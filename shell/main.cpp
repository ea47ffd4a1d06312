// Program entry: the game window, the hidden how-to-play box, the event loop.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "core/DealCode.h"
#include "desktop/DesktopFrontEnd.h"
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "shell/About.h"
#include "shell/SettingsLocation.h"

#ifndef QUORVEL_VERSION
// This and the two names below are fallbacks; a build that defines its own values keeps them.
#define QUORVEL_VERSION "2.0"
#endif
#ifndef QUORVEL_APP_ID
#define QUORVEL_APP_ID "org.quorvel.Quorvel"
#endif
#ifndef QUORVEL_DOC_DIR
#define QUORVEL_DOC_DIR "/usr/local/share/doc/quorvel"
#endif

namespace {

void printHelp() {
    const quorvel::SettingsFiles files =
        quorvel::chooseSettingsFiles(quorvel::settingsPlaceOf(platform::executablePath()));
    std::printf(
        "Usage: quorvel [-h | --help | -v | --version]\n"
        "       quorvel --deal CODE   plays the deal of that code, as GO deals\n"
        "A single-window puzzle game: GO deals blocks into columns; move them,\n"
        "a run of fitting sizes at a time, and send them up into the base.\n"
        "\n"
        "Keys: Space GO, A again, W quick start, S sweep, H hints bar,\n"
        "      Z X C V B N choose a column, Q quit (the settings are saved),\n"
        "      F the game fitted to the window, or at one pixel a pixel (kept),\n"
        "      U or Backspace undo, R redo, I shows a move.\n"
        "\n"
        "Sound: without an audio device the cues are timed as if they played, so\n"
        "  the game keeps its pace in silence. The start-up warning\n"
        "  \"Missing Wave File: 'snapto.wav' \" appears only when that file is\n"
        "  missing or cannot be decoded.\n"
        "\n");
    if (files.own.empty()) std::printf("Settings: none kept (no home folder to keep them in)\n");
    else std::printf("Settings: %s\n", files.own.c_str());
    if (!files.beside.empty()) std::printf("  (read after %s, when there is one)\n", files.beside.c_str());
    if (!files.own.empty())
        std::printf("Statistics: %s\nA game left unfinished at quit: %s\n",
                    quorvel::fileBeside(files.own, ".stats").c_str(), quorvel::fileBeside(files.own, ".game").c_str());
    std::printf(
        "Problems: see \"Reporting a problem\" in the README (installed in\n"
        "  %s). MIT licence.\n",
        QUORVEL_DOC_DIR);
}

// Compares whole words, so "-hv" or "--hel" matches neither name.
bool isEither(const char* argument, const char* shortName, const char* longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

// Only -h/--help and -v/--version, each on its own; the window takes no
// arguments but a deal's code.
int answerArguments(int argc, char** argv) {
    // Reading argv[1] relies on main calling this only when argc is above 1.
    const bool help = isEither(argv[1], "-h", "--help");
    const bool helpOrVersion = help || isEither(argv[1], "-v", "--version");
    if (argc == 2 && helpOrVersion) {
        if (help) printHelp();
        else std::printf("quorvel %s\n", QUORVEL_VERSION);
        // Output may sit in the buffer until now, so a full disk can first show up at the flush;
        // it then gives exit status 1.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // Names the argument that does not belong: for "--help x" it is x, for "x --help" it is x
    // again. When the first one is known, argc is at least 3 here, so argv[2] exists.
    std::fprintf(stderr, "quorvel: unknown argument '%s' (try quorvel --help)\n", argv[helpOrVersion ? 2 : 1]);
    return 2;
}

// "--deal CODE": the code, read before any window opens. False (with the
// reason on standard error) when it is no code.
bool dealArgument(int argc, char** argv, const char*& code) {
    code = nullptr;
    if (argc < 2 || std::strcmp(argv[1], "--deal") != 0) return true;
    if (argc != 3) {
        std::fprintf(stderr, "quorvel: --deal takes one deal code (try quorvel --help)\n");
        return false;
    }
    const quorvel::DealCodeReading reading = quorvel::readDealCode(argv[2]);
    if (!reading.ok()) {
        std::fprintf(stderr, "quorvel: '%s' is no deal code: %s\n", argv[2], reading.why.c_str());
        return false;
    }
    code = argv[2];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* code = nullptr;
    if (!dealArgument(argc, argv, code)) return 2;
    if (argc > 1 && !code) return answerArguments(argc, argv);
    platform::startDesktop(argc, argv);
    platform::setDesktopEntryName(QUORVEL_APP_ID);
    // A player sees the game fitted to the window; a zoom kept in the
    // settings (key F) overrides it.
    platform::setZoom(platform::kZoomFit);
    // Before a sound holds the thread, the windows show what was drawn so far.
    platform::setBeforeSoundHook(platform::repaintAllForms);
    try {
        const quorvel::SettingsFiles settings =
            quorvel::chooseSettingsFiles(quorvel::settingsPlaceOf(platform::executablePath()));
        quorvel::useSettingsFiles(settings);
        quorvel::GameOptions options{settings.own};
        options.liveSolver = quorvel::LiveSolverMode::kThread;
        options.playersBar = true;
        quorvel::TJForm game(options);
        quorvel::TAboutBox about;
        game.showWindow();
        std::string why;
        if (code) game.playCode(code, why);  // read above: it deals
        platform::runEventLoop();
        // The solver's worker ends with the loop, before anything it could
        // still post to is torn down.
        game.live.stop();
    } catch (const std::exception& e) {
        platform::showException(e.what());
    }
    return 0;
}
