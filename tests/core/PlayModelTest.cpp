// The play model without a window: what it publishes to its observers for
// each kind of action, what it asks of its view, and that a deal's identity
// alone deals its board again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayModel.h"
#include "support/HandBoard.h"

namespace quorvel::test {
namespace {

// Every view call as a word, cues as their wave's name.
class RecordingView final : public PlayView {
public:
    std::vector<std::string> calls;
    void note(const std::string& call) { calls.push_back(call); }
    // Picks the cues out of the calls by their ending. This works because cue() notes the wave's
    // file name, while the other calls are noted as plain method names.
    std::vector<std::string> cues() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.ends_with(".wav")) out.push_back(c);
        return out;
    }

    void cue(Cue cue) override { note(cueWave(cue)); }
    void drawBlock(int, int, bool) override { note("drawBlock"); }
    void eraseBlock(int, int) override { note("eraseBlock"); }
    void drawHintMark(int, int) override { note("drawHintMark"); }
    void drawPassedHintMark(int, int) override { note("drawPassedHintMark"); }
    void drawAllHintMarks() override { note("drawAllHintMarks"); }
    void drawEmptyColumn(int) override { note("drawEmptyColumn"); }
    void drawBaseBlock(int, int) override { note("drawBaseBlock"); }
    void drawQueuedMove(const QueuedMoveUp&) override { note("drawQueuedMove"); }
    void drawDealtBoard() override { note("drawDealtBoard"); }
    void drawBoardFrame() override { note("drawBoardFrame"); }
    void positionRestored() override { note("positionRestored"); }
    void showCount(Counter, int) override { note("showCount"); }
    void showNoCount(Counter) override { note("showNoCount"); }
    void showHintBar(bool) override { note("showHintBar"); }
    void showOops() override { note("showOops"); }
    void showWrong() override { note("showWrong"); }
    void showSweepOffer() override { note("showSweepOffer"); }
    void hideSweepOffer() override { note("hideSweepOffer"); }
    void enableSweep(bool) override { note("enableSweep"); }
    void enableQuickStart(bool) override { note("enableQuickStart"); }
    void showWin(WinKind) override { note("showWin"); }
    void showDealStarting() override { note("showDealStarting"); }
    void showSizeChanging() override { note("showSizeChanging"); }
    void showSizeChanged() override { note("showSizeChanged"); }
    void redrawWindow() override { note("redrawWindow"); }
    void dealingFailed() override { note("dealingFailed"); }
    void startAnimationClock() override { note("startAnimationClock"); }
    void stopAnimationClock() override { note("stopAnimationClock"); }
};

struct Won {
    WinKind how;
    int moves;
};

// Keeps each kind of event in a list of its own, so the order within a kind can be checked but not
// the order between kinds.
class RecordingObserver final : public PlayObserver {
public:
    std::vector<DealIdentity> deals;
    std::vector<RunMove> moves;
    std::vector<Block> sentUp;  // (size, colour)
    // Filled together with sentUp: entry i is the column that block i left.
    std::vector<int> sentUpFrom;
    std::vector<PlayActionKind> finished;
    std::vector<Won> won;
    std::vector<AbandonReason> abandoned;
    int restored = 0;

    void dealStarted(const DealIdentity& deal) override { deals.push_back(deal); }
    void moveMade(const RunMove& move) override { moves.push_back(move); }
    void blockSentUp(int column, int size, int colour) override {
        sentUp.push_back({size, colour});
        sentUpFrom.push_back(column);
    }
    void actionFinished(PlayActionKind kind) override { finished.push_back(kind); }
    void gameWon(WinKind how, int moves) override { won.push_back({how, moves}); }
    void gameAbandoned(AbandonReason why) override { abandoned.push_back(why); }
    void positionRestored() override { ++restored; }
};

// A fresh installation's records, the size set up as the game window does.
void setUpAsAtStart(PlayModel& model, int size) {
    // It is given no model, so what it resets lies outside the model and could carry over from
    // deals made earlier in the same process.
    resetSequenceResume();
    // All three sizes get their default records, not just the one asked for, because tests change
    // the size later.
    for (int n = 3; n <= 5; ++n) {
        SizeSequence& seq = model.deals.sequence(n);
        for (int i = 0; i < kRecordLength; ++i) {
            seq.savedCurr[i] = defaultCurrRecord(n)[i];
            seq.savedPrev[i] = defaultPrevRecord(n)[i];
        }
    }
    model.deals.initDealTables(model.board);
    // setUpSize() is passed no size, so the board is given its size first; the record loaded last
    // is the one for that same size.
    model.board.setGameSize(size);
    model.setUpSize();
    model.deals.loadCurrRecord(size);
}

class PlayModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpAsAtStart(model, 3);
        // Added after the setting up, so the event lists start empty in every test.
        ASSERT_TRUE(model.addObserver(events));
    }
    // The meaning of value depends on the kind: a column for kChooseColumn, a size for
    // kChangeSize, on or off for a setting.
    void act(PlayActionKind kind, int value = 0) { model.apply({kind, value}); }
    // A dealt game, then the board laid out by hand: still the same game.
    void playOn(const std::vector<std::vector<Block>>& columns) {
        // The GO gives the model a deal and a game in progress; the hand layout then replaces only
        // the blocks on the board.
        act(PlayActionKind::kGo);
        layOutByHand(model.board, columns);
        // Only the view's calls are cleared. The observer keeps the events of the GO, and a test
        // that counts events over several games must clear those itself.
        view.calls.clear();
    }

    RecordingView view;
    RecordingObserver events;
    // Declared after view and events, so both are built before the model that refers to them and
    // are destroyed after it.
    PlayModel model{view};
};

TEST_F(PlayModelTest, GoPublishesTheDealStartedWithTheValuesThatDealtIt) {
    act(PlayActionKind::kGo);
    ASSERT_EQ(events.deals.size(), 1u);
    const DealIdentity& deal = events.deals[0];
    EXPECT_EQ(deal.size, 3);
    // Once GO has dealt, the values it used are found in the saved previous record.
    for (int i = 0; i < kRecordLength; ++i) EXPECT_EQ(deal.values[i], model.deals.sequence(3).savedPrev[i]) << i;
    EXPECT_EQ(model.deal(), deal);
    // The deal shows in the game's order: frame, cue, blocks.
    ASSERT_GE(view.calls.size(), 3u);
    // Only the last three calls are compared, as GO may make others before them. The size check
    // above keeps end() - 3 inside the list.
    EXPECT_EQ(std::vector<std::string>(view.calls.end() - 3, view.calls.end()),
              (std::vector<std::string>{"drawBoardFrame", "next.wav", "drawDealtBoard"}));
}

TEST_F(PlayModelTest, ADealsIdentityAloneDealsTheSameBoardAgain) {
    for (int n : {3, 4, 5}) {
        SCOPED_TRACE(n);
        act(PlayActionKind::kChangeSize, n);
        // Three deals take this model further along its sequence than the single GO given to the
        // other model below, so the two boards do not match beforehand.
        for (int go = 0; go < 3; ++go) act(PlayActionKind::kGo);
        const DealIdentity deal = model.deal();
        const Board dealt = model.board;

        RecordingView otherView;
        PlayModel other{otherView};
        // The second model starts at a different size, 4 when n is 3 and otherwise 3, and shares
        // nothing with the first but the deal's identity.
        setUpAsAtStart(other, n == 3 ? 4 : 3);
        other.apply({PlayActionKind::kChangeSize, n});
        other.apply({PlayActionKind::kGo});  // another deal on the board
        // A copy, not a reference: a reference would follow any change playDeal() made, and the
        // comparison at the end would pass regardless.
        const SizeSequence records = other.deals.sequence(n);
        other.playDeal(deal);
        EXPECT_EQ(other.deal(), deal);
        ASSERT_EQ(other.board.gameSize, n);
        for (int c = 0; c < dealt.columnCount; ++c) {
            // A fatal check, because the row loop below runs to the expected top. An empty column
            // has top -1 and so no rows to compare.
            ASSERT_EQ(other.board.columnTop[c], dealt.columnTop[c]) << c;
            for (int r = 0; r <= dealt.columnTop[c]; ++r) {
                EXPECT_EQ(other.board.cells[c][r].size, dealt.cells[c][r].size) << c << "," << r;
                EXPECT_EQ(other.board.cells[c][r].colour, dealt.cells[c][r].colour) << c << "," << r;
                EXPECT_EQ(other.board.cells[c][r].nextUp, dealt.cells[c][r].nextUp) << c << "," << r;
            }
        }
        // The deal left the saved records as they were.
        for (int i = 0; i < kRecordLength; ++i) {
            EXPECT_EQ(other.deals.sequence(n).savedCurr[i], records.savedCurr[i]);
            EXPECT_EQ(other.deals.sequence(n).savedPrev[i], records.savedPrev[i]);
        }
    }
}

TEST_F(PlayModelTest, ARunMovedIsPublishedWithTheBlocksItMoved) {
    // Size 2 of colour 1 on column 1 is free to go up, so automatic moves could take away the very
    // block the run is to land on.
    model.rules.autoOn = 0;
    // Column 0's run (sizes 1, 0 of colours 1, 2) onto column 1's size-2 top.
    playOn({{{2, 0}, {1, 1}, {0, 2}}, {{1, 0}, {2, 1}}, {{0, 0}, {2, 2}, {1, 2}, {0, 1}}, {}});
    // The first press selects the column to move from, the second names the column to move to.
    act(PlayActionKind::kChooseColumn, 0);
    act(PlayActionKind::kChooseColumn, 1);
    ASSERT_EQ(events.moves.size(), 1u);
    const RunMove& m = events.moves[0];
    EXPECT_EQ(m.from, 0);
    EXPECT_EQ(m.to, 1);
    // The run stops at two blocks because the size 2 beneath them cannot lie on another size 2.
    // They are listed from the bottom up, size 1 before size 0.
    ASSERT_EQ(m.count, 2);
    EXPECT_EQ(m.blocks[0].size, 1);
    EXPECT_EQ(m.blocks[0].colour, 1);
    EXPECT_EQ(m.blocks[1].size, 0);
    EXPECT_EQ(m.blocks[1].colour, 2);
    EXPECT_EQ(model.board.movesMade, 1);
}

TEST_F(PlayModelTest, EachBlockSentUpIsPublishedWithItsColumnSizeAndColour) {
    model.rules.autoOn = 1;
    // Colour 0's size 2 on top of column 0 goes up, then its size 1 freed on
    // column 1: the automatic moves send both.
    playOn({{{0, 1}, {2, 0}}, {{1, 1}, {2, 1}, {0, 0}, {1, 0}}, {{2, 2}, {1, 2}, {0, 2}}, {}});
    act(PlayActionKind::kChooseColumn, 0);
    // At least two, not exactly two: with size 1 gone, size 0 of colour 0 is on top of column 1
    // and is the next of its colour, so the chain can go on.
    ASSERT_GE(events.sentUp.size(), 2u);
    EXPECT_EQ(events.sentUpFrom[0], 0);
    EXPECT_EQ(events.sentUp[0].size, 2);
    EXPECT_EQ(events.sentUp[0].colour, 0);
    EXPECT_EQ(events.sentUpFrom[1], 1);
    EXPECT_EQ(events.sentUp[1].size, 1);
    EXPECT_EQ(events.sentUp[1].colour, 0);
}

TEST_F(PlayModelTest, EveryActionEndsWithActionFinishedEvenWhenItChangesNothing) {
    const PlayActionKind kinds[] = {PlayActionKind::kGo,       PlayActionKind::kChooseColumn,
                                    PlayActionKind::kHint,     PlayActionKind::kSetSound,
                                    PlayActionKind::kSetAuto,  PlayActionKind::kAgain,
                                    PlayActionKind::kTick,     PlayActionKind::kQuickStart,
                                    PlayActionKind::kChangeSize, PlayActionKind::kQuit};
    for (PlayActionKind kind : kinds) {
        // Size 4 is a real change from the fixture's 3, and column -1 is a press beside the
        // columns. The other kinds get 1, which turns a setting on.
        const int value = kind == PlayActionKind::kChangeSize ? 4 : kind == PlayActionKind::kChooseColumn ? -1 : 1;
        act(kind, value);
        // Fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(events.finished.empty());
        EXPECT_EQ(events.finished.back(), kind);
    }
    // One event for each action in total, so a size change or a quick start must not report a
    // further action for work done inside it.
    EXPECT_EQ(events.finished.size(), std::size(kinds));
}

TEST_F(PlayModelTest, TheWinIsPublishedOnceWithHowAndTheMoves) {
    struct Case {
        const char* what;
        bool bySweep;
        WinKind how;
    };
    for (const Case& k : {Case{"by the player", false, WinKind::kByPlayer}, Case{"by a sweep", true, WinKind::kBySweep}}) {
        SCOPED_TRACE(k.what);
        // Both cases run on the same model and observer, so the first win has to be dropped before
        // the second is counted.
        events.won.clear();
        model.rules.soundOn = 1;
        model.rules.autoOn = 1;
        if (k.bySweep) {
            // The size-2 blocks are already up. Each size 1 that is next lies under a size 0 of
            // the other colour, so no top block is free and the board waits for the sweep.
            playOn({{{1, 0}, {0, 1}}, {{1, 1}, {0, 0}}, {}, {}});
            model.offerSweep();
            ASSERT_TRUE(model.sweepOffered);
            act(PlayActionKind::kSweep);
        } else {
            // A single block is left and it is the next of its colour, so one press on its column
            // sends it up and wins.
            playOn({{{0, 0}}, {}, {}, {}});
            // Sending a block up is not counted as a move, so the count is set by hand; a win
            // published with 0 moves would then be noticed.
            model.board.movesMade = 7;
            act(PlayActionKind::kChooseColumn, 0);
        }
        ASSERT_EQ(events.won.size(), 1u);
        EXPECT_EQ(events.won[0].how, k.how);
        EXPECT_EQ(events.won[0].moves, model.board.movesMade);
        EXPECT_EQ(view.cues().back(), "solved.wav");
        // The hint bar on the empty board shows the banner again, and no
        // second win is published.
        act(PlayActionKind::kHint);
        EXPECT_EQ(events.won.size(), 1u);
    }
}

TEST_F(PlayModelTest, AGameLeftWithBlocksOnTheBoardIsPublishedAsAbandoned) {
    struct Case {
        const char* what;
        PlayActionKind kind;
        int value;
        AbandonReason why;
    };
    // The quit stands last because the check after the loop needs a game that has already been
    // left.
    const Case cases[] = {
        {"GO", PlayActionKind::kGo, 0, AbandonReason::kNewDeal},
        {"Again", PlayActionKind::kAgain, 0, AbandonReason::kAgain},
        {"quick start", PlayActionKind::kQuickStart, 1, AbandonReason::kQuickStart},
        {"size change", PlayActionKind::kChangeSize, 4, AbandonReason::kSizeChange},
        {"quit", PlayActionKind::kQuit, 0, AbandonReason::kQuit},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        events.abandoned.clear();
        act(PlayActionKind::kGo);
        // The GO may itself abandon a game: none is in progress on the first pass, but later
        // passes can find the one dealt by the case before. That event is cleared so that just the
        // case's own action is counted.
        ASSERT_TRUE(events.abandoned.size() <= 1u);
        events.abandoned.clear();
        act(k.kind, k.value);
        ASSERT_EQ(events.abandoned.size(), 1u);
        EXPECT_EQ(events.abandoned[0], k.why);
    }
    // After the quit, and after a win, nothing is left to abandon.
    act(PlayActionKind::kQuit);
    // The list still holds the one event of the loop's last case, so the second quit added
    // nothing.
    EXPECT_EQ(events.abandoned.size(), 1u);
}

TEST_F(PlayModelTest, AWonGameIsNotAbandonedByTheNextDeal) {
    playOn({{{0, 0}}, {}, {}, {}});
    act(PlayActionKind::kChooseColumn, 0);
    ASSERT_EQ(events.won.size(), 1u);
    act(PlayActionKind::kGo);
    // The list was not cleared after playOn(), so this covers its GO as well, which came when no
    // game was in progress.
    EXPECT_TRUE(events.abandoned.empty());
}

TEST_F(PlayModelTest, CuesAreAskedForOnlyWhileSoundIsOn) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        model.rules.soundOn = static_cast<std::uint8_t>(sound);
        view.calls.clear();
        act(PlayActionKind::kGo);
        act(PlayActionKind::kChooseColumn, -1);  // a press beside the columns
        // Reads both ways: with sound on there must be at least one cue from the two actions, with
        // sound off none.
        EXPECT_EQ(view.cues().empty(), sound == 0);
    }
}

TEST_F(PlayModelTest, ASnapshotPutsThePositionBackWithoutACue) {
    model.rules.autoOn = 0;
    act(PlayActionKind::kGo);
    // Taken before the presses below, which may select columns or move runs; it is the state the
    // checks at the end compare against.
    const PlaySnapshot before = model.snapshot();
    for (int c = 0; c < model.board.columnCount; ++c) act(PlayActionKind::kChooseColumn, c);
    // The GO and the presses made calls and events of their own. Clearing them leaves what
    // restore() causes by itself.
    view.calls.clear();
    events.finished.clear();
    model.restore(before);
    EXPECT_TRUE(view.cues().empty());
    EXPECT_EQ(view.calls.back(), "positionRestored");
    // No action: the observers hear of the position put back instead.
    EXPECT_TRUE(events.finished.empty());
    EXPECT_EQ(events.restored, 1);
    EXPECT_EQ(model.board.movesMade, before.board.movesMade);
    EXPECT_EQ(model.board.selectedColumn, before.board.selectedColumn);
    // Compares the column heights, not the blocks in them.
    for (int c = 0; c < model.board.columnCount; ++c) EXPECT_EQ(model.board.columnTop[c], before.board.columnTop[c]);
    EXPECT_EQ(model.deal(), before.deal);
}

}  // namespace
}  // namespace quorvel::test
