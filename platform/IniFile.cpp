// The settings file: kept as its lines, so that everything the game does not
// touch is written back exactly as it was read.
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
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

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr) return;  // a missing file reads as empty
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    if (text.empty()) return;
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

void TIniFile::WriteInteger(const char* section, const char* key, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    const std::string end = crlf_ ? "\r" : "";
    int sectionLine = findSection(section);
    if (sectionLine < 0) {
        insertLine(lines_.size(), std::string("[") + section + "]" + end);
        insertLine(lines_.size(), std::string(key) + "=" + number + end);
        return;
    }
    const int line = findKey(sectionLine, key);
    if (line >= 0) {
        // Keep the key as it is spelt there; only the value changes.
        std::string& text = lines_[std::size_t(line)];
        const bool hadCr = !text.empty() && text.back() == '\r';
        text.erase(text.find('=') + 1);
        text += number;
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
    insertLine(insertAt, std::string(key) + "=" + number + end);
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
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() || finalNewline_) text += '\n';
    }

    std::string temp = path_ + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += std::size_t(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path_.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
