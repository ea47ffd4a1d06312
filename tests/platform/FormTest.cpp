// Forms and controls as the model keeps them, on no window system at all:
// metrics and resize events, paints on request, clicks that reach the
// topmost control, keys, captions, places and fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

// The maximised state wins over the client size set before the show: the outer size becomes the
// whole screen, 1280 by 800, and the client area and canvas are that less the frame.
TEST(FormTest, ShownMaximisedItTakesTheScreenLessTheFrame) {
    setScreenSize(1280, 800);
    ProbeForm form;
    form.setWindowState(WindowState::Maximized);
    form.setClientSize(632, 447);
    EXPECT_EQ(form.resizes, 0);  // no resize before the window is shown
    form.showWindow();
    EXPECT_EQ(form.resizes, 1);
    EXPECT_EQ(form.width(), 1280);
    EXPECT_EQ(form.clientWidth(), 1280 - TForm::kFrameWidth);
    EXPECT_EQ(form.clientHeight(), 800 - TForm::kFrameHeight);
    EXPECT_EQ(form.height(), 800);
    EXPECT_EQ(form.windowState(), WindowState::Maximized);
    EXPECT_EQ(form.Canvas.width(), form.clientWidth());
    EXPECT_EQ(form.Canvas.height(), form.clientHeight());
    EXPECT_EQ(form.activations, 1);
    EXPECT_TRUE(form.showing());
    // The screen size belongs to no form and outlives this one, so it is set again for the tests
    // that run later. The checks above are all EXPECT, which carry on after a failure, so this
    // line is still reached.
    setScreenSize(1920, 1080);
}

TEST(FormTest, InvalidatedWindowPaintsOnceWhenThePaintIsDelivered) {
    ProbeForm form;
    form.setClientSize(100, 80);
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 0);  // not shown yet
    form.showWindow();
    // The show asked for one paint; the first delivery uses that request up and the second finds
    // nothing to do.
    form.deliverPendingPaint();
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 1);
    form.invalidate();
    EXPECT_TRUE(form.invalidated());
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 2);
    EXPECT_FALSE(form.invalidated());
    // Paints with no request pending: invalidated() was false just above, yet the count goes from
    // 2 to 3.
    form.paintNow();
    EXPECT_EQ(form.paints, 3);
}

// A front end shows what a paint drew: the whole window when it was
// invalidated, else every pass's damaged places, the labels FormPaint moved
// among them.
TEST(FormTest, APaintReportsWhereItDrew) {
    // Moves the label while a paint is under way, which damages a place that was not known when
    // the paint began. In the first paint below, label is still null, so nothing moves.
    struct Moving : ProbeForm {
        TLabel* label = nullptr;
        void FormPaint() override {
            ProbeForm::FormPaint();
            if (label && paints == 2) label->setBounds(150, 100, 30, 10);
        }
    } form;
    // Declared after the form, so it is destroyed first, while its parent still exists.
    TLabel label(&form, "label");
    label.setBounds(10, 10, 30, 10);
    form.setClientSize(200, 120);
    form.showWindow();
    form.paintWindowNow();
    ASSERT_EQ(form.paintedArea().count, 1);
    EXPECT_EQ(form.paintedArea().boxes[0].width, 200);
    EXPECT_EQ(form.paintedArea().boxes[0].height, 120);
    form.label = &label;
    // Damages one small box without invalidating the window, so this time the painted area is a
    // set of places and not the full 200 by 120.
    form.addDamage(TRect{5, 5, 20, 20});
    form.paintWindowNow();
    EXPECT_TRUE(form.paintedArea().covers(TRect{5, 5, 20, 20}));
    EXPECT_TRUE(form.paintedArea().covers(TRect{150, 100, 30, 10}));  // the pass after FormPaint
    // The point (100, 50) lies outside the damage (5 to 25 both ways) and outside the label's old
    // and new places, so a repaint of the whole window would fail here.
    EXPECT_FALSE(form.paintedArea().covers(TRect{100, 50, 1, 1}));
}

// A window's picture comes with its first show: a box made hidden at the
// start holds no pixels, however large its design.
TEST(FormTest, AWindowNeverShownHasNoPixels) {
    ProbeForm form;
    form.setClientSize(632, 447);
    EXPECT_EQ(form.Canvas.pixels().bits, nullptr);
    // The size is known even without a picture; only the pixels wait for the show.
    EXPECT_EQ(form.clientWidth(), 632);
    form.showWindow();
    EXPECT_EQ(form.Canvas.width(), 632);
    EXPECT_NE(form.Canvas.pixels().bits, nullptr);
    form.hideWindow();
    form.setClientSize(300, 200);  // once shown, it keeps a picture of its size
    EXPECT_EQ(form.Canvas.width(), 300);
}

TEST(FormTest, SetBoundsInsideTheResizeHandlerSettlesAtOnce) {
    ProbeForm form;
    form.keepNormalSize = true;
    form.setClientSize(632, 447);
    form.showWindow();
    EXPECT_EQ(form.resizes, 1);  // the first resize comes even though nothing changed
    // The count goes from 1 to 2 for 800 by 500, then to 3 when the handler puts the window back
    // to 640 by 480.
    form.headlessResize(800, 500, WindowState::Normal);
    // The handler's setBounds is one more resize event, and then no more.
    EXPECT_EQ(form.resizes, 3);
    EXPECT_EQ(form.width(), 640);
    EXPECT_EQ(form.height(), 480);
    EXPECT_EQ(form.clientWidth(), 640 - TForm::kFrameWidth);
    EXPECT_EQ(form.clientHeight(), 480 - TForm::kFrameHeight);
    form.setBounds(-3, -3, 640, 480);
    EXPECT_EQ(form.resizes, 3);  // a new place alone is no resize
    EXPECT_EQ(form.left(), -3);
}

TEST(FormTest, MaximisedWindowOnlyNotesANewPlace) {
    ProbeForm form;
    form.headlessResize(1920, 1047, WindowState::Maximized);
    // Taken after the maximising resize, so only events caused by the two moves below would change
    // it.
    const int resizes = form.resizes;
    form.setTop(-3);
    form.setLeft(-3);
    EXPECT_EQ(form.resizes, resizes);
    EXPECT_EQ(form.top(), -3);
    EXPECT_EQ(form.width(), 1920);
}

TEST(FormTest, CanvasKeepsItsPictureThroughAResize) {
    ProbeForm form;
    // The show comes first because a window not yet shown has no pixels to draw on.
    form.showWindow();
    form.headlessResize(400, 300, WindowState::Normal);
    form.Canvas.Brush.color = clYellow;
    form.Canvas.Rectangle(10, 10, 50, 50);
    form.headlessResize(800, 600, WindowState::Normal);
    // (20, 20) is well inside the rectangle from 10 to 50, so it reads the brush colour and not
    // the outline.
    EXPECT_EQ(form.Canvas.Pixel(20, 20), clYellow);
    EXPECT_EQ(form.Canvas.width(), 800 - TForm::kFrameWidth);
}

TEST(FormTest, BorderlessWindowHasNoFrame) {
    ProbeForm form;
    // Without a frame the outer size equals the client size; with one, the width would be 608 plus
    // kFrameWidth.
    form.setBorderless(true);
    form.setClientSize(608, 359);
    EXPECT_EQ(form.width(), 608);
    EXPECT_EQ(form.height(), 359);
}

TEST(FormTest, HidingAndShowingMovesTheActivation) {
    ProbeForm main, box;
    main.showWindow();
    box.showWindow();
    EXPECT_EQ(box.activations, 1);
    box.showWindow();  // already shown: brought forward only
    EXPECT_EQ(box.activations, 1);
    box.hide();
    EXPECT_FALSE(box.windowShown());
    // One activation from its own show, and a second when hiding the box hands the activation
    // back.
    EXPECT_EQ(main.activations, 2);
    box.show();
    EXPECT_TRUE(box.windowShown());
    EXPECT_EQ(box.activations, 2);
}

TEST(FormTest, DestroyingRunsTheHandlerOnce) {
    ProbeForm form;
    form.showWindow();
    form.destroyWindow();
    form.destroyWindow();
    // Checked while the form still exists, so whatever its destructor does is not part of this
    // count.
    EXPECT_EQ(form.destroys, 1);
    EXPECT_FALSE(form.windowShown());
}

TEST(FormTest, FormsAreListedWhileTheyLive) {
    // Other forms may already be listed, so the test works from this count. It is also the index
    // the next form gets, and once that form is gone the same index is past the end and gives
    // null.
    const int before = formCount();
    {
        ProbeForm form;
        EXPECT_EQ(formCount(), before + 1);
        EXPECT_EQ(formAt(before), &form);
    }
    EXPECT_EQ(formCount(), before);
    EXPECT_EQ(formAt(before), nullptr);
}

TEST_F(ControlsTest, ClickReachesTheTopmostControlThatTakesTheMouse) {
    EXPECT_EQ(form.controlAtPoint(50, 20), &top);
    top.setEnabled(false);  // a disabled label lets the click through
    EXPECT_EQ(form.controlAtPoint(50, 20), &bottom);
    bottom.hide();
    EXPECT_EQ(form.controlAtPoint(50, 20), nullptr);
    // With both labels out of the way no control takes the point, so the press goes to the form
    // itself, in form coordinates.
    form.clickAt(50, 20);
    ASSERT_EQ(form.presses.size(), 1u);
    EXPECT_EQ(form.presses[0].button, 1);
    EXPECT_EQ(form.presses[0].x, 50);
    EXPECT_EQ(form.presses[0].y, 20);

    EXPECT_EQ(form.controlAtPoint(40, 230), &button);  // inside the panel
    EXPECT_EQ(form.controlAtPoint(5, 205), &panel);
    EXPECT_EQ(form.controlAtPoint(350, 230), nullptr);
    panel.hide();  // with all it holds
    EXPECT_EQ(form.controlAtPoint(40, 230), nullptr);
    EXPECT_TRUE(clicks.empty());
}

// Unlike a disabled label, a disabled button still covers its place: the click reaches neither the
// button nor the form beneath.
TEST_F(ControlsTest, DisabledButtonSwallowsTheClick) {
    button.setEnabled(false);
    form.clickAt(40, 230);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(form.presses.empty());
    button.setEnabled(true);
    form.clickAt(40, 230);
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});
}

TEST_F(ControlsTest, EscapeClicksAShowingEnabledCancelButton) {
    form.pressKey(vkEscape);
    form.pressKey('Q');
    // The form gets Escape as a key even when it also clicks the cancel button.
    EXPECT_EQ(form.keys, (std::vector<int>{vkEscape, 'Q'}));
    EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
    cancel.setEnabled(false);
    form.pressKey(vkEscape);
    // Enabled again so that the hidden panel alone is what stops the next Escape.
    cancel.setEnabled(true);
    panel.hide();
    form.pressKey(vkEscape);
    EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(cancel.showing());
    // visible() is the control's own flag and stays true; showing() also depends on the parent,
    // which is hidden.
    EXPECT_TRUE(cancel.visible());
}

TEST_F(ControlsTest, LongCaptionIsCutToTheBuffer) {
    const std::string longText(300, 'x');
    top.setCaption(longText.c_str());
    // One place of the buffer goes to the terminating zero, which leaves kMaxText - 1 characters.
    EXPECT_EQ(std::string(top.caption()), longText.substr(0, TControl::kMaxText - 1));
}

TEST_F(ControlsTest, PlaceInTheFormAddsUpTheParents) {
    // The button lies in the panel, so 100 and 210 are its own place plus the panel's.
    const TRect r = cancel.rectInForm();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 210);
    EXPECT_EQ(r.width, 30);
    // The search goes below the form's direct children, since this button is held by the panel.
    EXPECT_EQ(form.findControl("cancel"), &cancel);
    EXPECT_EQ(form.findControl("nothing"), nullptr);
    EXPECT_EQ(cancel.form(), &form);
    EXPECT_EQ(panel.childCount(), 2);
}

TEST_F(ControlsTest, ControlsFollowTheFormFontUntilTheirOwnIsSet) {
    form.setFont(TFont{"Comic Sans MS", 13, true, false, false, clBlack});
    EXPECT_STREQ(button.font().name, "Comic Sans MS");
    EXPECT_EQ(button.font().pixelSize, 13);
    TFont own{"Arial", 11, true, true, false, clYellow};
    top.setFont(own);
    EXPECT_STREQ(top.font().name, "Arial");
    EXPECT_EQ(top.font().color, clYellow);
    // Giving one label its own font leaves the other on the form's.
    EXPECT_STREQ(bottom.font().name, "Comic Sans MS");
}

}  // namespace
}  // namespace quorvel::test
