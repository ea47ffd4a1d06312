// The strip of marks above the message row outlives the paint that follows
// the handler which drew it: the paint covers the labels that changed (the
// counters, the message row), not the box around them. The win banner's
// carets and blink marks and the hint bar are painted as before.
#include <cstdlib>
#include <string>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

using platform::clSilver;
using quorvel::test::B;

class SweepOfferStrip : public quorvel::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->headlessResize(640, 447, platform::WindowState::Maximized);
        game->deliverPendingPaint();
    }
    int T() { return f().hintontopLabel.top(); }
    int L() { return f().boardLeft(); }
    // Silver pixels on one row of the canvas, from x1 to x2 inclusive.
    int silverOnRow(int y, int x1, int x2) {
        int n = 0;
        for (int x = x1; x <= x2; ++x) n += f().Canvas.Pixel(x, y) == clSilver;
        return n;
    }
    int silverIn(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) n += silverOnRow(y, x1, x2);
        return n;
    }
    // The strip's two lines, whole.
    bool stripShows() { return silverOnRow(T() - 1, L() + 10, L() + 620) == 611 &&
                               silverOnRow(T() - 10, L() + 10, L() + 620) == 611; }
    void save(const char* name) {
        if (const char* dir = std::getenv("QUORVEL_SCREEN_PNG_DIR"))
            f().saveImage((std::string(dir) + "/" + name + ".png").c_str());
    }
};

TEST_F(SweepOfferStrip, TheOfferAndTheWinBannerKeepTheirMarksThroughThePaint) {
    f().soundOn = 1;
    f().autoOn = 1;
    f().hintsOn = 1;
    // Blue's only block goes up from column 2; four blocks and two empty
    // columns remain, which earns the offer.
    layOut({{B{1, 0}, B{0, 1}}, {B{1, 1}, B{0, 0}}, {B{0, 2}}, {}});
    f().paintNow();
    ASSERT_FALSE(stripShows());
    f().clickColumn(2);
    ASSERT_TRUE(f().sweepLabel.visible());
    ASSERT_TRUE(f().damaged());
    f().deliverPendingPaint();  // what the window system does next
    save("sweep-offer");
    EXPECT_TRUE(stripShows());
    EXPECT_GT(silverIn(L() + 10, T() - 9, L() + 620, T() - 2), 16 * 3) << "the marks between the lines";
    EXPECT_GT(silverIn(L() + 4, T(), f().boardRight() - 5, T() + 24), 0) << "the offer's text";

    // The sweep wins: the banner's carets replace the marks and stay.
    f().SweepButtonClick();
    ASSERT_TRUE(f().rewardLabel.visible());
    f().deliverPendingPaint();
    EXPECT_TRUE(stripShows());
    // The blink marks inside the row: shown, blanked, shown again.
    const int marksTop = T() + 4, marksBottom = T() + 14;
    for (int tick = 1; tick <= 4; ++tick) {
        f().Timer2.tick();
        f().deliverPendingPaint();
        const int marks = silverIn(L() + 20, marksTop, L() + 220, marksBottom);
        if (tick == 2) {
            EXPECT_EQ(marks, 0) << "tick " << tick;
        } else {
            EXPECT_GT(marks, 0) << "tick " << tick;
        }
    }
    EXPECT_FALSE(f().Timer2.enabled());
    save("win-banner");
    EXPECT_TRUE(stripShows());
    // A repaint draws the banner anew.
    f().paintNow();
    EXPECT_TRUE(stripShows());
}

TEST_F(SweepOfferStrip, TheHintBarShowsInTheRow) {
    f().hintsOn = 1;
    f().autoOn = 1;
    f().welcomeLabel.hide();  // as the first deal leaves the row
    f().rewardLabel.hide();
    layOut({{B{1, 0}, B{0, 1}}, {B{2, 1}, B{1, 1}, B{2, 2}, B{1, 2}, B{0, 2}}, {B{2, 0}}, {B{0, 0}}});
    f().paintNow();
    const int before = silverIn(L() + 4, T(), f().boardRight() - 5, T() + 24);
    f().play.refreshHintBar();
    ASSERT_STREQ(f().hintontopLabel.caption(), "^^^^ HINT ^^^^^^^  HINT  ^^^^^^^ HINT ^^^^");
    f().deliverPendingPaint();
    save("hint-bar");
    EXPECT_GT(silverIn(L() + 4, T(), f().boardRight() - 5, T() + 24), before + 100);
    f().showHintBar(true);
    f().deliverPendingPaint();
    EXPECT_EQ(silverIn(L() + 4, T(), f().boardRight() - 5, T() + 24), before);
}

}  // namespace
}  // namespace quorvel::test
