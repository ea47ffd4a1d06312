// No heap allocation in the deal engine: the set-up, generation, lay-out,
// the sequence step and the screening search work on fixed fields only.
#include <cstdlib>
#include <new>

#include "DealFixture.h"

namespace {
bool counting = false;
long allocations = 0;

void* allocate(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quorvel::test {
namespace {

// Counts the allocations made while it lives.
class AllocationCount {
public:
    AllocationCount() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCount() { counting = false; }
    long operator()() const { return allocations; }
};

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

}  // namespace
}  // namespace quorvel::test
