// The settings file: reading rules, what writing keeps, and the crash-safe
// update.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/IniFile.h"

namespace platform {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-ini-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/QUORVEL.DAT";
    }
    void TearDown() override {
        ::chmod(dir.c_str(), 0700);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    void write(const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int filesInDir() const {
        std::FILE* p = ::popen(("ls -A '" + dir + "' | wc -l").c_str(), "r");
        int n = -1;
        if (p) {
            if (std::fscanf(p, "%d", &n) != 1) n = -1;
            ::pclose(p);
        }
        return n;
    }
    std::string dir, path;
};

TEST_F(IniFileTest, IntegersAreReadByTheRules) {
    struct Case {
        const char* value;
        int expected;  // -99 is the default
    };
    const Case cases[] = {
        {"7", 7}, {"  42  ", 42}, {"-4", -4}, {"+5", 5}, {"0", 0},
        {"0x1E60", 7776}, {"0X1e60", 7776}, {"$1E60", 7776}, {"-0x10", -16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"0xFFFFFFFF", -1},
        {"", -99}, {"abc", -99}, {"12abc", -99}, {"1 2", -99}, {"0x", -99}, {"$", -99},
        {"-", -99}, {"0xG1", -99}, {"1.5", -99}, {"2147483648", -99}, {"-2147483649", -99},
        {"0x100000000", -99}, {"99999999999999999999", -99},
    };
    std::string text = "[Form]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    write(text);
    const TIniFile ini(path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(ini.ReadInteger("Form", ("k" + std::to_string(i)).c_str(), -99), cases[i].expected);
    }
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndOnlyInTheirSection) {
    write("; settings\n[other]\nnsize=9\n[FORM]\nNSize = 4\n  Shape=1\n[Last]\nsoundon=0\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "nsize", 3), 4);
    EXPECT_EQ(ini.ReadInteger("form", "SHAPE", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Other", "nsize", 3), 9);
    EXPECT_TRUE(ini.ReadBool("Form", "soundon", true));  // that one is in another section
    EXPECT_EQ(ini.ReadInteger("Missing", "nsize", 3), 3);
}

TEST_F(IniFileTest, BooleansAreIntegersThatAreNotZero) {
    write("[Form]\na=0\nb=2\nc=-1\nd=yes\ne=\n");
    const TIniFile ini(path);
    EXPECT_FALSE(ini.ReadBool("Form", "a", true));
    EXPECT_TRUE(ini.ReadBool("Form", "b", false));
    EXPECT_TRUE(ini.ReadBool("Form", "c", false));
    EXPECT_TRUE(ini.ReadBool("Form", "d", true));
    EXPECT_FALSE(ini.ReadBool("Form", "d", false));
    EXPECT_TRUE(ini.ReadBool("Form", "e", true));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedInWritingOrder) {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Form", "nsize", 3), 3);
    ini.WriteBool("Form", "soundon", true);
    ini.WriteInteger("Form", "shape", 2);
    ini.WriteInteger("Form", "curr50", -362);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), "[Form]\nsoundon=1\nshape=2\ncurr50=-362\n");
    EXPECT_EQ(TIniFile(path).ReadInteger("Form", "curr50", 0), -362);
}

TEST_F(IniFileTest, WritingKeepsEverythingElseByteForByte) {
    write("; my notes\r\n[Form]\r\nSoundOn = 0\r\nextra=keep me\r\n\r\n[Window]\r\nleft=5\r\n; end");
    TIniFile ini(path);
    ini.WriteBool("Form", "soundon", true);   // rewritten in place, spelling kept
    ini.WriteInteger("Form", "nsize", 5);     // appended after the section's last key
    ini.WriteInteger("Window", "top", 7);     // appended to the other section
    ini.WriteInteger("Colours", "base", 1);   // a new section at the end
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(),
              "; my notes\r\n[Form]\r\nSoundOn =1\r\nextra=keep me\r\nnsize=5\r\n\r\n[Window]\r\nleft=5\r\n"
              "top=7\r\n; end\r\n[Colours]\r\nbase=1\r\n");
}

TEST_F(IniFileTest, RewritingAKeyTwiceChangesOnlyItsLine) {
    write("[Form]\nnsize=3\nshape=0\n");
    TIniFile ini(path);
    ini.WriteInteger("Form", "NSIZE", 4);
    ini.WriteInteger("Form", "nsize", 5);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), "[Form]\nnsize=5\nshape=0\n");
}

TEST_F(IniFileTest, FailedUpdateKeepsTheOldFile) {
    write("[Form]\nnsize=4\n");
    TIniFile ini(path);
    ini.WriteInteger("Form", "nsize", 5);

    // A folder that does not exist.
    TIniFile elsewhere(dir + "/missing/QUORVEL.DAT");
    elsewhere.WriteInteger("Form", "nsize", 5);
    EXPECT_FALSE(elsewhere.updateFile());

    // The settings path is taken by a folder: the rename fails, and the
    // temporary file is gone again.
    const std::string taken = dir + "/TAKEN.DAT";
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    TIniFile blocked(taken);
    blocked.WriteInteger("Form", "nsize", 5);
    EXPECT_FALSE(blocked.updateFile());
    EXPECT_EQ(filesInDir(), 2);

    // A folder that may not be written (the super-user may write anyway).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
        EXPECT_FALSE(ini.updateFile());
        ::chmod(dir.c_str(), 0700);
    }
    EXPECT_EQ(read(), "[Form]\nnsize=4\n");
    EXPECT_EQ(filesInDir(), 2);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), "[Form]\nnsize=5\n");
}

}  // namespace
}  // namespace platform
