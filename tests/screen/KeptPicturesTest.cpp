// The frame and the empty base slots are drawn once per layout and copied in
// by every GO after: whatever the size, shape, options and play in between,
// the copy leaves the canvas as drawing them anew (the first GO after a
// layout pass) does.
#include <cstring>
#include <vector>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

std::vector<std::uint32_t> pixelsOf(const platform::TCanvas& c) {
    const platform::TPixels px = c.pixels();
    return std::vector<std::uint32_t>(px.bits, px.bits + std::size_t(px.stride) * std::size_t(px.height));
}

void putPixels(platform::TCanvas& c, const std::vector<std::uint32_t>& pixels) {
    std::memcpy(c.pixels().bits, pixels.data(), pixels.size() * sizeof(std::uint32_t));
}

class KeptPictures : public GameFixture {};

TEST_F(KeptPictures, GoDrawsWhatItsFirstDrawingAfterALayoutDraws) {
    f().soundOn = 0;
    for (int n = 3; n <= 5; ++n) {
        setSize(n);
        for (int shape : {kPyramids, kBlocks, kCylinders}) {
            for (int options = 0; options < 2; ++options) {
                SCOPED_TRACE(::testing::Message() << "size " << n << " shape " << shape << " options " << options);
                f().shape = static_cast<std::uint8_t>(shape);
                f().spotsOn = f().hintsOn = static_cast<std::uint8_t>(options);
                f().newDeal();
                const Board dealt = b();
                // Play over the board and the base: moves, move-ups, their marks.
                for (int i = 0; i < 12; ++i) {
                    f().clickColumn((i * 5) % b().columnCount);
                    while (f().Timer1.enabled()) f().Timer1Timer();
                }
                f().deliverPendingPaint();
                const std::vector<std::uint32_t> played = pixelsOf(f().Canvas);
                b() = dealt;
                f().drawBoardFrame();
                f().drawDealtBoard();
                const std::vector<std::uint32_t> copied = pixelsOf(f().Canvas);
                putPixels(f().Canvas, played);
                f().layOutAll();  // a layout pass: the pictures are taken anew
                f().drawBoardFrame();
                f().drawDealtBoard();
                EXPECT_EQ(copied, pixelsOf(f().Canvas));
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::test
