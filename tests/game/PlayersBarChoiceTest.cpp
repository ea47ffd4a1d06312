// Whether the player's bar is hidden is kept in the player's own section of
// the settings file, beside the zoom; the design's section keeps its keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/QuorvelUnit.h"
#include "support/HeadlessApplication.h"

namespace quorvel::test {
namespace {

// A file that can't be opened reads as an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayersBarChoice : public ::testing::Test {
protected:
    void SetUp() override {
        startHeadless();
        recordSoundsAndMessages(QUORVEL_BINARY_DIR);
        // mkdtemp overwrites the X's in place, so this must be a writable array.
        char folder[] = "/tmp/quorvel-bar-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        path = std::string(folder) + "/q.DAT";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty folder; cutting the path at its
        // last slash gives that folder.
        std::remove(path.c_str());
        ::rmdir(path.substr(0, path.rfind('/')).c_str());
    }
    // The temporary stream closes as the statement ends, so the text is in the file before a form
    // is constructed.
    void write(const std::string& text) { std::ofstream(path) << text; }
    std::string path;
};

TEST_F(PlayersBarChoice, ReadsOnlyHiddenOrShown) {
    struct Case {
        const char* inFile;
        const char* read;
    };
    // An unknown word reads the same as an empty value: no choice.
    for (const Case& c : {Case{"hidden", "hidden"}, Case{"shown", "shown"}, Case{"maybe", ""}, Case{"", ""}}) {
        write(std::string("[Player]\nbar=") + c.inFile + "\n");
        TJForm game(GameOptions{path});
        EXPECT_EQ(game.keptBar, c.read) << c.inFile;
    }
}

TEST_F(PlayersBarChoice, TheChoiceIsWrittenToThePlayersSection) {
    write("[Form]\nnsize=4\n");
    {
        // The block destroys this form before the file is checked and a second form reads it.
        TJForm game(GameOptions{path});
        EXPECT_EQ(game.keptBar, "");
        game.writeSettings();
        EXPECT_EQ(fileText(path).find("bar="), std::string::npos) << "no choice made, none written";
        game.keptBar = "hidden";
        game.writeSettings();
    }
    const std::string text = fileText(path);
    const std::size_t player = text.find("[Player]"), key = text.find("bar=hidden"), form = text.find("[Form]");
    ASSERT_NE(player, std::string::npos) << text;
    ASSERT_NE(key, std::string::npos) << text;
    // The key belongs to the nearest header above it, so [Form] must not stand between [Player]
    // and the key: [Player], [Form], bar would fail. A missing [Form] gives npos, the largest
    // value, and passes.
    EXPECT_TRUE(player < key && (form < player || key < form)) << text;
    TJForm again(GameOptions{path});
    EXPECT_EQ(again.keptBar, "hidden");
}

}  // namespace
}  // namespace quorvel::test
