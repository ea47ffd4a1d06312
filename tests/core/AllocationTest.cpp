// No heap allocation in the deal engine: the set-up, generation, lay-out,
// the sequence step and the screening search work on fixed fields only.
#include "core/DealCode.h"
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
// every deal, and read a good one, without touching the heap.
TEST(NoAllocation, DealCodesOfGoodDeals) {
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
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

}  // namespace
}  // namespace quorvel::test
