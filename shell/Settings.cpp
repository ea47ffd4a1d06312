// The settings file: options, game size and each size's deal-sequence
// records, read once at start-up and written once at quit.
#include <cstdio>
#include <string>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "shell/SettingsLocation.h"

namespace quorvel {

TJForm* JForm = nullptr;
TAboutBox* AboutBox = nullptr;

namespace {

constexpr const char* kSection = "Form";
// The player's own choices beyond the window design, in a section of their
// own: the design's section keeps exactly its keys.
constexpr const char* kPlayerSection = "Player";
constexpr const char* kZoomKey = "zoom";
constexpr const char* kBarKey = "bar";

// "curr53" is value 3 of savedCurr of size 5. Room for any int the
// compiler can see passed, though sizes and indexes are one digit each.
constexpr int kRecordKeyLength = 32;
void recordKey(char* out, const char* prefix, int size, int index) {
    std::snprintf(out, kRecordKeyLength, "%s%d%d", prefix, size, index);
}

// The file beside the program when the game writes elsewhere, then the one
// it writes: a key in the second overrides the first.
struct SettingsReader {
    const platform::TIniFile first;
    const platform::TIniFile last;
    int integer(const char* key, int defaultValue) const {
        return last.ReadInteger(kSection, key, first.ReadInteger(kSection, key, defaultValue));
    }
    bool boolean(const char* key, bool defaultValue) const {
        return last.ReadBool(kSection, key, first.ReadBool(kSection, key, defaultValue));
    }
    std::string text(const char* section, const char* key) const {
        return last.ReadString(section, key, first.ReadString(section, key, ""));
    }
};

void readRecord(const SettingsReader& ini, const char* prefix, int size, std::int32_t* record,
                const std::int32_t* defaults) {
    char key[kRecordKeyLength];
    for (int i = 0; i < kRecordLength; ++i) {
        recordKey(key, prefix, size, i);
        record[i] = ini.integer(key, defaults[i]);
    }
}

void writeRecord(platform::TIniFile& ini, const char* prefix, int size, const std::int32_t* record) {
    char key[kRecordKeyLength];
    for (int i = 0; i < kRecordLength; ++i) {
        recordKey(key, prefix, size, i);
        ini.WriteInteger(kSection, key, record[i]);
    }
}

}  // namespace

std::string settingsPathFor(const std::string& exePath) {
    const std::size_t slash = exePath.find_last_of('/');
    const std::size_t dot = exePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? exePath.substr(0, dot) : exePath) + ".DAT";
}

void TJForm::readSettings() {
    // No settings file at all (the headless driver without one): defaults.
    const SettingsFiles files = settingsFilesFor(settingsPath());
    const SettingsReader ini{platform::TIniFile(files.beside), platform::TIniFile(files.own)};
    soundOn = ini.boolean("soundon", true);
    hintsOn = ini.boolean("hintson", true);
    spotsOn = ini.boolean("spotson", true);
    autoOn = ini.boolean("autoon", true);
    const int shapeValue = ini.integer("shape", 0);
    shape = shapeValue == 0 ? kPyramids : shapeValue == 1 ? kBlocks : kCylinders;
    const int size = ini.integer("nsize", 3);
    board.setGameSize(size < 3 || size > 5 ? 3 : size);
    for (int n = 5; n >= 3; --n) {
        SizeSequence& seq = deals.sequence(n);
        readRecord(ini, "curr", n, seq.savedCurr, defaultCurrRecord(n));
        readRecord(ini, "prev", n, seq.savedPrev, defaultPrevRecord(n));
    }
    deals.track3 = ini.integer("track3", 1);
    readZoom(ini.text(kPlayerSection, kZoomKey));
    // Anything else reads as no choice, and the bar shows.
    const std::string bar = ini.text(kPlayerSection, kBarKey);
    keptBar = bar == "hidden" || bar == "shown" ? bar : std::string();
}

// A value that is no zoom reads as none kept: the front end's own default
// (fitted for a player). The headless driver keeps what it reads for the
// file but shows the zoom its command line asks for.
void TJForm::readZoom(const std::string& text) {
    platform::TZoom zoom;
    keptZoom = platform::parseZoom(text, zoom) ? platform::zoomText(zoom) : std::string();
    if (!keptZoom.empty() && platform::keepsPlayersZoom()) platform::setZoom(zoom);
}

// The game on the board is kept when it is still being played; its step
// still on the clock is taken as it stands.
void TJForm::saveSettingsAndQuit() {
    const bool firstQuit = !closing;
    const bool gameInProgress = play.inProgress();
    if (firstQuit) history.settle();
    play.apply({PlayActionKind::kQuit});
    Timer2.setEnabled(false);
    Timer2.Tag = 0;
    writeSettings();
    if (firstQuit) records.saveAtQuit(gameInProgress);
    platform::terminateApplication();
}

// Every key, each under the name the reader takes it from.
void TJForm::writeSettings() {
    if (!settingsPath().empty()) {
        platform::TIniFile ini(settingsPath());
        ini.WriteBool(kSection, "soundon", soundOn);
        ini.WriteBool(kSection, "hintson", hintsOn);
        ini.WriteBool(kSection, "spotson", spotsOn);
        ini.WriteBool(kSection, "autoon", autoOn);
        ini.WriteInteger(kSection, "shape", shape == kPyramids ? 0 : shape == kBlocks ? 1 : 2);
        ini.WriteInteger(kSection, "nsize", board.gameSize);
        for (int n = 5; n >= 3; --n) writeRecord(ini, "curr", n, deals.sequence(n).savedCurr);
        for (int n = 5; n >= 3; --n) writeRecord(ini, "prev", n, deals.sequence(n).savedPrev);
        ini.WriteInteger(kSection, "track3", deals.track3);
        // Only a choice the player made: a file that never had one stays as
        // the design writes it.
        if (!keptZoom.empty()) ini.WriteString(kPlayerSection, kZoomKey, keptZoom.c_str());
        if (!keptBar.empty()) ini.WriteString(kPlayerSection, kBarKey, keptBar.c_str());
        // The player's own copy may be the first file in a folder not made yet.
        if (settingsFilesFor(settingsPath()).playersFolder) makeFoldersAbove(settingsPath());
        if (!ini.updateFile()) {
            // The old file is left as it was; say so, then end as asked.
            const std::string text = "Unable to write to " + settingsPath();
            platform::showWarningBox("Quorvel", text.c_str());
        }
    }
}

}  // namespace quorvel
