// No heap allocation while playing: dealing (the search included), choosing
// columns and the move-up animation, drawing included.
#include <cstdlib>
#include <new>

#include "GameFixture.h"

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
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quorvel::testing {
namespace {

class CountAllocations {
public:
    CountAllocations() {
        allocations = 0;
        counting = true;
    }
    ~CountAllocations() { counting = false; }
    long count() const { return allocations; }
};

TEST(NoAllocation, DealingChoosingColumnsAndAnimating) {
    ensureApplication();
    platform::setSoundRecorder(true, nullptr);
    platform::setMessageRecorder(true);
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
                CountAllocations count;
                game.newDeal();
                dealing += count.count();
            }
            CountAllocations count;
            for (int i = 0; i < 60; ++i) {
                game.clickColumn(i % game.board.columnCount);
                while (game.Timer1.enabled()) game.Timer1Timer();
            }
            playing += count.count();
        }
        EXPECT_EQ(dealing, 0);
        EXPECT_EQ(playing, 0);
    }
}

}  // namespace
}  // namespace quorvel::testing
