// The statistics: what sequences of play events count, and their text,
// read back whole or not at all.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "core/Statistics.h"

namespace quorvel::test {
namespace {

// Events as words: deal4 (a deal of size 4), move, up (blocks sent up),
// undo, win:12 (won in 12 moves), sweep:12 (a sweep finished it), and the
// reasons for leaving a deal: new, again, quick, size, quit.
void play(Statistics& stats, const std::string& script) {
    std::istringstream words(script);
    // Words are split at any whitespace, so an empty script plays no events and leaves the
    // statistics as they were.
    for (std::string w; words >> w;) {
        // `rfind` with position 0 matches only at the start of the word, so it is a prefix test:
        // "deal4" leaves "4" for `stoi`. A word with no number after its prefix, such as a bare
        // "deal", makes `stoi` throw, while a word that matches no branch is reported by the final
        // `else` and the script goes on.
        if (w.rfind("deal", 0) == 0)
            stats.dealStarted(std::stoi(w.substr(4)));
        else if (w == "move")
            stats.moveMade();
        else if (w == "up")
            stats.blocksSentUp();
        else if (w == "undo")
            stats.undoUsed();
        else if (w.rfind("win:", 0) == 0)
            stats.gameWon(false, std::stoi(w.substr(4)));
        else if (w.rfind("sweep:", 0) == 0)
            stats.gameWon(true, std::stoi(w.substr(6)));
        else if (w == "new")
            stats.gameAbandoned(AbandonReason::kNewDeal);
        else if (w == "again")
            stats.gameAbandoned(AbandonReason::kAgain);
        else if (w == "quick")
            stats.gameAbandoned(AbandonReason::kQuickStart);
        else if (w == "size")
            stats.gameAbandoned(AbandonReason::kSizeChange);
        else if (w == "quit")
            stats.gameAbandoned(AbandonReason::kQuit);
        else
            ADD_FAILURE() << "unknown event " << w;
    }
}

Statistics played(const std::string& script) {
    Statistics stats;
    play(stats, script);
    return stats;
}

// Turns all seven figures into one string, so that a failed comparison prints them all side by
// side. A field added to `SizeStatistics` goes unchecked by these comparisons until it is added
// here. No win yet reads as -1 here, while `toText` writes it as "none".
std::string figures(const SizeStatistics& s) {
    return "played " + std::to_string(s.played) + " won " + std::to_string(s.won) + " sweepWins " +
           std::to_string(s.sweepWins) + " streak " + std::to_string(s.streak) + " bestStreak " +
           std::to_string(s.bestStreak) + " fewestMoves " + std::to_string(s.fewestMoves) + " undos " +
           std::to_string(s.undos);
}

struct EventCase {
    const char* name;
    const char* script;
    int size;  // the size checked; the sizes the script never deals stay at zero
    // In the order played, won, sweepWins, streak, bestStreak, fewestMoves, undos; fewestMoves is
    // -1 until a win.
    SizeStatistics expected;
};

// Each row is one rule with its numbers. In BestStreakStays two wins bring the streak to 2, the
// played deal left by "new" drops it to 0 and the last win makes it 1: four played, three won,
// best still 2, fewest moves 4. A quit is different, because the deal stays open: in
// KeptGameWonAfterQuit the win after it raises the streak to 2 with no third play, and in
// KeptGameLeftForANewDeal only the next deal ends the streak.
const EventCase kEventCases[] = {
    {"UnplayedDealCountsNothing", "deal4 new", 4, {0, 0, 0, 0, 0, -1, 0}},
    {"FirstMoveCountsThePlay", "deal4 move move move", 4, {1, 0, 0, 0, 0, -1, 0}},
    {"SendingUpCountsThePlay", "deal4 up move", 4, {1, 0, 0, 0, 0, -1, 0}},
    {"Win", "deal4 move win:12", 4, {1, 1, 0, 1, 1, 12, 0}},
    {"SweepWinIsAWinCountedApart", "deal4 move sweep:20", 4, {1, 1, 1, 1, 1, 20, 0}},
    {"WinCountsOncePerDeal", "deal4 move win:12 undo win:10 undo sweep:9", 4, {1, 1, 0, 1, 1, 12, 2}},
    {"UndosAddUp", "deal4 move undo undo deal4 move undo", 4, {2, 0, 0, 0, 0, -1, 3}},
    {"UndoBeforeAnyMove", "deal4 undo", 4, {0, 0, 0, 0, 0, -1, 1}},
    {"NewDealEndsTheStreak", "deal4 move win:9 deal4 move win:7 deal4 move new", 4, {3, 2, 0, 0, 2, 7, 0}},
    {"AgainEndsTheStreak", "deal4 move win:9 deal4 move again", 4, {2, 1, 0, 0, 1, 9, 0}},
    {"QuickStartEndsTheStreak", "deal4 move win:9 deal4 up quick", 4, {2, 1, 0, 0, 1, 9, 0}},
    {"SizeChangeEndsTheStreak", "deal4 move win:9 deal4 move size", 4, {2, 1, 0, 0, 1, 9, 0}},
    {"UnplayedDealsKeepTheStreak", "deal4 move win:9 deal4 again deal4 quick deal4 size deal4 new", 4,
     {1, 1, 0, 1, 1, 9, 0}},
    {"WonDealLeftKeepsTheStreak", "deal4 move win:5 undo new", 4, {1, 1, 0, 1, 1, 5, 1}},
    {"QuitKeepsTheStreak", "deal4 move win:9 deal4 move quit", 4, {2, 1, 0, 1, 1, 9, 0}},
    {"KeptGameWonAfterQuit", "deal4 move win:9 deal4 move quit move win:11", 4, {2, 2, 0, 2, 2, 9, 0}},
    {"KeptGameLeftForANewDeal", "deal4 move win:9 deal4 move quit deal4", 4, {2, 1, 0, 0, 1, 9, 0}},
    {"NewDealLeavesTheOneBefore", "deal4 move win:9 deal4 move deal4 move win:3", 4, {3, 2, 0, 1, 1, 3, 0}},
    {"BestStreakStays", "deal4 move win:5 deal4 up win:6 deal4 move new deal4 move win:4", 4, {4, 3, 0, 1, 2, 4, 0}},
    {"WinWithoutAMoveWasPlayed", "deal5 win:0", 5, {1, 1, 0, 1, 1, 0, 0}},
    {"EachSizeHasItsStreak", "deal3 move win:4 size deal5 move new", 3, {1, 1, 0, 1, 1, 4, 0}},
    {"TheOtherSizeLost", "deal3 move win:4 size deal5 move new", 5, {1, 0, 0, 0, 0, -1, 0}},
    {"NoDealNoCounts", "move up undo win:3 sweep:3 new quit", 4, {0, 0, 0, 0, 0, -1, 0}},
    {"NoSuchSize", "deal6 move undo win:3 new", 4, {0, 0, 0, 0, 0, -1, 0}},
    {"AfterTheDealIsLeft", "deal4 move new move undo win:3", 4, {1, 0, 0, 0, 0, -1, 0}},
};

class StatisticsEvents : public ::testing::TestWithParam<EventCase> {};

// Checks the row's own size first, then that nothing leaked into the sizes the script does not
// deal.
TEST_P(StatisticsEvents, Count) {
    const EventCase& c = GetParam();
    const Statistics stats = played(c.script);
    EXPECT_EQ(figures(stats.of(c.size)), figures(c.expected));
    const std::string script = c.script;
    // The script's text is searched for "deal3" to "deal5"; a size it never names must equal a
    // fresh `SizeStatistics`. Rows dealing two sizes are therefore listed twice, once for each
    // size.
    for (int n = 3; n <= 5; ++n)
        if (script.find("deal" + std::to_string(n)) == std::string::npos) {
            EXPECT_EQ(figures(stats.of(n)), figures(SizeStatistics{})) << "size " << n;
        }
    // 6 lies outside the sizes kept, and asking for it gives empty figures, even after a script
    // that deals it.
    EXPECT_EQ(figures(stats.of(6)), figures(SizeStatistics{}));
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Statistics, StatisticsEvents, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept between runs: the figures and the deal on the board, so that a
// game quit and taken up again goes on counting as one deal.
TEST(StatisticsText, RoundTripKeepsTheDealOnTheBoard) {
    const char* scripts[] = {
        "",
        "deal4",
        "deal4 move",
        "deal3 move win:4 deal4 move undo sweep:30 deal5 up",
        "deal5 move win:17 deal5 move quit",
        "deal3 move win:4 deal3 move win:3 deal3 move new deal4 move size deal5 move undo undo win:40",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const Statistics before = played(script);
        // Starts with a win of its own, so that anything `fromText` fails to overwrite shows up as
        // a difference.
        Statistics after = played("deal4 move win:1");
        ASSERT_TRUE(Statistics::fromText(before.toText(), after)) << before.toText();
        EXPECT_TRUE(after == before) << after.toText();
        // The same next events, the same figures.
        Statistics beforeGoesOn = before;
        // What these events count depends on the deal that was read back. After "deal4 move" the
        // move adds no second play and the win counts; after the empty script there is no deal, so
        // both count nothing. The closing deal4 then leaves whatever was on the board.
        play(beforeGoesOn, "move win:6 deal4");
        play(after, "move win:6 deal4");
        EXPECT_EQ(after.toText(), beforeGoesOn.toText());
    }
}

TEST(StatisticsText, ItsForm) {
    // The first deal gives one play, one undo and a sweep win in 21; the second adds a play and is
    // quit, which keeps the streak at 1. The last line is the deal still open, with flags for
    // whether it was played and won. Sizes never dealt are written too.
    EXPECT_EQ(played("deal4 move undo sweep:21 deal4 move quit").toText(),
              "quorvel-statistics 1\n"
              "size=3 played=0 won=0 sweepWins=0 streak=0 bestStreak=0 fewestMoves=none undos=0\n"
              "size=4 played=2 won=1 sweepWins=1 streak=1 bestStreak=1 fewestMoves=21 undos=1\n"
              "size=5 played=0 won=0 sweepWins=0 streak=0 bestStreak=0 fewestMoves=none undos=0\n"
              "deal=4 played=1 won=0\n");
}

TEST(StatisticsText, CountsStopAtTheLargestValue) {
    // The largest value of a 32-bit int, one step before overflow.
    const std::string most = "2147483647";
    const std::string idle = "played=0 won=0 sweepWins=0 streak=0 bestStreak=0 fewestMoves=none undos=0\n";
    const std::string full = "size=4 played=" + most + " won=" + most + " sweepWins=" + most + " streak=" + most +
                             " bestStreak=" + most + " fewestMoves=3 undos=" + most + "\n";
    Statistics stats;
    ASSERT_TRUE(Statistics::fromText("quorvel-statistics 1\nsize=3 " + idle + full + "size=5 " + idle + "deal=none\n",
                                     stats));
    // The move, the undo and the sweep would between them raise all six counts past the limit.
    // Each must stay there, and fewestMoves stays 3 because 5 is no better.
    play(stats, "deal4 move undo sweep:5");
    const SizeStatistics& s = stats.of(4);
    EXPECT_EQ(figures(s), figures({2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 3, 2147483647}));
    Statistics again;
    // Figures at the limit must still be a text that `fromText` accepts, or a full record could be
    // saved but not loaded.
    EXPECT_TRUE(Statistics::fromText(stats.toText(), again));
}

// The text with its first `from` replaced by `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Without this failure an edit that matches nothing would hand back the good text, and the
    // refusal test would blame the parser.
    if (at == std::string::npos) {
        ADD_FAILURE() << "no '" << from << "' in the text";
        return text;
    }
    return text.replace(at, from.size(), to);
}

TEST(StatisticsText, GarbledTextsAreRefusedAndChangeNothing) {
    const std::string good = played("deal3 move win:4 deal4 move undo sweep:30 deal4 move quit").toText();
    const std::string size4 = "size=4 played=2 won=1 sweepWins=1 streak=1 bestStreak=1 fewestMoves=30 undos=1\n";
    // The edits below rely on this exact line, so a change of form is caught here first.
    ASSERT_NE(good.find(size4), std::string::npos) << good;
    // Only the first match is edited, which decides the line hit: "played=2" is found in size 4,
    // but "bestStreak=1" already in size 3, where one win cannot make a streak of 2. The text with
    // a zero byte is given its length of 22, since a plain C string would end at that byte.
    const std::string garbled[] = {
        "",
        "\n",
        "garbage",
        std::string("quorvel-statistics 1\0\n", 22),
        good.substr(0, good.size() - 1),                 // cut short
        good.substr(0, good.find("size=5")),             // lines missing
        good + "\n",                                     // more than a whole text
        good + good,
        edited(good, "statistics 1", "statistics 2"),
        edited(good, "played=2", "played=-2"),
        edited(good, "played=2", "played=2147483648"),
        edited(good, "played=2", "played=99999999999999999999"),
        edited(good, "played=2", "played=2x"),
        edited(good, "played=2", "played="),
        edited(good, "played=2", "played"),
        edited(good, "played=2", "Played=2"),
        edited(good, "played=2", "played=0"),            // more won than played
        edited(good, "sweepWins=1", "sweepWins=2"),      // more sweeps than wins
        edited(good, "streak=1 bestStreak=1", "streak=1 bestStreak=0"),
        edited(good, "bestStreak=1", "bestStreak=2"),    // a streak longer than the wins
        edited(good, "fewestMoves=30", "fewestMoves=none"),
        edited(good, "fewestMoves=4", "fewestMoves=-4"),
        edited(good, "size=5 played=0 won=0 sweepWins=0 streak=0 bestStreak=0 fewestMoves=none",
               "size=5 played=0 won=0 sweepWins=0 streak=0 bestStreak=0 fewestMoves=7"),
        edited(good, "won=1 sweepWins=1", "sweepWins=1 won=1"),
        edited(good, " undos=1\n", " undos=1 extra=0\n"),
        edited(good, " undos=1\n", " undos=1 \n"),
        edited(good, "played=2 won=1", "played=2  won=1"),
        edited(good, "size=4", "size=5"),
        edited(good, size4, ""),
        edited(good, "\n", "\r\n"),
        edited(good, "deal=4 played=1 won=0", "deal=6 played=1 won=0"),
        edited(good, "deal=4 played=1 won=0", "deal=4 played=2 won=0"),
        edited(good, "deal=4 played=1 won=0", "deal=4 played=0 won=1"),
        edited(good, "deal=4 played=1 won=0", "deal=4 played=1"),
        edited(good, "deal=4 played=1 won=0", "deal=5 played=1 won=0"),  // no deal of size 5 was played
        edited(good, "deal=4 played=1 won=0", "deal=nothing"),
        edited(good, "deal=4 played=1 won=0\n", ""),
    };
    // Holds a win and an open deal of size 5, which the good text lacks, so that a partly applied
    // text would show.
    const Statistics before = played("deal5 move win:8 deal5 move");
    for (const std::string& text : garbled) {
        Statistics out = before;
        EXPECT_FALSE(Statistics::fromText(text, out)) << text;
        EXPECT_TRUE(out == before) << text;
    }
    // The unedited text must be taken; otherwise a parser that refuses everything would pass the
    // loop above.
    Statistics out;
    EXPECT_TRUE(Statistics::fromText(good, out));
}

// Random damage to a good text: never a crash, and a text that is taken
// reads the same the second time round.
TEST(StatisticsText, DamagedTextsNeverCrash) {
    const std::string good = played("deal3 move win:4 deal4 move undo sweep:30 deal5 move quit").toText();
    // A fixed seed repeats the same damage in every run, so a failure can be reproduced.
    std::mt19937 random(18);
    for (int round = 0; round < 20000; ++round) {
        std::string text = good;
        const int damage = 1 + static_cast<int>(random() % 4);
        // Erasing can empty the text, and the remainder by its size below would then divide by
        // zero.
        for (int d = 0; d < damage && !text.empty(); ++d) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                // Any byte value may land here, zero and non-ASCII bytes included; it may also
                // equal the old one and leave the text good.
                case 0: text[at] = static_cast<char>(random() % 256); break;
                case 1: text.erase(at, 1 + random() % 3); break;
                // Inserts one of the 14 characters the format itself uses for numbers and
                // separators, which gets past the parser's first checks more often than random
                // bytes would.
                default: text.insert(at, 1, "0123456789=- \n"[random() % 14]); break;
            }
        }
        Statistics out;
        // Refusal is a fine outcome; only texts that were taken go on to the check below.
        if (!Statistics::fromText(text, out)) continue;
        Statistics again;
        // Compared with `out` and not with the good text, because damage can yield different
        // figures that are still valid.
        ASSERT_TRUE(Statistics::fromText(out.toText(), again)) << text;
        ASSERT_TRUE(again == out) << text;
    }
}

}  // namespace
}  // namespace quorvel::test
