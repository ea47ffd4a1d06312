// Deal codes played in the game, the statistics and the game kept at quit,
// on the real game window with its files in a folder of the test's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/DealCode.h"
#include "support/GameDump.h"
#include "support/GameProgram.h"
#include "support/HandBoard.h"
#include "support/HeadlessApplication.h"
#include "support/PlaySteps.h"
#include "shell/About.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        startHeadless();
        platform::setScreenSize(1024, 768);
        recordSoundsAndMessages(QUORVEL_BINARY_DIR);
        folder = fs::path(::testing::TempDir()) / ("player_records_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        game.reset();
        about.reset();
        fs::remove_all(folder);
    }

    // A run of the program: the window shown, as at start-up.
    TJForm& start(bool withFiles = true) {
        game.reset();
        about.reset();
        resetSequenceResume();
        resetFirstResizeCounter();
        game = std::make_unique<TJForm>(GameOptions{withFiles ? settings().string() : std::string()});
        about = std::make_unique<TAboutBox>();
        game->showWindow();
        game->deliverPendingPaint();
        return *game;
    }
    void quit() { game->saveSettingsAndQuit(); }

    fs::path settings() const { return folder / "quorvel.DAT"; }
    fs::path statsFile() const { return folder / "quorvel.stats"; }
    fs::path gameFile() const { return folder / "quorvel.game"; }
    void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    TJForm& f() { return *game; }
    Board& b() { return game->board; }

    bool moveSomeRun() { return test::moveSomeRun(f()); }
    // GO until a deal allows two run moves, and make them.
    void playTwoMoves() {
        for (int i = 0; i < 100; ++i) {
            f().GoButtonClick();
            if (moveSomeRun() && moveSomeRun()) return;
        }
        FAIL() << "no deal with two run moves";
    }
    std::string codeOfPresentDeal() { return dealCode(f().play.deal()); }
    // Parts of the dump: the board's cells, and the sequence's values.
    std::string cells() {
        const std::string d = gameDump(f(), {});
        return d.substr(0, d.find("\"columnTop\""));
    }
    std::string records() {
        const std::string d = gameDump(f(), {});
        const std::size_t at = d.find("\"state\"");
        return d.substr(at, d.find("\"track3\"") - at);
    }

    fs::path folder;
    std::unique_ptr<TJForm> game;
    std::unique_ptr<TAboutBox> about;
};

// ---- Deal codes --------------------------------------------------------------

// The third GO of a run deals the same whether or not a code was played
// before it, and the code deals exactly the board its deal had.
TEST_F(Records, ACodeDealsItsBoardAndGoGoesOnAsBefore) {
    start(false);
    f().GoButtonClick();
    const std::string firstCode = codeOfPresentDeal();
    const std::string firstCells = cells();
    f().GoButtonClick();
    f().GoButtonClick();
    const DealIdentity third = f().play.deal();

    start(false);
    f().GoButtonClick();
    f().GoButtonClick();
    const std::string recordsBefore = records();
    std::string why;
    ASSERT_TRUE(f().playCode(firstCode, why)) << why;
    EXPECT_EQ(cells(), firstCells);
    EXPECT_EQ(codeOfPresentDeal(), firstCode);
    EXPECT_EQ(records(), recordsBefore);
    EXPECT_EQ(f().history.undoCount(), 0);
    moveSomeRun();  // the code's deal played a little, then left
    f().GoButtonClick();
    EXPECT_EQ(f().play.deal(), third);
}

TEST_F(Records, ACodeOfAnotherSizeSetsThatSizeUp) {
    start(false);
    f().changeGameSize(5);
    f().GoButtonClick();
    const std::string code = codeOfPresentDeal();
    const std::string dealt = cells();
    f().changeGameSize(3);
    std::string why;
    ASSERT_TRUE(f().playCode(code, why)) << why;
    EXPECT_EQ(b().gameSize, 5);
    EXPECT_EQ(cells(), dealt);
    EXPECT_TRUE(f().BLabel.visible() && f().NLabel.visible());  // the size's key letters
}

TEST_F(Records, ABadCodeSaysWhyAndChangesNothing) {
    start(false);
    playTwoMoves();
    const std::string before = gameDump(f(), {});
    for (const char* bad : {"", "3", "3ABCDE", "9ABCD", "3AB0D", "3ABC!", "  --  "}) {
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_FALSE(f().playCode(bad, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(gameDump(f(), {}), before);
    }
}

// ---- Statistics ----------------------------------------------------------------

TEST_F(Records, StatisticsCountPlayedWonAndUndosAndSurviveARestart) {
    start();
    f().GoButtonClick();
    f().GoButtonClick();  // not played: no move made
    playTwoMoves();
    f().pressKey('U');
    // A nearly empty board the sweep wins.
    layOutByHand(b(), {{{1, 0}, {0, 1}}, {{1, 1}, {0, 0}}, {}, {}});
    f().play.offerSweep();
    f().SweepButtonClick();
    const SizeStatistics& s = f().records.statistics().of(3);
    EXPECT_EQ(s.played, 1);
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.sweepWins, 1);
    EXPECT_EQ(s.streak, 1);
    EXPECT_EQ(s.bestStreak, 1);
    const int sweepMoves = b().movesMade;
    EXPECT_EQ(s.fewestMoves, sweepMoves);
    EXPECT_EQ(s.undos, 1);
    // A deal left played and unwon ends the streak.
    playTwoMoves();
    playTwoMoves();
    EXPECT_EQ(s.streak, 0);
    // The player wins the next with more moves: the last block sent up.
    layOutByHand(b(), {{{0, 2}}, {}, {}, {}});
    b().movesMade = sweepMoves + 5;
    f().clickColumn(0);
    EXPECT_FALSE(f().play.inProgress());
    EXPECT_EQ(s.played, 3);
    EXPECT_EQ(s.won, 2);
    EXPECT_EQ(s.sweepWins, 1);
    EXPECT_EQ(s.streak, 1);
    EXPECT_EQ(s.bestStreak, 1);
    EXPECT_EQ(s.fewestMoves, sweepMoves);
    // Saved at the game's end, before any quit.
    Statistics onDisk;
    ASSERT_TRUE(Statistics::fromText(slurp(statsFile()), onDisk));
    EXPECT_EQ(onDisk.of(3), s);
    const SizeStatistics kept = s;
    quit();

    start();
    EXPECT_EQ(f().records.statistics().of(3), kept);
    EXPECT_EQ(f().records.statistics().of(4), SizeStatistics{});
}

TEST_F(Records, AGarbledStatisticsFileIsIgnoredAndTheGameStarts) {
    for (const char* garbled : {"", "quorvel-statistics 1\nsize=3 played=x\n", "\x01\x02 nonsense",
                                "quorvel-statistics 1\nsize=3 played=1 won=2 sweepWins=0 streak=0 bestStreak=0 "
                                "fewestMoves=none undos=0\n"}) {
        SCOPED_TRACE(garbled);
        write(statsFile(), garbled);
        start();
        EXPECT_EQ(f().records.statistics().of(3), SizeStatistics{});
        f().GoButtonClick();
        EXPECT_GE(b().columnTop[0], 0);  // dealt
        quit();
        Statistics onDisk;
        EXPECT_TRUE(Statistics::fromText(slurp(statsFile()), onDisk));  // replaced by a whole file
    }
}

TEST_F(Records, WithoutASettingsFileNothingIsWritten) {
    start(false);
    playTwoMoves();
    quit();
    EXPECT_TRUE(fs::is_empty(folder));
}

// ---- The kept game -------------------------------------------------------------

// Quit in the middle of a game: the next start shows the start screen as
// ever, and resume brings back the board, the counters, the labels and the
// history.
TEST_F(Records, AGameInProgressSurvivesARestart) {
    start();
    playTwoMoves();
    f().pressKey('U');
    // The search is dealt again by Again or the quick start, not kept.
    const std::string atQuit = gameDump(f(), {"stats", "search", "sounds"});
    quit();
    ASSERT_TRUE(fs::exists(gameFile()));
    const std::string kept = slurp(gameFile());
    fs::remove(gameFile());
    start();
    const std::string startScreen = gameDump(f(), {"stats"});
    write(gameFile(), kept);

    start();
    EXPECT_TRUE(f().records.hasKeptGame());
    EXPECT_EQ(difference(gameDump(f(), {"stats"}), startScreen), "");
    ASSERT_TRUE(f().resumeKeptGame());
    EXPECT_EQ(difference(gameDump(f(), {"stats", "search", "sounds"}), atQuit), "");
    EXPECT_EQ(f().history.undoCount(), 1);
    EXPECT_EQ(f().history.redoCount(), 1);
    EXPECT_FALSE(f().resumeKeptGame());  // taken up once
    f().pressKey('R');
    EXPECT_EQ(f().history.undoCount(), 2);
    // Still played at the next quit: kept again.
    quit();
    start();
    ASSERT_TRUE(f().resumeKeptGame());
    EXPECT_EQ(f().history.undoCount(), 2);
}

TEST_F(Records, GoAgainOrASizeChangeDropsTheKeptGame) {
    const struct {
        const char* name;
        void (*drop)(TJForm&);
    } cases[] = {
        {"GO", [](TJForm& g) { g.GoButtonClick(); }},
        {"Again", [](TJForm& g) { g.AgainButtonClick(); }},
        {"size change", [](TJForm& g) { g.changeGameSize(4); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        start();
        f().changeGameSize(3);
        playTwoMoves();
        quit();
        start();
        ASSERT_TRUE(f().records.hasKeptGame());
        k.drop(f());
        EXPECT_FALSE(f().records.hasKeptGame());
        EXPECT_FALSE(fs::exists(gameFile()));
        EXPECT_FALSE(f().resumeKeptGame());
    }
}

TEST_F(Records, AKeptGameNotTakenUpStaysAndAWonGameIsNotKept) {
    start();
    playTwoMoves();
    quit();
    start();
    quit();  // nothing played this time
    start();
    ASSERT_TRUE(f().resumeKeptGame());
    layOutByHand(b(), {{{1, 0}, {0, 1}}, {{1, 1}, {0, 0}}, {}, {}});
    f().play.offerSweep();
    f().SweepButtonClick();
    ASSERT_FALSE(f().play.inProgress());
    quit();
    EXPECT_FALSE(fs::exists(gameFile()));
}

TEST_F(Records, AGarbledKeptGameIsNoneAndTheGameStarts) {
    start();
    playTwoMoves();
    quit();
    const std::string whole = slurp(gameFile());
    const std::string garbled[] = {
        "",
        whole.substr(0, whole.size() / 2),                           // cut short
        whole.substr(0, whole.size() - 1),                           // the last line end lost
        std::string(whole).replace(whole.find("present="), 10, "present=9"),  // beyond the positions
        std::string(whole).replace(whole.find("columns="), 9, "columns=99"),  // no such block
        "quorvel-game 1\n" + whole,
    };
    for (const std::string& text : garbled) {
        SCOPED_TRACE(text);
        write(gameFile(), text);
        start();
        EXPECT_FALSE(f().records.hasKeptGame());
        EXPECT_FALSE(f().resumeKeptGame());
        f().GoButtonClick();
        EXPECT_GE(b().columnTop[0], 0);
        quit();
    }
}

}  // namespace
}  // namespace quorvel::test
