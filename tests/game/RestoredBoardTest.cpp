// A position put back (undo, redo, a kept game) is drawn as a paint of the
// whole window draws it, the column letters on the board's floor included.
#include <QImage>

#include "support/CanvasImage.h"
#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

class RestoredBoard : public GameFixture {
protected:
    QImage letters() {
        f().deliverPendingPaint();
        const QImage all = canvasImage(f().Canvas);
        const platform::TRect first = f().ZLabel.rectInForm();
        const platform::TRect last = f().VLabel.rectInForm();
        return all.copy(first.left, first.top, last.left + last.width - first.left, first.height);
    }
};

TEST_F(RestoredBoard, TheColumnLettersShowAfterUndoAndRedo) {
    setSize(3);
    f().GoButtonClick();
    const SolverAnswer way = Solver().solve(b(), true);
    ASSERT_FALSE(way.firstAction.none());
    f().clickColumn(way.firstAction.from);
    if (!way.firstAction.isMoveUp()) f().clickColumn(way.firstAction.to);
    ASSERT_EQ(f().history.undoCount(), 1);
    for (const char key : {'U', 'R'}) {
        SCOPED_TRACE(key);
        f().pressKey(key);
        const QImage restored = letters();
        f().paintNow();
        EXPECT_TRUE(restored == letters()) << "the letters differ from a full paint's";
    }
}

}  // namespace
}  // namespace quorvel::test
