// The deal sequence: records, and the step to the next layout and counter.
#include <iterator>
#include <set>
#include <utility>

#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

class DealSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { resetSequenceResume(); }
    void TearDown() override { resetSequenceResume(); }
};

// The values a step changes.
struct Position {
    std::int32_t layout, counter, turn, shift, resume;
};

void expectPosition(const Game& g, const Position& p, int step) {
    const DealEngine& d = g.deals;
    const int n = g.board.gameSize;
    EXPECT_EQ(d.sequence(n).layoutNumber, p.layout) << "step " << step;
    EXPECT_EQ(d.dealCounter, p.counter) << "step " << step;
    EXPECT_EQ(d.colourTurn, p.turn) << "step " << step;
    EXPECT_EQ(d.columnShift, p.shift) << "step " << step;
    EXPECT_EQ(sequenceResume(n).layoutResume, p.resume) << "step " << step;
}

TEST_F(DealSequenceTest, Size3WalkFromTheDefaultRecord) {
    Game g(3);
    std::copy_n(defaultCurrRecord(3), kRecordLength, g.deals.sequence(3).savedCurr);
    g.deals.setUpSize(g.board);
    g.deals.loadCurrRecord(3);
    const Position walk[] = {
        {5, 16, 2, 0, 6},  // resumes after layout 4; layout 5 has period 8
        {0, 1, 3, 1, 1},   // nothing after 5: the counter wraps
        {0, 2, 3, 1, 1},   // odd counter: on by one
        {1, 2, 3, 1, 2},   {2, 2, 3, 1, 3}, {3, 2, 3, 1, 4},
        {0, 3, 3, 1, 1},  // layout 4 has period 4 > 2
    };
    for (int step = 0; step < static_cast<int>(std::size(walk)); ++step) {
        g.deals.advanceSequence(g.board);
        expectPosition(g, walk[step], step);
    }
    EXPECT_TRUE(sequenceResume(3).resumePrimed);
    EXPECT_EQ(g.deals.sizeRotation, 1);  // the step leaves it to the caller
}

TEST_F(DealSequenceTest, Size4DefaultRecordWrapsAtOnce) {
    Game g(4);
    g.load(stateOf(defaultCurrRecord(4)));
    g.deals.advanceSequence(g.board);
    expectPosition(g, {0, 1, 1, 2, 1}, 0);
}

struct StepCase {
    const char* name;
    int size;
    DealState start;
    SequenceResume resume;
    Position after;
};

class SequenceStepTest : public DealSequenceTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SequenceStepTest, OneStep) {
    const StepCase& c = GetParam();
    Game g(c.size);
    g.load(c.start);
    sequenceResume(c.size) = c.resume;
    g.deals.advanceSequence(g.board);
    expectPosition(g, c.after, 0);
}

INSTANTIATE_TEST_SUITE_P(
    DealSequence, SequenceStepTest,
    ::testing::Values(
        // An odd counter with a layout other than 0 (only from a saved record)
        // is raised twice.
        StepCase{"OddCounterOffLayoutZero", 4, {5, 9, 0, 0, 0, 0}, {1, false}, {0, 11, 0, 0, 1}},
        StepCase{"OddCounterWrapsPastTheLastValue", 3, {2, 15, 0, 5, 3, 0}, {1, true}, {0, 1, 0, 0, 1}},
        StepCase{"ShiftNMinus1WrapsToZero", 4, {62, 7775, 0, 0, 3, 0}, {63, true}, {0, 1, 1, 0, 1}},
        StepCase{"ShiftNWrapsToZero", 5, {2962, 191102975, 0, 15, 5, 0}, {2963, true}, {0, 1, 0, 0, 1}},
        StepCase{"ShiftStepsByTwo", 5, {0, 191102976, 0, 3, 2, 0}, {2963, true}, {0, 1, 4, 4, 1}},
        // With nothing left to scan the closing runs even on layout 0.
        StepCase{"NothingLeftOnLayoutZero", 3, {0, 4, 0, 0, 0, 0}, {6, true}, {0, 5, 0, 0, 1}},
        StepCase{"LayoutZeroDoesNotMoveTheResume", 3, {0, 2, 0, 0, 0, 0}, {1, false}, {1, 2, 0, 0, 2}},
        // A saved layout number equal to the count: nothing is left after it.
        StepCase{"SavedLayoutAtTheCount", 5, {2963, 24, 0, 0, 0, 0}, {1, false}, {0, 25, 0, 0, 1}},
        // Layout 9 of size 4 has period 6.
        StepCase{"CounterBelowThePeriod", 4, {0, 2, 0, 0, 0, 0}, {9, true}, {0, 3, 0, 0, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DealSequenceTest, ReplayResumesAfterTheReplayedLayout) {
    for (int n = 3; n <= 5; ++n) {
        Game g(n);
        g.deals.sequence(n).layoutAtDeal = 2;
        g.deals.replayPending = 1;
        sequenceResume(n) = {5, true};
        g.load({0, 16, 0, 0, 0, 0});  // layout 3 of every size has a period dividing 16
        g.deals.advanceSequence(g.board);
        EXPECT_EQ(g.deals.sequence(n).layoutNumber, 3) << n;
        EXPECT_EQ(sequenceResume(n).layoutResume, 4) << n;
        EXPECT_EQ(g.deals.replayPending, 0) << n;
    }
}

TEST_F(DealSequenceTest, RecordsHoldTheWorkingState) {
    Game g(4);
    const DealState s{17, 4321, 2, 9, 3, 1};
    g.load(s);
    EXPECT_EQ(g.deals.sequence(4).layoutNumber, 17);
    g.deals.storePrevRecord(4);
    EXPECT_EQ(g.deals.sequence(4).layoutAtDeal, 17);
    g.load({1, 2, 3, 4, 0, 5});
    g.deals.storeCurrRecord(4);
    const std::int32_t prev[] = {17, 4321, 2, 9, 3, 1};
    const std::int32_t curr[] = {1, 2, 3, 4, 0, 5};
    EXPECT_TRUE(std::equal(prev, prev + kRecordLength, g.deals.sequence(4).savedPrev));
    EXPECT_TRUE(std::equal(curr, curr + kRecordLength, g.deals.sequence(4).savedCurr));
    g.deals.loadPrevRecord(4);
    EXPECT_EQ(g.state().counter, 4321);
    EXPECT_EQ(g.deals.sequence(3).layoutNumber, 0);  // each size keeps its own layout number
}

// In the steady state one cycle of the counter visits every arrangement of
// every layout exactly once.
TEST_F(DealSequenceTest, OneCounterCycleVisitsEveryArrangementOnce) {
    for (int n = 3; n <= 4; ++n) {
        Game g(n);
        DealEngine& d = g.deals;
        std::int64_t arrangements = 0;
        for (int layout = 0; layout < d.sequence(n).layoutCount; ++layout) {
            g.load({layout, 1, 0, 0, 0, 0});
            ASSERT_TRUE(d.makeLayout(g.board));
            arrangements += d.dealCount / d.layoutPeriod;
        }
        g.load({0, 1, 0, 0, 0, 0});
        sequenceResume(n) = {1, true};
        std::set<std::pair<int, int>> visited;
        while (d.colourTurn == 0) {
            const int layout = d.sequence(n).layoutNumber;
            const std::int32_t counter = d.dealCounter;
            ASSERT_TRUE(d.makeLayout(g.board));
            ASSERT_EQ(counter % d.layoutPeriod, 0) << "layout " << layout << " counter " << counter;
            ASSERT_TRUE(visited.insert({layout, counter / d.layoutPeriod - 1}).second)
                << "layout " << layout << " counter " << counter;
            d.advanceSequence(g.board);
        }
        EXPECT_EQ(static_cast<std::int64_t>(visited.size()), arrangements) << n;
        EXPECT_EQ(d.dealCounter, 1);
        EXPECT_EQ(d.sequence(n).layoutNumber, 0);
    }
}

}  // namespace
}  // namespace quorvel::test
