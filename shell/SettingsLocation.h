#pragma once
// Where the settings file lives. A copy of the game in a folder the player
// can write keeps its file beside the program, as it always has. An installed
// game cannot write its own folder, so it keeps the same file, by the same
// name and in the same layout, in the player's configuration folder
// ($XDG_CONFIG_HOME/quorvel, by default ~/.config/quorvel), made when it is
// first written. A file found beside the program is still read first there,
// and the player's own file over it, so that what the player chose last wins.
#include <string>

namespace quorvel {

struct SettingsFiles {
    std::string beside;  // read first, when it is not the file written
    std::string own;     // read last, written at quit
};

// What the choice depends on, gathered from the machine by settingsPlaceOf.
struct SettingsPlace {
    std::string programPath;
    bool folderWritable = true;  // the program's own folder
    std::string configHome;      // $XDG_CONFIG_HOME; empty when not set
    std::string home;            // $HOME, else the account's home folder
};

SettingsPlace settingsPlaceOf(const std::string& programPath);
SettingsFiles chooseSettingsFiles(const SettingsPlace& place);

// The running program's files, so that readSettings and the writer of the
// game window given `files.own` find the file to read first and make the
// player's folder. A game given any other path reads and writes just that.
void useSettingsFiles(const SettingsFiles& files);
SettingsFiles settingsFilesFor(const std::string& path);
// Makes the missing folders above path, for the player's eyes only.
bool makeFoldersAbove(const std::string& path);

}  // namespace quorvel
