// Where the settings file is read and written: the installed game only in
// the player's configuration folder; a copy elsewhere beside the program
// when its folder can be written, else in the player's folder, with a file
// beside the program read first.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "support/GameFixture.h"
#include "shell/SettingsLocation.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// What a folder holds besides the player's records the game keeps in files
// of their own (statistics, a kept game).
long entriesBesideRecords(const fs::path& folder) {
    // The walk does not go into subfolders, and a symbolic link counts as one entry whether or not
    // its target exists. AStrangersLinkIsNotSavedThrough relies on both when it expects exactly 1.
    long n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        n += e.path().extension() != ".stats" && e.path().extension() != ".game";
    return n;
}

// Each row hands chooseSettingsFiles a place written out by hand, so the choice is tested apart
// from settingsPlaceOf, which gathers the same facts from the real machine. The folder under the
// configuration home is named quorvel in each case, while the file takes the program's name:
// /opt/bin/stacks.x with /cfg gives /cfg/quorvel/stacks.DAT.
TEST(SettingsChoice, InstalledInThePlayersFolderElseBesideTheProgramWhenItCan) {
    constexpr bool kInstalled = true, kCopy = false, kWritable = true, kReadOnly = false;
    const struct {
        const char* what;
        // Filled by position: program path, folder writable, XDG_CONFIG_HOME, HOME, installed.
        // Swapping the two flags would still compile, which is why the rows use the named
        // constants.
        SettingsPlace place;
        // Empty when there is no separate file to read first: for a portable copy the file beside
        // the program is already `own`, and an installed game does not look beside itself.
        const char* beside;  // read first
        // Empty just in the last row, where an installed game has no home to write to and must not
        // fall back to its own folder.
        const char* own;     // read last and written
        // False whenever `own` lies beside the program or is empty, since there is then no
        // player's folder to make.
        bool playersFolder;  // made at the first save
    } cases[] = {
        {"a portable copy", {"/games/q/quorvel", kWritable, "/cfg", "/home/p", kCopy}, "", "/games/q/quorvel.DAT",
         false},
        {"a portable copy, extension replaced", {"/games/q/quorvel.bin", kWritable, "", "", kCopy}, "",
         "/games/q/quorvel.DAT", false},
        {"a copy in a folder it cannot write, XDG_CONFIG_HOME set", {"/opt/q/quorvel", kReadOnly, "/cfg", "/home/p", kCopy},
         "/opt/q/quorvel.DAT", "/cfg/quorvel/quorvel.DAT", true},
        {"a copy in a folder it cannot write, XDG_CONFIG_HOME not set",
         {"/opt/q/quorvel", kReadOnly, "", "/home/p", kCopy}, "/opt/q/quorvel.DAT",
         "/home/p/.config/quorvel/quorvel.DAT", true},
        {"a copy in a folder it cannot write, XDG_CONFIG_HOME relative (to be ignored)",
         {"/opt/q/quorvel", kReadOnly, "cfg", "/home/p", kCopy}, "/opt/q/quorvel.DAT",
         "/home/p/.config/quorvel/quorvel.DAT", true},
        {"a copy under another name", {"/opt/bin/stacks.x", kReadOnly, "/cfg", "", kCopy}, "/opt/bin/stacks.DAT",
         "/cfg/quorvel/stacks.DAT", true},
        {"a copy, no home anywhere: the old place, whose write fails and says so",
         {"/opt/q/quorvel", kReadOnly, "", "", kCopy}, "", "/opt/q/quorvel.DAT", false},
        {"installed", {"/usr/games/quorvel", kReadOnly, "/cfg", "/home/p", kInstalled}, "",
         "/cfg/quorvel/quorvel.DAT", true},
        {"installed, XDG_CONFIG_HOME not set", {"/usr/games/quorvel", kReadOnly, "", "/home/p", kInstalled}, "",
         "/home/p/.config/quorvel/quorvel.DAT", true},
        {"installed, run by root, who can write beside it",
         {"/usr/games/quorvel", kWritable, "", "/root", kInstalled}, "", "/root/.config/quorvel/quorvel.DAT", true},
        {"installed, XDG_CONFIG_HOME relative", {"/usr/games/quorvel", kWritable, "cfg", "/root", kInstalled}, "",
         "/root/.config/quorvel/quorvel.DAT", true},
        {"installed, no home anywhere: no file at all", {"/usr/games/quorvel", kWritable, "", "", kInstalled}, "",
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsFiles files = chooseSettingsFiles(c.place);
        EXPECT_EQ(files.beside, c.beside);
        EXPECT_EQ(files.own, c.own);
        EXPECT_EQ(files.playersFolder, c.playersFolder);
    }
}

// Sets or removes an environment variable for one test.
class ScopedEnv {
public:
    // A null value means the variable is removed for the scope, which is not the same as setting
    // it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv or unsetenv runs, because the pointer from getenv
        // may no longer be valid after the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // by the tests do.
    const char* name_;
    // No value means the variable was not set before, so the destructor removes it instead of
    // leaving it set but empty.
    std::optional<std::string> old_;
};

// Gives each test a fresh tree under the temporary folder, with prog for the program and home for
// the player. The process id in the name keeps test processes running side by side apart; tests
// within one process reuse the same path, one after another.
class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("settings_location_" + std::to_string(::getpid()));
        // Clears what a run that ended without TearDown may have left under the same process id.
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "home");
    }
    void TearDown() override {
        std::error_code ignored;
        // TheMachineDecides takes write permission away from prog, and an ordinary account cannot
        // delete entries in such a folder. Permission therefore comes back before remove_all, and
        // errors are ignored so that cleaning up does not throw.
        fs::permissions(root / "prog", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    // SetUp makes the folder but not this file, so a test that needs a program there has to create
    // it.
    std::string program() const { return (root / "prog" / "quorvel").string(); }
    fs::path root;
};

// The two environments sit in blocks of their own, so the first pair of ScopedEnv objects has
// restored the variables before the second pair changes them.
TEST_F(SettingsFolders, TheMachineDecides) {
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        const ScopedEnv home("HOME", "/home/p");
        // The folder given as the installed one is not created, so this program must count as a
        // copy.
        const SettingsPlace place = settingsPlaceOf(program(), (root / "installed").string());
        EXPECT_TRUE(place.folderWritable);
        EXPECT_FALSE(place.installed);
        EXPECT_EQ(place.configHome, "/cfg");
        EXPECT_EQ(place.home, "/home/p");
        EXPECT_EQ(chooseSettingsFiles(place).own, (root / "prog" / "quorvel.DAT").string());
    }
    {
        const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        const ScopedEnv home("HOME", nullptr);
        const SettingsPlace place = settingsPlaceOf("/no-such-folder-here/quorvel");
        EXPECT_FALSE(place.folderWritable);
        EXPECT_EQ(place.configHome, "");
        // Without $HOME, the account's own home folder.
        EXPECT_FALSE(place.home.empty());
    }
    if (::geteuid() != 0) {
        // (Root writes anywhere, so only an ordinary account can see this.)
        fs::permissions(root / "prog", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(settingsPlaceOf(program()).folderWritable);
    }
}

// The installed program is told by the real folders, whatever links lead to
// them.
TEST_F(SettingsFolders, TheInstalledProgramIsKnownByItsRealFolder) {
    fs::create_directories(root / "usr" / "games" / "sub");
    fs::create_directories(root / "usr" / "games2");
    fs::create_directories(root / "elsewhere");
    // Empty files are enough, as nothing is run; they give the links below something real to
    // resolve to.
    for (const char* program : {"usr/games/quorvel", "usr/games/sub/quorvel", "usr/games2/quorvel", "prog/quorvel"})
        std::ofstream(root / program) << "";
    fs::create_directory_symlink(root / "usr" / "games", root / "linked-games");
    fs::create_symlink(root / "usr" / "games" / "quorvel", root / "elsewhere" / "quorvel");
    fs::create_symlink(root / "prog" / "quorvel", root / "usr" / "games" / "portable");
    const std::string installed = (root / "usr" / "games").string();
    // The program's links are resolved first, then its folder must equal the resolved installed
    // folder. For example, elsewhere/quorvel leads to usr/games/quorvel, whose folder matches, so
    // true; usr/games/portable leads to prog/quorvel, so false. Comparing by prefix would wrongly
    // accept usr/games2 and usr/games/sub.
    const struct {
        const char* what;
        std::string program;
        std::string installedFolder;
        bool expected;
    } cases[] = {
        {"the program in the installed folder", installed + "/quorvel", installed, true},
        {"the same folder named with a trailing slash and a dot", installed + "/./quorvel", installed + "/", true},
        {"started through a linked folder", (root / "linked-games" / "quorvel").string(), installed, true},
        {"the installed folder named through a link", installed + "/quorvel", (root / "linked-games").string(),
         true},
        {"started through a link to the installed program", (root / "elsewhere" / "quorvel").string(), installed,
         true},
        {"a link in the installed folder to a copy elsewhere", installed + "/portable", installed, false},
        {"a folder below the installed one", installed + "/sub/quorvel", installed, false},
        {"a folder that begins like it", (root / "usr" / "games2" / "quorvel").string(), installed, false},
        {"a copy elsewhere", program(), installed, false},
        {"an installed folder that does not exist", (root / "gone" / "quorvel").string(),
         (root / "gone").string(), false},
        {"no installed folder", installed + "/quorvel", "", false},
        {"a relative installed folder", installed + "/quorvel", "usr/games", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settingsPlaceOf(c.program, c.installedFolder).installed, c.expected);
    }
}

// A file that cannot be opened gives an empty string, not an error, so a test that cares whether
// the file exists must check that separately.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The temporary stream closes at the end of its statement, so the
// text can be read back as soon as this returns.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The game window of a program in root/prog, as main sets it up.
class InstalledGame : public SettingsFolders {
protected:
    void SetUp() override {
        SettingsFolders::SetUp();
        startHeadless();
        platform::setSoundRecorder(true, nullptr);
        platform::setMessageRecorder(true);
        platform::clearRecordedMessages();
    }
    // The chosen files are set for the whole process, so they are cleared before the base class
    // deletes the folders they point into.
    void TearDown() override {
        useSettingsFiles({});
        SettingsFolders::TearDown();
    }
    // Whether the folder is writable is passed in, not asked of the disk, so the result is the
    // same for root and for an ordinary account. SetUp does not create root/config, which leaves
    // making it to the save.
    SettingsFiles filesFor(bool folderWritable, bool installed = false) const {
        return chooseSettingsFiles(
            {program(), folderWritable, (root / "config").string(), (root / "home").string(), installed});
    }
    // Starts the game with these files, lets `play` act, then quits.
    template <class Play>
    void runGame(const SettingsFiles& files, Play play) {
        // The files must be set before the form is built. GameOptions carries just `own`; the file
        // beside the program reaches the game through this call.
        useSettingsFiles(files);
        resetSequenceResume();
        resetFirstResizeCounter();
        TJForm game(GameOptions{files.own});
        play(game);
        game.saveSettingsAndQuit();
        // No message may appear from start to quit; if one does, the first one's text is shown
        // with the failure.
        EXPECT_EQ(platform::recordedMessageCount(), 0) << platform::recordedMessageText(0);
    }
    fs::path beside() const { return root / "prog" / "quorvel.DAT"; }
    fs::path own() const { return root / "config" / "quorvel" / "quorvel.DAT"; }
};

TEST_F(InstalledGame, FolderIsMadeAndTheSettingsSurviveARestart) {
    const SettingsFiles files = filesFor(false);
    ASSERT_EQ(files.own, own().string());
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 3);
        game.soundOn = 0;
        game.changeGameSize(4);
    });
    ASSERT_TRUE(fs::exists(own()));
    EXPECT_FALSE(fs::exists(beside()));
    // The folder made by the save is open to its owner alone, mode 0700.
    EXPECT_EQ(fs::status(own().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string first = slurp(own());
    EXPECT_NE(first.find("nsize=4"), std::string::npos) << first;
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 4);
        EXPECT_FALSE(game.soundOn);
    });
    // A run that changes nothing must write back exactly the same bytes.
    EXPECT_EQ(slurp(own()), first);
}

TEST_F(InstalledGame, AFileBesideTheProgramIsReadFirst) {
    write(beside(), "[Form]\nnsize=5\nshape=1\nsoundon=0\n");
    const std::string besideText = slurp(beside());
    const SettingsFiles files = filesFor(false);
    // Only the file beside the program: its values, written to the player's copy.
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 5);
        EXPECT_EQ(game.shape, kBlocks);
        EXPECT_FALSE(game.soundOn);
    });
    EXPECT_EQ(slurp(beside()), besideText);
    EXPECT_NE(slurp(own()).find("nsize=5"), std::string::npos);
    // The player's own file says otherwise: it wins, key by key.
    write(own(), "[Form]\nnsize=4\n");
    // The player's file now holds nsize alone, so size 4 replaces 5, while shape=1 and soundon=0
    // still come from the file beside the program.
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 4);
        EXPECT_EQ(game.shape, kBlocks);
        EXPECT_FALSE(game.soundOn);
    });
    EXPECT_EQ(slurp(beside()), besideText);
}

TEST_F(InstalledGame, APortableCopyKeepsItsFileBesideIt) {
    write(beside(), "[Form]\nnsize=5\n");
    write(own(), "[Form]\nnsize=4\nshape=2\n");
    const std::string ownText = slurp(own());
    // The two files disagree on nsize, 5 beside the program and 4 in the player's folder, so the
    // size at start shows which one was read.
    const SettingsFiles files = filesFor(true);
    EXPECT_EQ(files.beside, "");
    EXPECT_EQ(files.own, beside().string());
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 5);
        EXPECT_EQ(game.shape, kPyramids);
        game.changeGameSize(3);
    });
    EXPECT_NE(slurp(beside()).find("nsize=3"), std::string::npos);
    EXPECT_EQ(slurp(own()), ownText);
}

// Whoever runs it, root included, who may write beside the program.
TEST_F(InstalledGame, TheInstalledGameNeitherReadsNorWritesBesideItself) {
    write(beside(), "[Form]\nnsize=5\nshape=1\n");
    const std::string besideText = slurp(beside());
    // Writable and installed together: being installed must win over being able to write beside
    // the program.
    const SettingsFiles files = filesFor(true, true);
    ASSERT_EQ(files.own, own().string());
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 3);
        EXPECT_EQ(game.shape, kPyramids);
        game.changeGameSize(4);
    });
    EXPECT_EQ(slurp(beside()), besideText);
    EXPECT_EQ(fs::status(own().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_NE(slurp(own()).find("nsize=4"), std::string::npos);
    EXPECT_EQ(slurp(own()).find("shape=1"), std::string::npos);
    runGame(files, [](TJForm& game) { EXPECT_EQ(game.board.gameSize, 4); });
    // Nothing else was made beside the program.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "prog"), fs::directory_iterator()), 1);
}

// Someone else's link in place of the player's file: the save says it could
// not write, and writes nothing, there or where the link points.
TEST_F(InstalledGame, AStrangersLinkIsNotSavedThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another owner takes root to make";
    const fs::path target = root / "home" / "theirs.DAT";
    write(target, "[Form]\nnsize=4\n");
    fs::create_directories(own().parent_path());
    // The order matters: the second pass deletes the target and nothing makes it again.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to no file" : "a link to a file");
        if (dangling) fs::remove(target);
        fs::remove(own());
        fs::create_symlink(target, own());
        // lchown changes the owner of the link itself; chown would follow it to the target, and
        // fail when there is none. runGame is not used below because it demands that no message
        // appears.
        ASSERT_EQ(::lchown(own().c_str(), 4343, 4343), 0);
        const SettingsFiles files = filesFor(false, true);
        useSettingsFiles(files);
        platform::clearRecordedMessages();
        TJForm game(GameOptions{files.own});
        game.changeGameSize(5);
        game.saveSettingsAndQuit();
        ASSERT_EQ(platform::recordedMessageCount(), 1);
        EXPECT_EQ(std::string(platform::recordedMessageText(0)), "Unable to write to " + own().string());
        // The link must still be there, not replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(own()));
        if (dangling) {
            EXPECT_FALSE(fs::exists(target));
        } else {
            EXPECT_EQ(slurp(target), "[Form]\nnsize=4\n");
        }
        // The link is the one entry allowed, so a temporary file left by the failed save would be
        // noticed.
        EXPECT_EQ(entriesBesideRecords(own().parent_path()), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "home"), fs::directory_iterator()), dangling ? 0 : 1);
    }
}

TEST_F(InstalledGame, AGameGivenAnotherFileReadsOnlyThat) {
    // The headless driver's --settings file is not the program's.
    write(beside(), "[Form]\nnsize=5\n");
    // The program's own choice still names a file beside it with nsize=5, yet the form is given
    // another file. Size 3, the default, shows that nsize=5 was not read, and the missing config
    // folder shows that the save did not go to the player's file.
    useSettingsFiles(filesFor(false));
    const fs::path other = root / "other.DAT";
    write(other, "[Form]\nshape=1\n");
    resetSequenceResume();
    TJForm game(GameOptions{other.string()});
    EXPECT_EQ(game.board.gameSize, 3);
    EXPECT_EQ(game.shape, kBlocks);
    game.saveSettingsAndQuit();
    EXPECT_FALSE(fs::exists(root / "config"));
}

}  // namespace
}  // namespace quorvel::test
