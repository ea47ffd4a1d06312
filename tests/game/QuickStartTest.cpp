// The quick start replays the search's path on the real board. With
// automatic moves off that board drifts from the search's (one block sent up
// where the search sent up all that were free), so later steps can meet
// columns the path no longer describes.
#include <algorithm>
#include <iterator>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

class QuickStart : public GameFixture {
protected:
    // Deals until the search ran (the quick start is enabled only then),
    // then makes `record` the deal the quick start deals again.
    void prepareReplayOf(const std::int32_t (&record)[kRecordLength]) {
        for (int i = 0; i < 50 && !f().quickButton.enabled(); ++i) f().pressKey(' ');
        ASSERT_TRUE(f().quickButton.enabled());
        std::copy(std::begin(record), std::end(record), f().deals.sequence(b().gameSize).savedPrev);
        sounds();
    }
};

// Path (0,-1) (0,5) (1,0) (0,3) (0,1): with automatic moves off, column 0
// is empty by the last step, which must not select it.
TEST_F(QuickStart, StopsWhenARunMoveFindsItsSourceEmptied) {
    setSize(5);
    f().autoOn = 0;
    prepareReplayOf({390, 13824, 4, 15, 2, 6});
    f().pressKey('W');
    ASSERT_EQ(f().search.searchPathLength, 5);
    EXPECT_EQ(f().search.searchPath[4].from, 0);
    EXPECT_LT(b().columnTop[0], 0);
    EXPECT_EQ(b().selectedColumn, -1);
    const auto heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "unselect.wav"), 0);
    expectInvariants();
}

}  // namespace
}  // namespace quorvel::test
