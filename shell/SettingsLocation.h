#pragma once
// Where the settings file lives. The installed game (a program started from
// the folder the install put it in) keeps it only in the player's
// configuration folder ($XDG_CONFIG_HOME/quorvel, by default
// ~/.config/quorvel), made when it is first written, whoever plays, root
// included: a file root left in the package's folder would be read by every
// player and outlive the package. A copy of the game anywhere else keeps its
// file beside the program, as it always has, when it can write there; where
// it cannot, it keeps the same file, by the same name and in the same
// layout, in the player's folder, and reads the file beside the program
// first, so that what the player chose last wins.
#include <string>

namespace quorvel {

struct SettingsFiles {
    std::string beside;          // read first, when it is not the file written
    std::string own;             // read last, written at quit
    bool playersFolder = false;  // own is in the player's folder, made at the first save
};

// What the choice depends on, gathered from the machine by settingsPlaceOf.
struct SettingsPlace {
    std::string programPath;
    bool folderWritable = true;  // the program's own folder
    std::string configHome;      // $XDG_CONFIG_HOME; empty when not set
    std::string home;            // $HOME, else the account's home folder
    bool installed = false;      // started from the folder the install put it in
};

// The folder the install puts the program in, as the build was told it.
const char* installedProgramFolder();
// The program is the installed one when its real folder (links resolved) is
// the real installedFolder; a folder that does not exist is no one's.
SettingsPlace settingsPlaceOf(const std::string& programPath,
                              const std::string& installedFolder = installedProgramFolder());
// Installed and no folder of the player's to be found: nothing is read or
// written (both paths empty), so that nothing lands beside the program.
SettingsFiles chooseSettingsFiles(const SettingsPlace& place);

// The running program's files, so that readSettings and the writer of the
// game window given `files.own` find the file to read first and make the
// player's folder. A game given any other path reads and writes just that.
void useSettingsFiles(const SettingsFiles& files);
SettingsFiles settingsFilesFor(const std::string& path);
// Makes the missing folders above path, for the player's eyes only.
bool makeFoldersAbove(const std::string& path);

}  // namespace quorvel
