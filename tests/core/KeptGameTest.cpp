// A kept game as text: it reads back as it was written, a long history
// keeps the steps nearest the present one, and a text that does not fit
// together is no kept game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeptGame.h"
#include "core/PositionText.h"
#include "support/HandBoard.h"

namespace quorvel::test {
namespace {

// A deal's history: position i has made i moves (the board is the same).
std::vector<PlaySnapshot> history(int count) {
    // Value-initialised, so the fields not set below stay zero, sweepOffered among them.
    PlaySnapshot s{};
    s.board.setGameSize(3);
    // All nine blocks of size 3 are on the board, so the first column is written as "20*11"; the
    // duplicate-block case below relies on that text.
    layOutByHand(s.board, {{{2, 0}, {1, 1}}, {{2, 1}, {0, 0}}, {{2, 2}, {1, 2}, {0, 2}}, {{1, 0}, {0, 1}}});
    s.deal = DealIdentity{3, {4, 16, 1, 2, 0, 0}};
    s.quickStartOffered = 1;
    s.dealSearched = 1;
    s.inProgress = 1;
    s.shown = ShownMessages{2, 1, 0, 0};
    std::vector<PlaySnapshot> positions(std::size_t(count), s);
    // The move count doubles as the position's index, so a test can tell which positions were kept
    // after a history is shortened.
    for (int i = 0; i < count; ++i) positions[std::size_t(i)].board.movesMade = i;
    return positions;
}

// Joins a snapshot into one string so that a mismatch prints whole. The deal is left out and has
// to be compared on its own.
std::string shownText(const PlaySnapshot& s) {
    return positionToText(s.board) + " " + std::to_string(s.sweepOffered) + std::to_string(s.quickStartOffered) +
           std::to_string(s.dealSearched) + std::to_string(s.inProgress) + " " + std::to_string(s.shown.freeCount) +
           std::to_string(s.shown.hintBar) + std::to_string(s.shown.sweepOffer) + std::to_string(s.shown.win);
}

TEST(KeptGameText, ReadsBackAsItWasWritten) {
    std::vector<PlaySnapshot> positions = history(3);
    // Only the last position gets the sweep flags, so a reader that gave every position the same
    // flags would be caught.
    positions[2].shown.sweepOffer = 1;
    positions[2].sweepOffered = 1;
    KeptGame read;
    // Present is 1 of 0 to 2, neither the first nor the last, so a reader that fell back on either
    // end would fail.
    ASSERT_TRUE(keptGameFromText(keptGameToText(positions, 1), read));
    EXPECT_EQ(read.present, 1);
    ASSERT_EQ(read.positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shownText(read.positions[i]), shownText(positions[i]));
        EXPECT_EQ(read.positions[i].deal, positions[i].deal);
    }
}

TEST(KeptGameText, ALongHistoryKeepsTheStepsNearestThePresent) {
    const std::vector<PlaySnapshot> positions = history(kMaxKeptPositions + 1500);
    // 499 positions follow the present one and more than kMaxKeptPositions come before it, so the
    // undo side has to be cut.
    const int present = kMaxKeptPositions + 1000;
    KeptGame read;
    const std::string text = keptGameToText(positions, present);
    ASSERT_TRUE(keptGameFromText(text, read));
    EXPECT_LE(text.size(), 1u << 20);  // what the file reader takes
    ASSERT_EQ(int(read.positions.size()), kMaxKeptPositions);
    // The index is counted anew in the shortened list, but it must still lead to the position
    // whose move count is the original index.
    EXPECT_EQ(read.positions[std::size_t(read.present)].board.movesMade, present);
    // Most of the room is for undo.
    EXPECT_GT(read.present, kMaxKeptPositions / 2);
    // First and last lie exactly a full list apart, as they do when the kept positions are one
    // unbroken stretch.
    EXPECT_EQ(read.positions.back().board.movesMade, read.positions.front().board.movesMade + kMaxKeptPositions - 1);
}

TEST(KeptGameText, ATextThatDoesNotFitTogetherIsNone) {
    const std::string good = keptGameToText(history(2), 1);
    // Swaps the first match in a copy of the good text. The expectation names a wording that the
    // written text does not contain.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    std::string notPlayed = good;
    // The last match is needed here, where with() would take the first: the present position is
    // the last of the two.
    notPlayed.replace(notPlayed.rfind("playing=1"), 9, "playing=0");
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"no header", good.substr(good.find('\n') + 1)},
        {"another version", with("quorvel-game 1", "quorvel-game 2")},
        {"a size no game has", with("deal=3", "deal=6")},
        {"a value out of its range", with("rotation=1", "rotation=7")},
        {"the present beyond the positions", with("present=1", "present=2")},
        {"fewer positions than it says", with("positions=2", "positions=3")},
        {"a board of another size", with("size=3 moves=1", "size=4 moves=1")},
        {"a block twice", with("columns=20*11", "columns=20*20")},
        {"a flag out of range", with("offered=0", "offered=2")},
        {"a win banner on a game still played", with("win=0\n", "win=1\n")},
        {"the present game not being played", notPlayed},
        {"something after the last line", good + "more\n"},
        {"the last line end lost", good.substr(0, good.size() - 1)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        KeptGame read;
        // No text above could give 7, since they hold two positions, so a changed value shows that
        // a refused text was partly stored.
        read.present = 7;
        EXPECT_FALSE(keptGameFromText(k.text, read)) << k.text;
        EXPECT_EQ(read.present, 7);  // left as it was
    }
}

}  // namespace
}  // namespace quorvel::test
