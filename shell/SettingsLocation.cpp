// The settings file's place: beside the program, or the player's own copy.
#include "shell/SettingsLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "game/QuorvelUnit.h"

// The browser build installs nothing.
#ifndef QUORVEL_INSTALLED_PROGRAM_DIR
#define QUORVEL_INSTALLED_PROGRAM_DIR ""
#endif

namespace quorvel {

namespace {

SettingsFiles registered;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Links resolved; empty when the path does not exist.
std::string realPath(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// The program may be started through a link (or from a folder that is one):
// the folder that holds the program itself is what counts.
bool runsFrom(const std::string& programPath, const std::string& folder) {
    if (!absolute(folder)) return false;
    const std::string realFolder = realPath(folder);
    if (realFolder.empty()) return false;
    const std::string program = realPath(programPath);
    const std::string programFolder = program.empty() ? realPath(folderOf(programPath)) : folderOf(program);
    return !programFolder.empty() && programFolder == realFolder;
}

}  // namespace

const char* installedProgramFolder() { return QUORVEL_INSTALLED_PROGRAM_DIR; }

SettingsPlace settingsPlaceOf(const std::string& programPath, const std::string& installedFolder) {
    SettingsPlace place;
    place.programPath = programPath;
    place.installed = runsFrom(programPath, installedFolder);
    // A file is written as a new one renamed over the old, so it is the
    // folder that has to be writable, not the file.
    place.folderWritable = ::access(folderOf(programPath).c_str(), W_OK | X_OK) == 0;
    place.configHome = environment("XDG_CONFIG_HOME");
    place.home = environment("HOME");
    if (place.home.empty()) {
        if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
            place.home = account->pw_dir;
    }
    return place;
}

SettingsFiles chooseSettingsFiles(const SettingsPlace& place) {
    const std::string beside = settingsPathFor(place.programPath);
    if (!place.installed && place.folderWritable) return {std::string(), beside};
    // A relative $XDG_CONFIG_HOME is to be ignored, as if it were not set.
    std::string config;
    if (absolute(place.configHome)) config = place.configHome;
    else if (absolute(place.home)) config = place.home + "/.config";
    if (config.empty()) {
        if (place.installed) return {};
        // Nowhere better to go: the write fails and says so, as it always did.
        return {std::string(), beside};
    }
    const std::size_t slash = beside.find_last_of('/');
    const std::string name = slash == std::string::npos ? beside : beside.substr(slash + 1);
    return {place.installed ? std::string() : beside, config + "/quorvel/" + name, true};
}

void useSettingsFiles(const SettingsFiles& files) { registered = files; }

SettingsFiles settingsFilesFor(const std::string& path) {
    if (!path.empty() && path == registered.own) return registered;
    return {std::string(), path};
}

bool makeFoldersAbove(const std::string& path) {
    const std::string folder = folderOf(path);
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string step = folder.substr(0, at);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace quorvel
