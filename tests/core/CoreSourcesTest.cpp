// The core's sources themselves: the size-5 layout table is what its
// generator prints, and the core includes nothing but itself and the
// standard library.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// A quoted include must name a core header; an angled one a standard header
// (no Qt, no SDL, nothing with a folder or an extension).
TEST(CoreSources, IncludeOnlyTheCoreAndTheStandardLibrary) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_SOURCE_DIR) / "core")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::istringstream lines(readFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("#include", 0) != 0) continue;
            const std::size_t open = line.find_first_of("<\"");
            ASSERT_NE(open, std::string::npos) << entry.path() << ": " << line;
            const std::string name = line.substr(open + 1, line.find_first_of(">\"", open + 1) - open - 1);
            if (line[open] == '"')
                EXPECT_EQ(name.rfind("core/", 0), 0u) << entry.path() << ": " << line;
            else
                EXPECT_EQ(name.find_first_of("/."), std::string::npos) << entry.path() << ": " << line;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quorvel::test
