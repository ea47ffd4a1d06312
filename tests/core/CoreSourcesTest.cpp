// The lower floors' sources themselves: the size-5 layout table is what its
// generator prints; core/, platform/ and headless/ include nothing above
// them, and none of them is compiled with Qt's or SDL's paths.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::test {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CoreSources, LayoutTable5IsWhatItsGeneratorPrints) {
    std::FILE* pipe = popen(QUORVEL_LAYOUT_TABLE5_TOOL " 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    std::array<char, 4096> chunk;
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) printed.append(chunk.data(), n);
    ASSERT_EQ(pclose(pipe), 0) << "the generator failed";
    const std::string stored = readFile(std::filesystem::path(QUORVEL_SOURCE_DIR) / "core" / "LayoutTable5.cpp");
    ASSERT_FALSE(stored.empty());
    EXPECT_TRUE(printed == stored) << "core/LayoutTable5.cpp differs from what tools/make-layout-table5 prints";
}

// The lower floors and what each may include: its own headers and the ones
// below it (quoted), the C++ standard library (angled, lower-case names
// without a folder or an extension) and, above the core, the C library's and
// POSIX's own headers. Nothing of Qt, SDL or the game.
struct Floor {
    const char* folder;
    std::vector<std::string> quotedFrom;  // the folders a quoted include may name
    bool systemHeaders;                   // POSIX's and the C library's headers too
};

const std::vector<Floor>& lowerFloors() {
    static const std::vector<Floor> floors = {
        {"core", {"core/"}, false},
        {"platform", {"core/", "platform/"}, true},
        {"headless", {"core/", "platform/", "headless/"}, true},
    };
    return floors;
}

bool isStandardLibraryHeader(const std::string& name) {
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
}

// The POSIX headers, and <sys/file.h> (flock), which Linux and the BSDs share.
bool isSystemHeader(const std::string& name) {
    static const std::set<std::string> system = {
        "aio.h", "arpa/inet.h", "assert.h", "ctype.h", "dirent.h", "dlfcn.h", "errno.h", "fcntl.h", "fnmatch.h",
        "glob.h", "grp.h", "inttypes.h", "langinfo.h", "libgen.h", "limits.h", "locale.h", "math.h", "netdb.h",
        "netinet/in.h", "poll.h", "pthread.h", "pwd.h", "regex.h", "sched.h", "semaphore.h", "signal.h",
        "spawn.h", "stdint.h", "stdio.h", "stdlib.h", "string.h", "strings.h", "sys/file.h", "sys/mman.h",
        "sys/resource.h", "sys/select.h", "sys/socket.h", "sys/stat.h", "sys/statvfs.h", "sys/time.h",
        "sys/types.h", "sys/uio.h", "sys/un.h", "sys/utsname.h", "sys/wait.h", "termios.h", "time.h",
        "unistd.h", "utime.h", "wchar.h"};
    return system.count(name) != 0;
}

bool startsWithOneOf(const std::string& name, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST(LayerSources, IncludeNothingAboveThem) {
    for (const Floor& floor : lowerFloors()) {
        int files = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_SOURCE_DIR) / floor.folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            std::istringstream lines(readFile(entry.path()));
            for (std::string line; std::getline(lines, line);) {
                const std::size_t hash = line.find_first_not_of(" \t");
                if (hash == std::string::npos || line.compare(hash, 1, "#") != 0) continue;
                const std::size_t word = line.find_first_not_of(" \t", hash + 1);
                if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
                const std::size_t open = line.find_first_of("<\"", word);
                ASSERT_NE(open, std::string::npos) << entry.path() << ": " << line;
                const std::string name = line.substr(open + 1, line.find_first_of(">\"", open + 1) - open - 1);
                if (line[open] == '"')
                    EXPECT_TRUE(startsWithOneOf(name, floor.quotedFrom)) << entry.path() << ": " << line;
                else
                    EXPECT_TRUE(isStandardLibraryHeader(name) || (floor.systemHeaders && isSystemHeader(name)))
                        << entry.path() << ": " << line;
            }
        }
        EXPECT_GT(files, 0) << floor.folder;
    }
}

// The "command" and "file" of every entry of compile_commands.json (CMake
// writes one entry a line for each key, with JSON's escapes).
struct CompileCommand {
    std::string file, command;
};

std::string jsonValue(const std::string& line) {
    const std::size_t colon = line.find("\": \"");
    const std::size_t end = line.rfind('"');
    if (colon == std::string::npos || end <= colon + 3) return std::string();
    std::string value;
    for (std::size_t i = colon + 4; i < end; ++i) {
        if (line[i] == '\\' && i + 1 < end) ++i;
        value += line[i];
    }
    return value;
}

std::vector<CompileCommand> compileCommands() {
    std::vector<CompileCommand> commands;
    std::istringstream lines(readFile(std::filesystem::path(QUORVEL_BINARY_DIR) / "compile_commands.json"));
    CompileCommand next;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t key = line.find_first_not_of(" \t");
        if (key == std::string::npos) continue;
        if (line.compare(key, 10, "\"command\":") == 0) next.command = jsonValue(line);
        if (line.compare(key, 7, "\"file\":") == 0) next.file = jsonValue(line);
        if (line[key] == '}') {
            commands.push_back(next);
            next = CompileCommand{};
        }
    }
    return commands;
}

// No Qt or SDL include path (nor their definitions) reaches the lower
// floors' sources, so an include of either could not build.
TEST(LayerBuild, CompilesTheLowerFloorsWithoutQtOrSdl) {
    const std::vector<CompileCommand> commands = compileCommands();
    ASSERT_FALSE(commands.empty()) << "no compile_commands.json in " QUORVEL_BINARY_DIR;
    for (const Floor& floor : lowerFloors()) {
        const std::string folder = (std::filesystem::path(QUORVEL_SOURCE_DIR) / floor.folder).string() + "/";
        int compiled = 0;
        for (const CompileCommand& c : commands) {
            if (c.file.rfind(folder, 0) != 0) continue;
            ++compiled;
            for (const char* banned : {"Qt", "qt6", "QT_", "SDL", "sdl2"})
                EXPECT_EQ(c.command.find(banned), std::string::npos) << c.file << " is compiled with " << banned;
        }
        EXPECT_GT(compiled, 0) << "no source of " << floor.folder << " in compile_commands.json";
    }
}

}  // namespace
}  // namespace quorvel::test
