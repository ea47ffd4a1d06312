// A block that moves up leaves its cell as a repaint would draw it: the
// erase with the largest shape covers every pixel of the block's outline,
// whatever its size, the size below it and the shape, in the move-up at once
// (sound on) and in the queued animation (sound off). Hint marks are left
// out: the rules draw them incrementally in ways a repaint does not.
#include <QImage>
#include <string>

#include "support/CanvasImage.h"
#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

using quorvel::test::B;

// One case per size and shape: the sizes and shapes run side by side.
struct SizeAndShape {
    int size, shape;
};

class MoveUpErase : public quorvel::test::GameFixture, public ::testing::WithParamInterface<SizeAndShape> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->hintsOn = 0;
        game->autoOn = 0;
        game->headlessResize(640, 447, platform::WindowState::Maximized);
    }
    // Pixels black on the canvas now that a repaint leaves another colour.
    int blackLeftOver() {
        const QImage drawn = canvasImage(f().Canvas);
        f().paintNow();
        const QImage repainted = canvasImage(f().Canvas);
        int n = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            const QRgb* r = reinterpret_cast<const QRgb*>(repainted.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) n += (a[x] & 0xFFFFFF) == 0 && (r[x] & 0xFFFFFF) != 0;
        }
        return n;
    }
};

TEST_P(MoveUpErase, NoPenPixelStaysWhereABlockMovedUp) {
    const int n = GetParam().size;
    setSize(n);
    f().shape = static_cast<std::uint8_t>(GetParam().shape);
    // Spots on: their rings are black too.
    f().spotsOn = 1;
    for (int column = 0; column <= n; ++column) {
        for (int sound : {1, 0}) {
            f().soundOn = static_cast<std::uint8_t>(sound);
            // -1: the block stands alone on the floor.
            for (int below = -1; below < n; ++below) {
                for (int top = 0; top < n; ++top) {
                    if (below == top) continue;
                    SCOPED_TRACE(::testing::Message() << "column " << column << " sound " << sound << " below "
                                                      << below << " top " << top);
                    // Colour 1's only block on the board: next to move up.
                    std::vector<B> stack;
                    if (below >= 0) stack.push_back(B{below, 0});
                    stack.push_back(B{top, 1});
                    std::vector<std::vector<B>> columns(n + 1);
                    columns[column] = stack;
                    layOut(columns);
                    f().paintNow();
                    ASSERT_TRUE(b().topIsNextUp(column));
                    // A click on the column: automatic moves off, one block goes up.
                    f().clickColumn(column);
                    for (int tick = 0; tick < 20 && f().Timer1.enabled(); ++tick) f().Timer1.tick();
                    ASSERT_EQ(b().columnTop[column], below >= 0 ? 0 : -1);
                    EXPECT_EQ(blackLeftOver(), 0);
                }
            }
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<SizeAndShape>& info) {
    static const char* const shapes[] = {"Pyramids", "Blocks", "Cylinders"};
    return "Size" + std::to_string(info.param.size) + shapes[info.param.shape];
}

INSTANTIATE_TEST_SUITE_P(EverySizeAndShape, MoveUpErase,
                         ::testing::Values(SizeAndShape{3, kPyramids}, SizeAndShape{3, kBlocks},
                                           SizeAndShape{3, kCylinders}, SizeAndShape{4, kPyramids},
                                           SizeAndShape{4, kBlocks}, SizeAndShape{4, kCylinders},
                                           SizeAndShape{5, kPyramids}, SizeAndShape{5, kBlocks},
                                           SizeAndShape{5, kCylinders}),
                         caseName);

}  // namespace
}  // namespace quorvel::test
