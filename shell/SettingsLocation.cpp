// The settings file's place: beside the program, or the player's own copy.
#include "shell/SettingsLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "game/QuorvelUnit.h"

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

}  // namespace

SettingsPlace settingsPlaceOf(const std::string& programPath) {
    SettingsPlace place;
    place.programPath = programPath;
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
    if (place.folderWritable) return {std::string(), beside};
    // A relative $XDG_CONFIG_HOME is to be ignored, as if it were not set.
    std::string config;
    if (absolute(place.configHome)) config = place.configHome;
    else if (absolute(place.home)) config = place.home + "/.config";
    // Nowhere better to go: the write fails and says so, as it always did.
    if (config.empty()) return {std::string(), beside};
    const std::size_t slash = beside.find_last_of('/');
    const std::string name = slash == std::string::npos ? beside : beside.substr(slash + 1);
    return {beside, config + "/quorvel/" + name};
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
