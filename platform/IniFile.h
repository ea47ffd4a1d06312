#pragma once
// A settings file in INI layout. The whole file is read when the object is
// made (only a regular file of at most 1 MB: anything else reads as no file);
// writes change the copy in memory (a key that exists is rewritten in place,
// a missing one is appended to its section, a missing section is appended to
// the file); updateFile() writes it back crash-safely (a new file beside it,
// flushed, then renamed over the old one, and the folder flushed), one game
// at a time. A link of the player's or root's is saved through, in its
// target's folder; anyone else's link is not written through, nor is a
// read-only file, a regular file that could not be read, or a file larger
// than the reader reads, replaced. Section and key names are matched without
// regard to case; other sections, keys and lines are kept.
#include <string>
#include <vector>

namespace platform {

// The game's other files of its own (beside the settings file) are read and
// saved as the settings file is: only a regular file of at most 1 MB is read
// (false: none, or not one to read), and a save is crash-safe as
// updateFile's, with the same rules for links and read-only files.
bool readFileText(const std::string& path, std::string& text);
bool saveFileText(const std::string& path, const std::string& text);

class TIniFile {
public:
    explicit TIniFile(std::string path);

    const std::string& fileName() const { return path_; }
    // Decimal, or hexadecimal after "0x"/"0X" or "$"; missing, empty or not
    // an integer: the default.
    int ReadInteger(const char* section, const char* key, int defaultValue) const;
    bool ReadBool(const char* section, const char* key, bool defaultValue) const;
    void WriteInteger(const char* section, const char* key, int value);
    void WriteBool(const char* section, const char* key, bool value);
    // The value as written, blanks round it trimmed; missing: the default.
    std::string ReadString(const char* section, const char* key, const std::string& defaultValue) const;
    // The value must hold no line end.
    void WriteString(const char* section, const char* key, const char* value);
    // Writes the file; false when it could not be written (the old file is
    // then left as it was). New files left by a save that was killed are
    // removed first.
    bool updateFile();

private:
    int findSection(const char* section) const;
    int findKey(int sectionLine, const char* key) const;
    void insertLine(std::size_t at, std::string line);
    // Lines keep a '\r' of their own; new lines get the file's line end.
    std::string path_;
    std::vector<std::string> lines_;
    bool crlf_ = false;
    bool finalNewline_ = true;
    bool unreadFile_ = false;  // a regular file was there but could not be read
};

}  // namespace platform
