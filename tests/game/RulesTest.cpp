// The rules of play on hand-made boards: the stacking rule, move-ups and
// their cascade, the queue, hints and the sweep offer.
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

using Sounds = std::vector<std::string>;

std::vector<int> sizesOf(const Board& b, int column) {
    std::vector<int> out;
    for (int r = 0; r <= b.columnTop[column]; ++r) out.push_back(b.cells[column][r].size);
    return out;
}

class Rules : public GameFixture {};

// Size 5: red 4 flagged on top of red 3; blue 4 buried.
// Fuchsia stands whole in column 4, so that no sweep is offered.
const std::vector<std::vector<B>> kTwoRedOnTop = {{{3, 0}, {4, 0}},
                                                  {{4, 1}, {0, 1}},
                                                  {{2, 0}, {1, 0}, {0, 0}},
                                                  {{3, 1}, {2, 1}, {1, 1}},
                                                  {{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}},
                                                  {}};
// Size 3: moving column 0's top onto column 1 uncovers flagged lime 2.
const std::vector<std::vector<B>> kUncoverByMoving = {
    {{2, 1}, {0, 2}}, {{1, 0}}, {{2, 2}, {1, 2}}, {{1, 1}, {0, 1}, {0, 0}}};
// Size 3: four blocks left, two columns empty.
const std::vector<std::vector<B>> kFourBlocksTwoEmpty = {{{1, 0}, {0, 1}}, {{1, 1}, {0, 0}}, {}, {}};

// A selected run of sizes 0, 1, 2 (top down) onto a column whose top has
// size t.
struct StackCase {
    int targetTop;
    std::vector<int> source;  // what stays, bottom up
    std::vector<int> target;
    bool moved;
};

TEST_F(Rules, StackingRuleMovesTheUpperPartOfTheRunThatFits) {
    const StackCase cases[] = {
        {3, {}, {3, 2, 1, 0}, true},
        {2, {2}, {2, 1, 0}, true},
        {1, {2, 1}, {1, 0}, true},
        {0, {2, 1, 0}, {0}, false},
        {4, {2, 1, 0}, {4}, false},
    };
    for (const StackCase& k : cases) {
        SCOPED_TRACE("target top " + std::to_string(k.targetTop));
        setSize(5);
        f().soundOn = 1;
        f().autoOn = 0;  // no sweep offer on this small board
        // Yellow's smaller blocks wait in column 3, so every colour is whole.
        std::vector<B> yellowRest;
        for (int size = k.targetTop - 1; size >= 0; --size) yellowRest.push_back({size, 2});
        layOut({{{2, 1}, {1, 1}, {0, 1}}, {{k.targetTop, 2}}, {{4, 1}, {3, 1}}, yellowRest, {}, {}});
        f().clickColumn(0);
        EXPECT_EQ(b().selectedColumn, 0);
        EXPECT_EQ(b().liftExtra[0], 2);
        f().clickColumn(1);
        EXPECT_EQ(sizesOf(b(), 0), k.source);
        EXPECT_EQ(sizesOf(b(), 1), k.target);
        EXPECT_EQ(b().selectedColumn, -1);
        EXPECT_EQ(b().movesMade, k.moved ? 1 : 0);
        const std::size_t movedBlocks = k.target.size() - 1;
        Sounds expected{"select.wav"};
        if (k.moved)
            expected.insert(expected.end(), movedBlocks, "move.wav");
        else
            expected.push_back("unselect.wav");
        EXPECT_EQ(sounds(), expected);
        EXPECT_FALSE(f().wrongLabel.visible());
        expectInvariants();
    }
}

TEST_F(Rules, RefusedMoveWithSoundOffShowsTheLabelButCancellingDoesNot) {
    setSize(5);
    f().soundOn = 0;
    layOut({{{2, 1}, {1, 1}, {0, 1}}, {{0, 2}}, {{4, 1}, {3, 1}}, {}, {}, {}});
    f().clickColumn(0);
    f().clickColumn(0);  // the selected column again: cancel
    EXPECT_FALSE(f().wrongLabel.visible());
    f().clickColumn(0);
    f().clickColumn(1);  // does not fit
    EXPECT_TRUE(f().wrongLabel.visible());
    EXPECT_EQ(f().wrongLabel.caption(), std::string("OOPS! wrong size to stack "));
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(sizesOf(b(), 0), (std::vector<int>{2, 1, 0}));
}

TEST_F(Rules, WholeRunMovesIntoAnEmptyColumnAndTheSourceEmpties) {
    setSize(3);
    layOut({{{1, 0}, {0, 1}}, {{2, 0}}, {{2, 1}, {1, 1}, {0, 0}}, {}});
    f().clickColumn(0);
    ASSERT_EQ(b().selectedColumn, 0);
    EXPECT_EQ(b().liftExtra[0], 1);
    f().clickColumn(3);
    EXPECT_EQ(b().columnTop[0], -1);
    EXPECT_EQ(sizesOf(b(), 3), (std::vector<int>{1, 0}));
    EXPECT_EQ(f().movesnumLabel.caption(), std::string("1"));
    expectInvariants();
}

TEST_F(Rules, EmptyColumnWithNothingSelectedOnlySoundsMissbase) {
    setSize(3);
    layOut({{{2, 0}}, {}, {{2, 1}}, {{2, 2}}});
    f().clickColumn(1);
    EXPECT_EQ(sounds(), Sounds{"missbase.wav"});
    EXPECT_EQ(b().selectedColumn, -1);
}

TEST_F(Rules, FlaggedTopWhileAnotherColumnIsSelectedIsAMoveAttempt) {
    setSize(3);
    // Column 1's top (size 2, colour 1) is flagged; the run of column 0 fits on it.
    layOut({{{2, 0}, {1, 1}}, {{2, 1}}, {{0, 1}}, {{1, 0}, {0, 0}}});
    f().clickColumn(0);
    f().clickColumn(1);
    EXPECT_EQ(sizesOf(b(), 1), (std::vector<int>{2, 1}));
    EXPECT_EQ(b().blockWhere[2][1].column, 1);  // nothing moved up
    expectInvariants();
}

TEST_F(Rules, CascadeWithSoundOnSendsBothBlocksUpInOnePass) {
    setSize(5);
    f().soundOn = 1;
    f().autoOn = 1;
    layOut(kTwoRedOnTop);
    f().clickColumn(0);
    EXPECT_EQ(sounds(), (Sounds{"snapto.wav", "snapto.wav"}));
    EXPECT_EQ(b().columnTop[0], -1);
    EXPECT_EQ(f().togoLabel.caption(), std::to_string(b().sumTops() + b().columnCount));
    EXPECT_FALSE(f().Timer1.enabled());
    expectInvariants();
}

TEST_F(Rules, CascadeWithSoundOffIsQueuedAndAnimatedOneTickAtATime) {
    setSize(5);
    f().soundOn = 0;
    f().autoOn = 1;
    layOut(kTwoRedOnTop);
    f().clickColumn(0);
    EXPECT_EQ(b().columnTop[0], -1);  // the data changed at once
    EXPECT_EQ(f().togoLabel.caption(), std::to_string(b().sumTops() + b().columnCount));
    EXPECT_EQ(f().autoQueueLength, 2);
    EXPECT_EQ(f().autoStepLimit, 3);
    ASSERT_TRUE(f().Timer1.enabled());
    EXPECT_EQ(f().autoQueue[1].row, -1);  // the second move-up empties the column
    f().Timer1.tick();
    f().Timer1.tick();
    EXPECT_TRUE(f().Timer1.enabled());
    f().Timer1.tick();
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_EQ(f().play.animationStep, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Rules, MoveUpWithAutomaticMovesOffSendsOneBlockOnly) {
    setSize(5);
    f().autoOn = 0;
    layOut(kTwoRedOnTop);
    f().clickColumn(0);
    EXPECT_EQ(sizesOf(b(), 0), (std::vector<int>{3}));
    EXPECT_TRUE(b().cells[0][0].nextUp);
    expectInvariants();
}

TEST_F(Rules, MovingUpASizeZeroBlockPassesNoFlag) {
    setSize(3);
    layOut({{{1, 2}, {0, 0}}, {{2, 1}, {1, 1}, {0, 1}}, {{2, 2}, {0, 2}}, {}});
    f().hintsOn = 1;
    f().clickColumn(0);  // colour 0's last block
    EXPECT_EQ(b().blockWhere[0][0].column, -1);
    expectInvariants();
}

TEST_F(Rules, HintBarShowsWhenAMoveUncoversANextBlockAndHintOnTopClearsIt) {
    setSize(3);
    f().autoOn = 1;
    // Moving colour 2's size-0 block away uncovers the flagged size-2 block of colour 1.
    layOut(kUncoverByMoving);
    f().clickColumn(0);
    f().clickColumn(1);
    EXPECT_EQ(f().hintontopLabel.caption(), std::string("^^^^ HINT ^^^^^^^  HINT  ^^^^^^^ HINT ^^^^"));
    EXPECT_TRUE(f().hintontopLabel.enabled());
    f().play.hintOnTop();
    EXPECT_EQ(f().hintontopLabel.caption(), std::string(" "));
    EXPECT_FALSE(f().hintontopLabel.enabled());
    EXPECT_EQ(b().columnTop[0], -1);
    expectInvariants();
}

TEST_F(Rules, WithAutomaticMovesOffNoHintBarAndNoSweepOffer) {
    setSize(3);
    f().autoOn = 0;
    layOut(kUncoverByMoving);
    f().clickColumn(0);
    f().clickColumn(1);
    EXPECT_EQ(f().hintontopLabel.caption(), std::string(" "));
    EXPECT_FALSE(f().SweepButton.enabled());
}

struct SweepOfferCase {
    const char* what;
    int size;
    std::vector<std::vector<B>> columns;
    bool offered;
};

TEST_F(Rules, SweepIsOfferedOnlyWhenTheBoardAllowsIt) {
    const SweepOfferCase cases[] = {
        {"four blocks, two empty columns", 3, kFourBlocksTwoEmpty, true},
        {"four blocks, one empty column, next block directly under a top", 3,
         {{{1, 0}, {0, 1}}, {{1, 1}}, {{0, 0}}, {}},
         true},
        {"one empty column, a flag under a two-block sequence only", 4,
         {{{3, 0}, {1, 1}, {0, 1}}, {{2, 1}}, {{2, 0}, {1, 0}}, {{0, 0}}, {}},
         false},
        {"size 4 with eight blocks left", 4,
         {{{1, 0}, {0, 1}}, {{1, 1}, {0, 0}}, {{1, 2}, {0, 3}}, {{1, 3}, {0, 2}}, {}},
         false},
    };
    for (const SweepOfferCase& k : cases) {
        SCOPED_TRACE(k.what);
        setSize(k.size);
        f().autoOn = 1;
        f().play.setSweepOffer(false);
        f().sweepLabel.setVisible(false);
        layOut(k.columns);
        sounds();
        if (f().play.sweepCheck()) f().play.offerSweep();
        EXPECT_EQ(f().SweepButton.enabled(), k.offered);
        EXPECT_EQ(f().sweepLabel.visible(), k.offered);
        EXPECT_EQ(sounds().size(), k.offered ? 1u : 0u);
    }
}

TEST_F(Rules, SoundOnSweepRunsToTheEndInsideOneClick) {
    setSize(3);
    f().soundOn = 1;
    f().autoOn = 1;
    layOut(kFourBlocksTwoEmpty);
    b().topSum = b().sumTops();
    f().play.offerSweep();
    ASSERT_TRUE(f().SweepButton.enabled());
    sounds();
    f().SweepButtonClick();
    EXPECT_LT(b().sumTops(), -b().gameSize);
    EXPECT_EQ(f().rewardLabel.caption(), std::string("WE DID IT!"));
    EXPECT_TRUE(f().rewardLabel.visible());
    EXPECT_FALSE(f().SweepButton.enabled());
    const Sounds played = sounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), "solved.wav");
    expectInvariants();
}

TEST_F(Rules, SoundOffSweepAlternatesStepsAndAnimationsUntilTheBoardIsEmpty) {
    setSize(3);
    f().soundOn = 0;
    f().autoOn = 1;
    layOut(kFourBlocksTwoEmpty);
    b().topSum = b().sumTops();
    f().play.offerSweep();
    f().SweepButtonClick();
    for (int guard = 0; guard < 200 && f().Timer1.enabled(); ++guard) {
        f().Timer1.tick();
        expectInvariants();
    }
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_LT(b().sumTops(), -b().gameSize);
    EXPECT_EQ(f().rewardLabel.caption(), std::string("WE DID IT!"));
    EXPECT_FALSE(f().sweeping);
}

TEST_F(Rules, TimerDrivenSweepNeverCarriesAFlaggedTop) {
    setSize(3);
    f().soundOn = 0;
    f().autoOn = 1;
    // Column 1's top carries the flag when the sweep starts: the step sends it
    // up instead of moving it into the empty column.
    layOut({{{0, 0}}, {{1, 1}, {1, 0}}, {{0, 1}}, {}});
    f().sweeping = 1;
    f().play.runSweepStep();
    EXPECT_EQ(b().blockWhere[1][0].column, -1);
    EXPECT_EQ(b().columnTop[3], -1);  // nothing was carried into the empty column
    for (int guard = 0; guard < 200 && f().Timer1.enabled(); ++guard) {
        f().Timer1.tick();
        expectInvariants();
    }
    expectInvariants();
}

TEST_F(Rules, ReplayedPathNeverCarriesAFlaggedTop) {
    setSize(3);
    f().autoOn = 0;
    // The path's first move-up sends lime 2 up alone (automatic moves are
    // off), so lime 1 becomes a flagged top; the path's run move of column 0
    // then finds it there.
    layOut({{{1, 1}, {2, 1}}, {{2, 0}, {0, 2}}, {{2, 2}, {1, 2}, {1, 0}, {0, 0}}, {{0, 1}}});
    f().search.searchPath[0] = SearchMove{0, -1};
    f().search.searchPath[1] = SearchMove{0, 3};
    f().search.searchPath[2] = SearchMove{1, 3};
    f().search.searchPathLength = 3;
    f().play.replaySearchPath();
    EXPECT_EQ(b().blockWhere[1][1].column, -1);  // sent up, not carried
    EXPECT_EQ(b().columnTop[0], -1);
    EXPECT_EQ(b().columnTop[3], 0);  // the rest of the path was not replayed
    EXPECT_EQ(b().movesMade, 0);
    expectInvariants();
}

// Sound off, a column selected, then S: the sweep's first step sends up
// every free block, the selected column's last block among them, and the
// board is empty. The selection ends with its column, and a column key
// afterwards meets nothing selected and an empty column.
TEST_F(Rules, SelectionEndsWhenASweepEmptiesItsColumn) {
    setSize(3);
    f().soundOn = 0;
    f().autoOn = 1;
    layOut({{{1, 0}}, {{0, 0}}, {}, {}});  // red 1 flagged; red 0 under nothing
    f().play.offerSweep();
    ASSERT_TRUE(f().SweepButton.enabled());
    f().FormKeyDown('X');
    ASSERT_EQ(b().selectedColumn, 1);
    f().FormKeyDown('S');
    EXPECT_EQ(b().selectedColumn, -1);
    expectInvariants();
    for (int guard = 0; guard < 50 && f().Timer1.enabled(); ++guard) f().Timer1.tick();
    ASSERT_FALSE(f().Timer1.enabled());
    EXPECT_EQ(f().rewardLabel.caption(), std::string("WE DID IT!"));
    f().FormKeyDown('X');
    EXPECT_EQ(b().selectedColumn, -1);
    EXPECT_EQ(b().movesMade, 0);
    EXPECT_EQ(b().columnTop[1], -1);
    expectInvariants();
}

TEST_F(Rules, StuckSweepAsksForHelp) {
    setSize(3);
    f().soundOn = 1;
    f().autoOn = 1;
    // No column is empty: the sweep cannot go on.
    layOut({{{2, 0}, {0, 1}}, {{2, 1}, {0, 2}}, {{2, 2}, {0, 0}}, {{1, 0}, {1, 1}, {1, 2}}});
    f().play.setSweepOffer(true);
    sounds();
    f().play.runSweepStep();
    EXPECT_TRUE(f().oopsLabel.visible());
    EXPECT_EQ(f().oopsLabel.caption(), std::string("OOPS!   I NEED YOUR HELP "));
    EXPECT_FALSE(f().SweepButton.enabled());
    EXPECT_FALSE(f().sweepLabel.visible());
}

}  // namespace
}  // namespace quorvel::test
