// Where the settings file is read and written: beside the program when its
// folder can be written, else in the player's configuration folder, with a
// file beside the program read first.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/GameFixture.h"
#include "shell/SettingsLocation.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

TEST(SettingsChoice, BesideTheProgramOrInThePlayersFolder) {
    const struct {
        const char* what;
        SettingsPlace place;
        const char* beside;  // read first
        const char* own;     // read last and written
    } cases[] = {
        {"a portable copy", {"/games/q/quorvel", true, "/cfg", "/home/p"}, "", "/games/q/quorvel.DAT"},
        {"a portable copy, extension replaced", {"/games/q/quorvel.bin", true, "", ""}, "", "/games/q/quorvel.DAT"},
        {"installed, XDG_CONFIG_HOME set", {"/usr/bin/quorvel", false, "/cfg", "/home/p"},
         "/usr/bin/quorvel.DAT", "/cfg/quorvel/quorvel.DAT"},
        {"installed, XDG_CONFIG_HOME not set", {"/usr/bin/quorvel", false, "", "/home/p"},
         "/usr/bin/quorvel.DAT", "/home/p/.config/quorvel/quorvel.DAT"},
        {"installed, XDG_CONFIG_HOME relative (to be ignored)", {"/usr/bin/quorvel", false, "cfg", "/home/p"},
         "/usr/bin/quorvel.DAT", "/home/p/.config/quorvel/quorvel.DAT"},
        {"installed under another name", {"/opt/bin/stacks.x", false, "/cfg", ""},
         "/opt/bin/stacks.DAT", "/cfg/quorvel/stacks.DAT"},
        {"installed, no home anywhere: the old place, whose write fails and says so",
         {"/usr/bin/quorvel", false, "", ""}, "", "/usr/bin/quorvel.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsFiles files = chooseSettingsFiles(c.place);
        EXPECT_EQ(files.beside, c.beside);
        EXPECT_EQ(files.own, c.own);
    }
}

// Sets or removes an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("settings_location_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "home");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root / "prog", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    std::string program() const { return (root / "prog" / "quorvel").string(); }
    fs::path root;
};

TEST_F(SettingsFolders, TheMachineDecides) {
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        const ScopedEnv home("HOME", "/home/p");
        const SettingsPlace place = settingsPlaceOf(program());
        EXPECT_TRUE(place.folderWritable);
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

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    void TearDown() override {
        useSettingsFiles({});
        SettingsFolders::TearDown();
    }
    SettingsFiles filesFor(bool folderWritable) const {
        return chooseSettingsFiles({program(), folderWritable, (root / "config").string(), (root / "home").string()});
    }
    // Starts the game with these files, lets `play` act, then quits.
    template <class Play>
    void runGame(const SettingsFiles& files, Play play) {
        useSettingsFiles(files);
        resetSequenceResume();
        resetFirstResizeCounter();
        TJForm game(GameOptions{files.own});
        play(game);
        game.saveSettingsAndQuit();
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
    EXPECT_EQ(fs::status(own().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string first = slurp(own());
    EXPECT_NE(first.find("nsize=4"), std::string::npos) << first;
    runGame(files, [](TJForm& game) {
        EXPECT_EQ(game.board.gameSize, 4);
        EXPECT_FALSE(game.soundOn);
    });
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

TEST_F(InstalledGame, AGameGivenAnotherFileReadsOnlyThat) {
    // The headless driver's --settings file is not the program's.
    write(beside(), "[Form]\nnsize=5\n");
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
