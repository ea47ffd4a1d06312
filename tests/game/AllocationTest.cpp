// No heap allocation while playing: dealing (the search included), choosing
// columns and the move-up animation, drawing included.
#include "support/GameFixture.h"
#include "support/CountingNew.h"

namespace quorvel::test {
namespace {

using test::AllocationCount;

TEST(NoAllocation, DealingChoosingColumnsAndAnimating) {
    startHeadless();
    recordSoundsAndMessages();
    TJForm game(GameOptions{});
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE("size " + std::to_string(n));
        game.changeGameSize(n);
        game.soundOn = 0;  // the move-ups are queued and animated
        // The marks the game writes on the canvas are rendered once each.
        game.showSweepOffer();
        game.hideSweepOffer();
        game.showWinBanner();
        game.Timer2Timer();
        game.Timer2Timer();
        long dealing = 0, playing = 0;
        // The first round fills the canvas's work areas and Qt's caches;
        // the rounds after it are counted.
        for (int round = -1; round < 20; ++round) {
            if (round == 0) dealing = playing = 0;
            {
                AllocationCount count;
                game.newDeal();
                dealing += count();
            }
            AllocationCount count;
            for (int i = 0; i < 60; ++i) {
                game.clickColumn(i % game.board.columnCount);
                while (game.Timer1.enabled()) game.Timer1Timer();
            }
            playing += count();
        }
        EXPECT_EQ(dealing, 0);
        EXPECT_EQ(playing, 0);
    }
}

}  // namespace
}  // namespace quorvel::test
