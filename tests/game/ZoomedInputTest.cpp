// Presses at a zoom reach what a press on the design pixel they show
// reaches at one pixel a pixel: every control, at its edges and just
// outside them, and every column, through the headless front end's presses
// at window pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/QuorvelUnit.h"
#include "headless/HeadlessFrontEnd.h"
#include "platform/Application.h"
#include "platform/Region.h"
#include "shell/About.h"
#include "support/HeadlessApplication.h"

namespace quorvel::test {
namespace {

// The design pixel a window pixel shows: the last one that begins at or
// before it (design pixel d covers window pixels from d x z on).
int shownDesignPixel(int p, double z) {
    int d = int(std::floor(p / z)) - 2;
    while (std::ceil((d + 1) * z) <= p) ++d;
    return d;
}

// The game window with every handler of a press replaced by a note of it.
class PressProbe : public TJForm {
public:
    PressProbe() : TJForm(GameOptions{}) {
        for (int i = 0; i < controlCount(); ++i) {
            platform::TControl* c = controlAt(i);
            c->OnClick = [this, c] { hit = c->name(); };
        }
    }
    void FormMouseDown(int, int x, int y) override {
        hit = "form";
        for (int c = 0; c < board.columnCount; ++c)
            if (platform::PtInRegion(columnRegion[c], x, y)) hit = "column " + std::to_string(c);
    }
    std::string hit;
};

class ZoomedInput : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        startHeadless();
        recordSoundsAndMessages();
        platform::setScreenSize(1920, 1080);
        platform::setZoom(platform::TZoom{false, GetParam()});
        game = std::make_unique<PressProbe>();
        game->showWindow();
        game->deliverPendingPaint();
        game->GoButtonClick();  // blocks in the columns
        game->deliverPendingPaint();
    }
    void TearDown() override {
        game.reset();
        platform::setZoom(platform::kZoomOne);
    }
    platform::HeadlessFrontEnd& headless() { return static_cast<platform::HeadlessFrontEnd&>(platform::frontEnd()); }

    // What a press at a window pixel reaches, and what one at a design pixel does.
    std::string atWindowPixel(int x, int y) {
        game->hit = "nothing";
        headless().pressAt(*game, x, y);
        return game->hit;
    }
    std::string atDesignPixel(int x, int y) {
        game->hit = "nothing";
        game->clickAt(x, y);
        return game->hit;
    }
    // A press at window pixel (x, y) reaches what a press on the design
    // pixel shown there does.
    void expectSame(int x, int y, const char* what) {
        const double z = GetParam();
        EXPECT_EQ(atWindowPixel(x, y), atDesignPixel(shownDesignPixel(x, z), shownDesignPixel(y, z)))
            << what << " at window (" << x << ", " << y << ")";
    }
    std::unique_ptr<PressProbe> game;
};

TEST_P(ZoomedInput, ReachesWhatTheDesignPixelReaches) {
    const double z = GetParam();
    ASSERT_EQ(game->zoom(), z);
    int controlsSeen = 0;
    for (int i = 0; i < game->controlCount(); ++i) {
        const platform::TControl& c = *game->controlAt(i);
        if (!c.showing() || c.width() <= 0 || c.height() <= 0) continue;
        ++controlsSeen;
        const platform::TRect r = c.rectInForm();
        const int left = platform::windowPixel(r.left, z), top = platform::windowPixel(r.top, z);
        const int right = platform::windowPixel(r.left + r.width, z), bottom = platform::windowPixel(r.top + r.height, z);
        for (const int x : {left - 1, left, (left + right) / 2, right - 1, right})
            for (const int y : {top - 1, top, (top + bottom) / 2, bottom - 1, bottom}) expectSame(x, y, c.name());
    }
    EXPECT_GT(controlsSeen, 10);
    for (int col = 0; col < game->board.columnCount; ++col) {
        const Rect& r = game->geo.columnRect[col];
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        EXPECT_EQ(atWindowPixel(platform::windowPixel(x, z), platform::windowPixel(y, z)), "column " + std::to_string(col));
    }
}

// At a whole zoom or more every design pixel's first window pixel maps back
// to it; at any zoom a point maps to the last design pixel begun by then.
TEST(ZoomMapping, APointMapsToTheDesignPixelItShows) {
    for (const double z : {0.25, 0.6, 1.0, 1.5, 2.0, 2.3125, 7.9}) {
        for (int p = -50; p < 3000; ++p) {
            ASSERT_EQ(platform::designPixel(p, z), shownDesignPixel(p, z)) << "zoom " << z << ", pixel " << p;
            const int d = platform::designPixel(p + 0.999, z);
            ASSERT_TRUE(platform::windowPixel(d, z) <= p + 0.999 && platform::windowPixel(d + 1, z) > p + 0.999);
            if (z >= 1) {
                ASSERT_EQ(platform::designPixel(platform::windowPixel(p, z), z), p) << "zoom " << z;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneAndAHalfTwoAndBelowOne, ZoomedInput, ::testing::Values(1.5, 2.0, 0.6));

}  // namespace
}  // namespace quorvel::test
