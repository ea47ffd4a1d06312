// What the game does while it plays must not allocate: control setters,
// timers, the recorder's play-sound call, and drawing on a canvas of size 0
// (the game's own allocation tests rely on that).
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "headless/Recorders.h"
#include "platform/Sound.h"
#include "platform/Timer.h"
#include "support/CountingNew.h"

namespace quorvel::test {
namespace {

using namespace platform;

class Quiet : public TForm {
public:
    Quiet() : TForm("Quiet") {}
};

TEST(NoAllocationTest, PlayingTheGameAllocatesNothing) {
    Quiet form;
    form.showWindow();
    TLabel label(&form, "label");
    TSpeedButton button(&form, "button");
    TTimer timer(&form, "Timer1", 150);
    // An empty handler gives tick() something to call while adding no allocation of its own to the
    // count.
    timer.OnTimer = [] {};
    form.Canvas.setSize(0, 0);
    setSoundRecorder(true, QUORVEL_BINARY_DIR);
    const TPoint points[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

    // Counting starts only here, so whatever the setup above allocates, from the controls to the
    // recorder, stays out of the result.
    AllocationCount count;
    // i % 2 runs 0, 1, 0, so the alternating setters switch there and back. The first round counts
    // too: nothing may allocate once as a warm-up.
    for (int i = 0; i < 3; ++i) {
        label.setCaption(i % 2 ? "YOU DID IT!" : " * SOLVED * ");
        label.setVisible(i % 2 == 0);
        label.setEnabled(i % 2 == 1);
        label.setBounds(i, 2 * i, 100, 25);
        label.setHint("Moves made.");
        label.setShowHint(true);
        button.setEnabled(i % 2 == 0);
        timer.setEnabled(true);
        timer.tick();
        timer.setEnabled(false);
        timer.Tag = i;
        // Invalidating first leaves a paint pending for the next call to deliver.
        form.invalidate();
        form.deliverPendingPaint();
        form.setCursorId(i % 2 ? 100 : 0);
        form.Canvas.Rectangle(0, 0, 10, 10);
        // The 3 is the last index, not a count: all four points belong to the polygon.
        form.Canvas.Polygon(points, 3);
        form.Canvas.Ellipse(0, 0, 10, 10);
        form.Canvas.Arc(0, 0, 10, 10, 0, 5, 10, 5);
        form.Canvas.FloodFill(5, 5, clRed);
        form.Canvas.TextOut(0, 0, "  ^  ");
        playSound("move.wav");
        // A name without a file is recorded too, so the failing path must be as free of
        // allocations.
        playSound("missing.wav");
    }
    EXPECT_EQ(count(), 0);
    // The recorder outlives this test, so it is switched off and emptied for the next one.
    setSoundRecorder(false, nullptr);
    clearRecordedSounds();
}

}  // namespace
}  // namespace quorvel::test
