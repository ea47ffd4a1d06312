// The settings file: kept as its lines, so that everything the game does not
// touch is written back exactly as it was read.
#include "platform/IniFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// "[name]" gives name; anything else is not a section header.
bool sectionName(const std::string& line, std::string_view& name) {
    std::string_view s = trimmed(line);
    if (s.size() < 2 || s.front() != '[') return false;
    const std::size_t close = s.find(']');
    if (close == std::string_view::npos) return false;
    name = trimmed(s.substr(1, close - 1));
    return true;
}

bool isComment(std::string_view s) { return !s.empty() && (s.front() == ';' || s.front() == '#'); }

// "key=value" gives key and value, both trimmed.
bool keyLine(const std::string& line, std::string_view& key, std::string_view& value) {
    std::string_view s = trimmed(line);
    if (s.empty() || isComment(s) || s.front() == '[') return false;
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos) return false;
    key = trimmed(s.substr(0, eq));
    value = trimmed(s.substr(eq + 1));
    return true;
}

int digitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// Decimal with an optional sign, or hexadecimal after "0x"/"$". A decimal
// value must fit a 32-bit signed integer; a hexadecimal one may use all 32
// bits ("$FFFFFFFF" is -1), as the classic conversion has it.
bool parseInteger(std::string_view s, int& out) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    const unsigned long long limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    unsigned long long v = 0;
    for (char c : s) {
        const int d = digitValue(c, base);
        if (d < 0) return false;
        v = v * unsigned(base) + unsigned(d);
        if (v > limit) return false;
    }
    std::uint32_t bits = std::uint32_t(v);
    if (negative) bits = std::uint32_t(0u - bits);
    out = int(std::int32_t(bits));
    return true;
}

// Far beyond any real settings file (a few hundred bytes): a bigger one is
// not ours, and reading it would only cost time and memory. The writer keeps
// to it as well, so that whatever it writes is read again.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// Some folders hold several links deep; a chain longer than this is a loop.
constexpr int kMaxLinks = 40;

// A game that has to wait longer than this for another's save goes on
// without the lock (and without the clean-up that needs it).
constexpr auto kLockPatience = std::chrono::seconds(10);

enum class Reading { read, noFile, unreadFile };

Reading readWholeFile(const std::string& path, std::string& text) {
    if (path.empty()) return Reading::noFile;
    // The path is checked before it is opened: opening a FIFO waits for a
    // writer, and opening a device may do something of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Reading::noFile;
    if (std::uint64_t(st.st_size) > kMaxFileBytes) return Reading::unreadFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Reading::unreadFile;
    // It may have been swapped for something else in between.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[4096];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        text.append(buf, std::size_t(n));
        if (text.size() > kMaxFileBytes) ok = false;  // it grew while being read
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok ? Reading::read : Reading::unreadFile;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link of the player's own (by the real user id, the one who started the
// game) or of root's is theirs to point where they like; anyone else's may
// name a file the player never meant to give the game.
bool mayFollow(const struct stat& link) { return link.st_uid == ::getuid() || link.st_uid == 0; }

// The file a save replaces. A link is followed to the file it names (also a
// file still to be made), so that the rename happens in that file's own
// folder and the link stays. A link to a FIFO or a device is no settings
// file: the link itself is then replaced, as such a file would be. False for
// a folder, for a loop of links and for a link of someone else's anywhere
// in the chain. Only the last part of each path is looked at: links in the
// folders above are followed as the file system follows them.
bool saveTarget(const std::string& path, std::string& target) {
    std::string at = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            target = at;  // missing: made there (the folder may be missing too)
            return true;
        }
        if (S_ISDIR(st.st_mode)) return false;
        if (!S_ISLNK(st.st_mode)) {
            target = S_ISREG(st.st_mode) ? at : path;
            return true;
        }
        if (!mayFollow(st)) return false;
        std::string link(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n <= 0 || std::size_t(n) >= link.size()) return false;
        link.resize(std::size_t(n));
        at = link.front() == '/' ? link : folderOf(at) + "/" + link;
    }
    return false;
}

// A save's new file is ".NAME.saving-" and what mkstemp puts in place of
// "XXXXXX": a name the player would not give a file of theirs.
std::string tempPrefix(const std::string& name) { return "." + name + ".saving-"; }

bool isTempSuffix(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Every game saving a file holds this lock, on the folder it renames the
// file in, from before it makes its new file until that is renamed or gone:
// so a new file found while holding it was left by a save that was killed.
// File systems that cannot lock a folder (some network ones) save unlocked,
// and nothing is cleaned up there.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto until = std::chrono::steady_clock::now() + kLockPatience;
        auto pause = std::chrono::milliseconds(1);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) return;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
        held_ = true;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }
    // So that the new name itself survives a power cut. Some file systems
    // cannot sync a folder; the file is in place all the same.
    void syncFolder() const {
        if (fd_ >= 0) ::fsync(fd_);
    }

private:
    int fd_;
    bool held_ = false;
};

// Runs under the folder's lock: a new file of ours that is there now was
// left by a save that was killed. One that something still holds a lock on
// (a game that tired of waiting for the folder's lock) is kept.
void removeStaleTempFiles(const std::string& folder, const std::string& name) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return;
    const std::string prefix = tempPrefix(name);
    const int dirFd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix ||
            !isTempSuffix(entry.substr(prefix.size())))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

bool readFileText(const std::string& path, std::string& text) {
    text.clear();
    return readWholeFile(path, text) == Reading::read;
}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
    std::string text;
    // Anything but a readable regular file of a sane size reads as no file;
    // a regular file that could not be read is kept from being replaced.
    const Reading reading = readWholeFile(path_, text);
    unreadFile_ = reading == Reading::unreadFile;
    if (reading != Reading::read || text.empty()) return;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines_.push_back(text.substr(start));
            finalNewline_ = false;
            break;
        }
        lines_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    crlf_ = !lines_.empty() && !lines_.front().empty() && lines_.front().back() == '\r';
}

int TIniFile::findSection(const char* section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        std::string_view line = lines_[i];
        // A byte-order mark in front of the first line is not part of it.
        if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") {
            std::string rest(line.substr(3));
            if (sectionName(rest, name) && sameName(name, section)) return int(i);
            continue;
        }
        if (sectionName(lines_[i], name) && sameName(name, section)) return int(i);
    }
    return -1;
}

int TIniFile::findKey(int sectionLine, const char* key) const {
    if (sectionLine < 0) return -1;
    for (std::size_t i = std::size_t(sectionLine) + 1; i < lines_.size(); ++i) {
        std::string_view name, value;
        if (sectionName(lines_[i], name)) break;
        if (keyLine(lines_[i], name, value) && sameName(name, key)) return int(i);
    }
    return -1;
}

int TIniFile::ReadInteger(const char* section, const char* key, int defaultValue) const {
    const int line = findKey(findSection(section), key);
    if (line < 0) return defaultValue;
    std::string_view name, value;
    keyLine(lines_[std::size_t(line)], name, value);
    int v = 0;
    return parseInteger(value, v) ? v : defaultValue;
}

bool TIniFile::ReadBool(const char* section, const char* key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string TIniFile::ReadString(const char* section, const char* key, const std::string& defaultValue) const {
    const int line = findKey(findSection(section), key);
    if (line < 0) return defaultValue;
    std::string_view name, value;
    keyLine(lines_[std::size_t(line)], name, value);
    return std::string(value);
}

void TIniFile::WriteInteger(const char* section, const char* key, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    WriteString(section, key, number);
}

void TIniFile::WriteString(const char* section, const char* key, const char* value) {
    const std::string end = crlf_ ? "\r" : "";
    int sectionLine = findSection(section);
    if (sectionLine < 0) {
        insertLine(lines_.size(), std::string("[") + section + "]" + end);
        insertLine(lines_.size(), std::string(key) + "=" + value + end);
        return;
    }
    const int line = findKey(sectionLine, key);
    if (line >= 0) {
        // Keep the key as it is spelt there; only the value changes.
        std::string& text = lines_[std::size_t(line)];
        const bool hadCr = !text.empty() && text.back() == '\r';
        text.erase(text.find('=') + 1);
        text += value;
        if (hadCr) text += '\r';
        return;
    }
    // After the section's last key line (comments and blank lines that
    // follow it stay where they are).
    std::size_t insertAt = std::size_t(sectionLine) + 1;
    for (std::size_t i = insertAt; i < lines_.size(); ++i) {
        std::string_view name, v;
        if (sectionName(lines_[i], name)) break;
        if (keyLine(lines_[i], name, v)) insertAt = i + 1;
    }
    insertLine(insertAt, std::string(key) + "=" + value + end);
}

void TIniFile::insertLine(std::size_t at, std::string line) {
    // A last line without a line end gets one once lines follow it.
    if (at == lines_.size() && !finalNewline_) {
        std::string& last = lines_.back();
        if (crlf_ && (last.empty() || last.back() != '\r')) last += '\r';
        finalNewline_ = true;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), std::move(line));
}

void TIniFile::WriteBool(const char* section, const char* key, bool value) {
    WriteInteger(section, key, value ? 1 : 0);
}

bool TIniFile::updateFile() {
    // Replacing a file we could not read would lose what it holds.
    if (unreadFile_) return false;
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() || finalNewline_) text += '\n';
    }
    return saveFileText(path_, text);
}

bool saveFileText(const std::string& path, const std::string& text) {
    // More than the reader takes would be ignored at the next start, and
    // then replaced by the defaults at the next quit.
    if (text.size() > kMaxFileBytes) return false;

    std::string target;
    if (!saveTarget(path, target)) return false;
    struct stat old {};
    const bool haveOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A file without write permission is the player's wish that it stay as
    // it is; as with any file we may not write, the save fails.
    if (haveOld && ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;

    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    const FolderLock lock(folder);
    if (lock.held()) removeStaleTempFiles(folder, name);

    std::string temp = folder + "/" + tempPrefix(name) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Should this game have gone on without the folder's lock, the clean-up
    // of the game that holds it still leaves this file alone.
    ::flock(fd, LOCK_EX);
    // The new file gets the old one's permissions and owner, or the usual
    // permissions.
    if (haveOld) {
        ::fchmod(fd, old.st_mode & 0777);
        struct stat made {};
        // When that is not allowed the file stays ours, which still works.
        if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            made = {};
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool renamed = written && std::rename(temp.c_str(), target.c_str()) == 0;
    ::close(fd);  // after the fsync nothing of the file is left to fail here
    if (!renamed) {
        ::unlink(temp.c_str());
        return false;
    }
    lock.syncFolder();
    return true;
}

}  // namespace platform
