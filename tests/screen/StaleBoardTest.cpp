// A change of window size repaints the game from the window colour: no part
// of a board drawn at another size shows between the background's hatch
// lines, however often the window is restored and maximised again.
#include <set>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

using platform::TColor;
using platform::WindowState;

class StaleBoard : public quorvel::test::GameFixture {};

TEST_F(StaleBoard, MaximisingAgainShowsOnlyTheBackgroundAroundTheTable) {
    platform::setScreenSize(1280, 800);
    const int maxOuter = 1280, maxClient = 800 - platform::TForm::kFrameHeight;
    f().headlessResize(maxOuter, maxClient, WindowState::Maximized);
    f().deliverPendingPaint();
    f().newDeal();
    // Restored: the form puts itself back to its design size and draws the
    // board in the small window's top-left corner.
    f().headlessResize(1280, 800, WindowState::Normal);
    f().deliverPendingPaint();
    ASSERT_EQ(f().clientWidth(), 640 - platform::TForm::kFrameWidth);
    f().headlessResize(maxOuter, maxClient, WindowState::Maximized);
    f().deliverPendingPaint();
    f().newDeal();
    // Minimised and shown again: another resize and repaint.
    f().headlessResize(maxOuter, maxClient, WindowState::Minimized);
    f().headlessResize(maxOuter, maxClient, WindowState::Maximized);
    f().deliverPendingPaint();

    // Left of the table and its outline, where the small window's board
    // stood: navy lines over the window colour, nothing else.
    std::set<TColor> found;
    for (int y = 0; y < maxClient; ++y)
        for (int x = 0; x < f().tableRect.left - 1; ++x) found.insert(f().Canvas.Pixel(x, y));
    EXPECT_EQ(found, (std::set<TColor>{platform::clNavy, windowColour}));
}

}  // namespace
}  // namespace quorvel::test
