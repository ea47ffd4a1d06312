// No heap allocation in the deal engine: the set-up, generation, lay-out,
// the sequence step and the screening search work on fixed fields only;
// nor in the play model and its history, whatever the actions.
#include <algorithm>
#include <memory>
#include <string>

#include "core/DealCode.h"
#include "core/PlayHistory.h"
#include "core/PlayModel.h"
#include "support/DealFixture.h"
#include "support/CountingNew.h"

namespace quorvel::test {
namespace {

using test::AllocationCount;

TEST(NoAllocation, DealEngineAndSearch) {
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
        Game g(n);
        const std::vector<DealState> states = sampleStates(n, 2);
        DealEngine& d = g.deals;
        Board& b = g.board;
        const AllocationCount count;
        d.setUpSize(b);
        for (const DealState& s : states) {
            g.load(s);
            d.initDealTables(b);
            ASSERT_TRUE(d.makeLayout(b));
            d.buildDeal(b);
            b.removeFreeBlocks();
            d.layOutDeal(b);
            g.search.searchResult = 2;
            g.search.screenDeal(b, d);
            d.advanceSequence(b);
            d.storePrevRecord(n);
            d.storeCurrRecord(n);
            (void)checkBoardInvariants(b);
        }
        EXPECT_EQ(count(), 0);
    }
}

// A code fits the string's own buffer, so a front end can show the code of
// every deal, and read a good one, without touching the heap. The buffer's
// room is the library's: a 32-bit one (the browser's) has 10 letters, too
// few for a size-5 code.
TEST(NoAllocation, DealCodesOfGoodDeals) {
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
        if (std::size_t(dealCodeLength(n)) > std::string().capacity()) continue;
        const std::vector<DealState> states = sampleStates(n, 1);
        const AllocationCount count;
        for (const DealState& s : states) {
            const CodedDeal deal{n, {s.layout, s.counter, s.rotation, s.turn, s.shift, s.shuffle}};
            const std::string code = dealCode(deal);
            const DealCodeReading read = readDealCode(code);
            ASSERT_TRUE(read.ok());
        }
        EXPECT_EQ(count(), 0);
    }
}

// A view and an observer that take every call and keep nothing.
struct SilentView final : PlayView {
    void cue(Cue) override {}
    void drawBlock(int, int, bool) override {}
    void eraseBlock(int, int) override {}
    void drawHintMark(int, int) override {}
    void drawPassedHintMark(int, int) override {}
    void drawAllHintMarks() override {}
    void drawEmptyColumn(int) override {}
    void drawBaseBlock(int, int) override {}
    void drawQueuedMove(const QueuedMoveUp&) override {}
    void drawDealtBoard() override {}
    void drawBoardFrame() override {}
    void positionRestored() override {}
    void showCount(Counter, int) override {}
    void showNoCount(Counter) override {}
    void showHintBar(bool) override {}
    void showOops() override {}
    void showWrong() override {}
    void showSweepOffer() override {}
    void hideSweepOffer() override {}
    void enableSweep(bool) override {}
    void enableQuickStart(bool) override {}
    void showWin(WinKind) override {}
    void showDealStarting() override {}
    void showSizeChanging() override {}
    void showSizeChanged() override {}
    void redrawWindow() override {}
    void dealingFailed() override {}
    void startAnimationClock() override {}
    void stopAnimationClock() override {}
};
struct CountingObserver final : PlayObserver {
    long events = 0;
    void actionFinished(PlayActionKind) override { ++events; }
};

TEST(NoAllocation, PlayModel) {
    SilentView view;
    CountingObserver observer;
    const auto model = std::make_unique<PlayModel>(view);
    PlayModel& m = *model;
    for (int n = 3; n <= 5; ++n) {
        std::copy_n(defaultCurrRecord(n), kRecordLength, m.deals.sequence(n).savedCurr);
        std::copy_n(defaultPrevRecord(n), kRecordLength, m.deals.sequence(n).savedPrev);
    }
    m.board.setGameSize(3);
    m.setUpSize();
    m.deals.loadCurrRecord(3);
    PlayHistory history(m);  // its room is made here
    const AllocationCount count;
    ASSERT_TRUE(m.addObserver(observer));
    for (int round = 0; round < 120; ++round) {
        const int n = 3 + round % 3;
        m.rules.soundOn = static_cast<std::uint8_t>(round % 2);
        m.rules.autoOn = static_cast<std::uint8_t>(round / 2 % 2);
        if (round % 10 == 0) m.apply({PlayActionKind::kChangeSize, n});
        m.apply({round % 7 == 3 ? PlayActionKind::kQuickStart : PlayActionKind::kGo, 1});
        for (int i = 0; i < 40; ++i) {
            m.apply({PlayActionKind::kChooseColumn, (i * 7 + round) % (m.board.columnCount + 1)});
            while (m.animating) m.apply({PlayActionKind::kTick});
            if (m.sweepOffered) m.apply({PlayActionKind::kSweep});
            while (m.animating) m.apply({PlayActionKind::kTick});
        }
        m.apply({PlayActionKind::kHint});
        const PlaySnapshot snapshot = m.snapshot();
        m.restore(snapshot);
        history.undo();
        history.redo();
    }
    m.removeObserver(observer);
    EXPECT_EQ(count(), 0);
    EXPECT_GT(observer.events, 0);
}

}  // namespace
}  // namespace quorvel::test
