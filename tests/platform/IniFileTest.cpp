// The settings file: reading rules, what writing keeps, and the crash-safe
// update.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/IniFile.h"

namespace quorvel::test {
namespace {

using namespace platform;
namespace fs = std::filesystem;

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
    int filesInDir() const { return filesIn(dir); }
    static int filesIn(const std::string& folder) {
        std::FILE* p = ::popen(("ls -A '" + folder + "' | wc -l").c_str(), "r");
        int n = -1;
        if (p) {
            if (std::fscanf(p, "%d", &n) != 1) n = -1;
            ::pclose(p);
        }
        return n;
    }
    static bool isRegular(const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    static mode_t modeOf(const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static std::string linkOf(const std::string& p) {
        char buf[4096];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
    }
    // Every version of the file is the same keys with one value throughout,
    // so any mix of two versions, or a cut, shows.
    static std::string uniform(int value) {
        std::string text = "[Form]\n";
        for (int k = 0; k < kUniformKeys; ++k) text += "key" + std::to_string(k) + "=" + std::to_string(value) + "\n";
        return text;
    }
    bool saveUniform(int value) const {
        TIniFile ini(path);
        for (int k = 0; k < kUniformKeys; ++k) ini.WriteInteger("Form", ("key" + std::to_string(k)).c_str(), value);
        return ini.updateFile();
    }
    static constexpr int kUniformKeys = 60;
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

// A FIFO, a device or a huge file in place of the settings file reads as no
// file (at once, without reading it). The save puts a regular file in place
// of the FIFO or the device; a regular file it could not read is kept as it
// is, and the save fails.
TEST_F(IniFileTest, OnlyARegularFileOfASaneSizeIsRead) {
    const std::string settings = "[Form]\nnsize=4\n";
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const std::string& settings);
        int expected;
        bool saved;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 3,
         true},
        {"a link to a device",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }, 3,
         true},
        {"exactly 1 MB",
         [](const std::string& p, const std::string& s) {
             std::ofstream(p, std::ios::binary) << s << ";" << std::string((1u << 20) - s.size() - 2, 'x') << "\n";
         },
         4, true},
        {"a byte more than 1 MB",
         [](const std::string& p, const std::string& s) {
             std::ofstream(p, std::ios::binary) << s << ";" << std::string((1u << 20) - s.size() - 1, 'x') << "\n";
         },
         3, false},
        {"a sparse 1 GB file",
         [](const std::string& p, const std::string& s) {
             std::ofstream(p, std::ios::binary) << s;
             ASSERT_EQ(::truncate(p.c_str(), off_t(1) << 30), 0);
         },
         3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path.c_str());
        c.make(path, settings);
        struct stat made {};
        ::lstat(path.c_str(), &made);
        // Something that waits on the FIFO's other end would be fed the
        // settings; nothing may wait there.
        std::thread feeder([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (std::chrono::steady_clock::now() < until) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    struct stat st {};
                    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
                        EXPECT_EQ(::write(fd, settings.data(), settings.size()), ssize_t(settings.size()));
                    }
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        TIniFile ini(path);
        feeder.join();
        EXPECT_EQ(ini.ReadInteger("Form", "nsize", 3), c.expected);
        // (Rewritten in place: the file of exactly 1 MB stays that size.)
        ini.WriteInteger("Form", "nsize", 5);
        ASSERT_EQ(ini.updateFile(), c.saved);
        EXPECT_TRUE(isRegular(path));
        if (c.expected == 3 && c.saved) {
            EXPECT_EQ(read(), "[Form]\nnsize=5\n");
        }
        if (!c.saved) {
            struct stat now {};
            ASSERT_EQ(::lstat(path.c_str(), &now), 0);
            EXPECT_EQ(now.st_size, made.st_size);
            EXPECT_EQ(now.st_ino, made.st_ino);
        }
        EXPECT_EQ(filesInDir(), 1);
    }
}

TEST_F(IniFileTest, ALinkIsSavedThroughInItsTargetsFolder) {
    const std::string real = dir + "/real";
    ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::string link;         // what path links to
        std::string secondLink;   // when set, real/MIDDLE.DAT links there and path to it
        std::string target;       // the file that holds the settings afterwards
        bool existed;
    };
    const Case cases[] = {
        {"a relative link", "real/ONE.DAT", "", real + "/ONE.DAT", true},
        {"an absolute link", real + "/TWO.DAT", "", real + "/TWO.DAT", true},
        {"a link to a link", "real/MIDDLE.DAT", "THREE.DAT", real + "/THREE.DAT", true},
        {"a link to a file still to be made", "real/FOUR.DAT", "", real + "/FOUR.DAT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path.c_str());
        ::unlink((real + "/MIDDLE.DAT").c_str());
        ASSERT_EQ(::symlink(c.link.c_str(), path.c_str()), 0);
        if (!c.secondLink.empty()) {
            ASSERT_EQ(::symlink(c.secondLink.c_str(), (real + "/MIDDLE.DAT").c_str()), 0);
        }
        if (c.existed) std::ofstream(c.target, std::ios::binary) << "[Form]\nnsize=4\n";
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("Form", "nsize", 3), c.existed ? 4 : 3);
        ini.WriteInteger("Form", "nsize", 5);
        ASSERT_TRUE(ini.updateFile());
        EXPECT_EQ(linkOf(path), c.link);
        EXPECT_TRUE(isRegular(c.target));
        EXPECT_EQ(TIniFile(c.target).ReadInteger("Form", "nsize", 3), 5);
        EXPECT_EQ(TIniFile(path).ReadInteger("Form", "nsize", 3), 5);
        EXPECT_EQ(filesInDir(), 2);  // the link and the folder: no temporary file
    }
    EXPECT_EQ(filesIn(real), 4);  // the four files: no temporary file

    // A link to a FIFO: no settings file, so the link is replaced; the FIFO
    // is left alone.
    const std::string fifo = real + "/PIPE";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::unlink(path.c_str());
    ASSERT_EQ(::symlink(fifo.c_str(), path.c_str()), 0);
    TIniFile piped(path);
    piped.WriteInteger("Form", "nsize", 4);
    ASSERT_TRUE(piped.updateFile());
    EXPECT_TRUE(isRegular(path));
    EXPECT_EQ(read(), "[Form]\nnsize=4\n");
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A link to a folder, and a loop of links: nothing can be saved there.
    for (const char* to : {"real", "QUORVEL.DAT"}) {
        SCOPED_TRACE(to);
        ::unlink(path.c_str());
        ASSERT_EQ(::symlink(to, path.c_str()), 0);
        TIniFile ini(path);
        ini.WriteInteger("Form", "nsize", 4);
        EXPECT_FALSE(ini.updateFile());
        EXPECT_EQ(linkOf(path), to);
    }
}

TEST_F(IniFileTest, TheFileKeepsItsModeAndAReadOnlyOneIsNotReplaced) {
    struct Case {
        mode_t mode;
        bool saved;
    };
    const Case cases[] = {{0600, true}, {0640, true}, {0664, true}, {0604, true},
                          {0444, false}, {0400, false}, {0000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ::unlink(path.c_str());
        write("[Form]\nnsize=4\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        TIniFile ini(path);
        ini.WriteInteger("Form", "nsize", 5);
        EXPECT_EQ(ini.updateFile(), c.saved);
        EXPECT_EQ(modeOf(path), c.mode);
        if (c.mode != 0) {
            EXPECT_EQ(read(), c.saved ? "[Form]\nnsize=5\n" : "[Form]\nnsize=4\n");
        }
        EXPECT_EQ(filesInDir(), 1);
    }
}

TEST_F(IniFileTest, OnlyOurOwnStaleTemporaryFilesAreRemoved) {
    write("[Form]\nnsize=4\n");
    // Left by a save that was killed: the pattern of our new files, lock free.
    const char* stale[] = {".QUORVEL.DAT.saving-a1B2c3", ".QUORVEL.DAT.saving-XXXXXX", ".QUORVEL.DAT.saving-000000"};
    // Whatever else is there is the player's, however alike its name.
    const char* notOurs[] = {"QUORVEL.DAT.tmp-backup", "QUORVEL.DAT.tmp-a1B2c3", ".QUORVEL.DAT.saving-a1B2c",
                             ".QUORVEL.DAT.saving-a1B2c34", ".OTHER.DAT.saving-a1B2c3", ".QUORVEL.DAT.saving-a1B2.3",
                             "QUORVEL.DAT.saving-a1B2c3", "QUORVEL.DAT.bak"};
    for (const char* name : stale) std::ofstream(dir + "/" + name) << "[Form]\nnsi";
    for (const char* name : notOurs) std::ofstream(dir + "/" + name) << "keep";
    // A file of our pattern that something holds a lock on is in use.
    const std::string busy = dir + "/.QUORVEL.DAT.saving-busy00";
    std::ofstream(busy) << "[Form]\n";
    const int busyFd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(busyFd, 0);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
    // Of our pattern but not a file.
    ASSERT_EQ(::mkdir((dir + "/.QUORVEL.DAT.saving-folder").c_str(), 0700), 0);

    TIniFile ini(path);
    ini.WriteInteger("Form", "nsize", 5);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), "[Form]\nnsize=5\n");
    for (const char* name : stale) EXPECT_FALSE(isRegular(dir + "/" + name)) << name;
    for (const char* name : notOurs) EXPECT_TRUE(isRegular(dir + "/" + name)) << name;
    EXPECT_TRUE(isRegular(busy));
    ::close(busyFd);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_FALSE(isRegular(busy));
    EXPECT_EQ(filesInDir(), 1 + int(std::size(notOurs)) + 1);
}

// A game killed at any moment of its save leaves the old file or the new
// one, whole; the next save leaves no temporary file behind.
TEST_F(IniFileTest, AKillDuringASaveLeavesTheOldOrTheNewFileWhole) {
    const auto contents = uniform;
    const auto save = [&](int value) { return saveUniform(value); };
    ASSERT_TRUE(save(0));
    std::mt19937 random(20240611u);
    int lastSeen = 0, killedWithTempFile = 0;
    // A busy machine (the sanitizers, every core taken) can let a kill come
    // before the child has saved once; each round without progress gives
    // the next child longer, so the saves go on whatever the machine's pace.
    int roundsWithoutProgress = 0;
    constexpr int kKills = 300;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int value = lastSeen + 1;; ++value)
                if (!save(value)) ::_exit(2);
        }
        const int slowMachineExtra = std::min(roundsWithoutProgress, 50) * 2000;
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000 + slowMachineExtra));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;

        const int value = TIniFile(path).ReadInteger("Form", "key0", -1);
        ASSERT_GE(value, lastSeen) << "round " << round;
        ASSERT_EQ(read(), contents(value)) << "round " << round;
        roundsWithoutProgress = value > lastSeen ? 0 : roundsWithoutProgress + 1;
        lastSeen = value;
        if (filesInDir() > 1) ++killedWithTempFile;
    }
    ASSERT_TRUE(save(lastSeen + 1));
    EXPECT_EQ(filesInDir(), 1);
    EXPECT_EQ(read(), contents(lastSeen + 1));
    // The kills did land inside saves, and the saves did go on.
    EXPECT_GT(killedWithTempFile, 0);
    EXPECT_GT(lastSeen, 0);
}

// Games quitting at the same moment: every save succeeds, and the file is
// one of them, whole.
TEST_F(IniFileTest, GamesSavingAtOnceAllSucceed) {
    constexpr int kGames = 4, kSaves = 100;
    ASSERT_TRUE(saveUniform(0));
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> games;
    for (int g = 1; g <= kGames; ++g) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(go[1]);
            char c;
            while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
            }
            for (int s = 1; s <= kSaves; ++s)
                if (!saveUniform(g * 1000 + s)) ::_exit(1);
            ::_exit(0);
        }
        games.push_back(child);
    }
    // Closing the pipe starts them all at once.
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game's save failed: " << status;
    }
    const int value = TIniFile(path).ReadInteger("Form", "key0", -1);
    EXPECT_EQ(read(), uniform(value));
    // The last file in place is the last save of the game that ended last.
    EXPECT_EQ(value % 1000, kSaves);
    EXPECT_EQ(filesInDir(), 1);
}

// Whatever the game writes, it reads again: a file that would grow past what
// the reader takes is not written, and the old one stays.
TEST_F(IniFileTest, TheWriterWritesNoMoreThanTheReaderReads) {
    constexpr std::size_t kLimit = 1u << 20;
    const std::string ours = "[Form]\nnsize=5\n";
    for (const std::size_t over : {0u, 1u}) {
        SCOPED_TRACE(over);
        // Lines the game keeps but does not use, just under the limit.
        const std::string kept = "[Notes]\n;" + std::string(kLimit - ours.size() - 10 + over, 'x') + "\n";
        write(kept);
        TIniFile ini(path);
        ini.WriteInteger("Form", "nsize", 5);
        EXPECT_EQ(ini.updateFile(), over == 0);
        const std::string now = read();
        EXPECT_EQ(now.size(), over == 0 ? kLimit : kept.size());
        EXPECT_TRUE(now == (over == 0 ? kept + ours : kept));
        EXPECT_EQ(TIniFile(path).ReadInteger("Form", "nsize", 3), over == 0 ? 5 : 3);
        EXPECT_EQ(filesInDir(), 1);
    }
}

// Only a link of the player's own, or of root's, is saved through: anyone
// else's link may name a file the player never meant to give the game, so
// the save is refused and nothing is written anywhere.
TEST_F(IniFileTest, OnlyThePlayersAndRootsLinksAreSavedThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of other owners take root to make";
    // The player is an ordinary account, so that its links and root's differ.
    constexpr uid_t kPlayer = 4242, kStranger = 4343, kRoot = 0;
    struct Case {
        const char* what;
        std::vector<uid_t> owners;  // of the links from the settings path on
        bool targetExists;
        bool saved;
    };
    const Case cases[] = {
        {"the player's link", {kPlayer}, true, true},
        {"root's link", {kRoot}, true, true},
        {"root's link to the player's link", {kRoot, kPlayer}, true, true},
        {"the player's link to no file yet: made", {kPlayer}, false, true},
        {"a stranger's link", {kStranger}, true, false},
        {"a stranger's link to no file", {kStranger}, false, false},
        {"the player's link to a stranger's link", {kPlayer, kStranger}, true, false},
        {"a stranger's link to the player's link", {kStranger, kPlayer}, true, false},
    };
    const std::string real = dir + "/real";
    const std::string before = "[Form]\nnsize=4\n";
    ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(::chown(dir.c_str(), kPlayer, kPlayer), 0);
    ASSERT_EQ(::chown(real.c_str(), kPlayer, kPlayer), 0);
    int realFiles = 0;
    const auto at = [&](std::size_t i, const std::string& name) { return real + "/" + std::to_string(i) + name; };
    const auto settingsOf = [&](std::size_t i) { return dir + "/" + std::to_string(i) + ".DAT"; };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (c.targetExists) {
            std::ofstream(at(i, ".DAT"), std::ios::binary) << before;
            ASSERT_EQ(::chown(at(i, ".DAT").c_str(), kPlayer, kPlayer), 0);
            ++realFiles;
        }
        std::string from = settingsOf(i);
        for (std::size_t hop = 0; hop < c.owners.size(); ++hop) {
            const std::string to = hop + 1 < c.owners.size() ? at(i, ".link" + std::to_string(hop)) : at(i, ".DAT");
            ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0);
            ASSERT_EQ(::lchown(from.c_str(), c.owners[hop], c.owners[hop]), 0);
            from = to;
        }
        realFiles += int(c.owners.size()) - 1;
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0) ::_exit(3);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            TIniFile ini(settingsOf(i));
            ini.WriteInteger("Form", "nsize", 5);
            EXPECT_EQ(ini.updateFile(), cases[i].saved);
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string target = at(i, ".DAT");
        if (c.saved) {
            EXPECT_EQ(TIniFile(target).ReadInteger("Form", "nsize", 3), 5);
            if (!c.targetExists) ++realFiles;
        } else if (c.targetExists) {
            std::ifstream in(target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        }
        EXPECT_EQ(linkOf(settingsOf(i)), c.owners.size() > 1 ? at(i, ".link0") : target);
    }
    // Nothing else was made, in either folder.
    EXPECT_EQ(filesInDir(), int(std::size(cases)) + 1);
    EXPECT_EQ(filesIn(real), realFiles);
}

}  // namespace
}  // namespace quorvel::test
