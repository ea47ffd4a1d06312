// After the quit the game draws nothing and starts no timer: the window
// shows what it showed until it is gone, and the saved state is final.
#include <cstring>
#include <vector>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

class Closing : public GameFixture {
protected:
    void click(platform::TControl& c) {
        f().syncToWidgets();
        const platform::TRect r = c.rectInForm();
        f().clickAt(r.left + r.width / 2, r.top + r.height / 2);
        f().deliverPendingPaint();
    }
    void pressColumn(int c) {
        const Rect& r = f().geo.columnRect[c];
        f().clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        f().deliverPendingPaint();
    }
    std::vector<std::uint32_t> picture() {
        const platform::TPixels p = f().Canvas.pixels();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < p.height; ++y) out.insert(out.end(), p.bits + y * p.stride, p.bits + y * p.stride + p.width);
        return out;
    }
};

// A size change leaves a solved board and an invalidated window; the paint
// that follows the quit used to draw the win banner and start Timer2 again.
TEST_F(Closing, PaintAfterTheQuitDrawsNothingAndStartsNoTimer) {
    click(f().SoundButton);
    click(f().GoButton);
    pressColumn(0);
    pressColumn(1);
    click(f().OptionsButton);
    click(f().game4Button);
    f().pressKey('Q');
    ASSERT_TRUE(f().closing);
    const std::vector<std::uint32_t> before = picture();

    f().deliverPendingPaint();
    f().paintNow();
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_FALSE(f().Timer2.enabled());
    EXPECT_EQ(f().Timer2.Tag, 0);
    EXPECT_FALSE(f().invalidated());
    EXPECT_TRUE(picture() == before) << "the canvas changed after the quit";
}

// A move-up queued while closing (a handler that quits half-way) leaves
// Timer1 stopped.
TEST_F(Closing, NoAnimationStartsAfterTheQuit) {
    f().saveSettingsAndQuit();
    f().play.startQueueAnimation();
    f().showWinBanner();
    EXPECT_FALSE(f().Timer1.enabled());
    EXPECT_FALSE(f().Timer2.enabled());
}

}  // namespace
}  // namespace quorvel::test
