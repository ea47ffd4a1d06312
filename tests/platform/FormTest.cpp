// Forms and controls as the headless driver uses them: metrics and resize
// events, paints on request, clicks that reach the topmost control, keys,
// the state pushed to the widgets, and timers under the manual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace platform {
namespace {

// A form that notes what the window system told it.
class ProbeForm : public TForm {
public:
    ProbeForm() : TForm("ProbeForm") {}
    void FormPaint() override { ++paints; }
    void FormResize() override {
        ++resizes;
        if (keepNormalSize && windowState() == WindowState::Normal) setBounds(left(), top(), 640, 480);
    }
    void FormMouseDown(int button, int x, int y) override { presses.push_back({button, x, y}); }
    void FormKeyDown(int key) override { keys.push_back(key); }
    void FormActivate() override { ++activations; }
    void FormDestroy() override { ++destroys; }

    struct Press {
        int button, x, y;
    };
    int paints = 0, resizes = 0, activations = 0, destroys = 0;
    bool keepNormalSize = false;
    std::vector<Press> presses;
    std::vector<int> keys;
};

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
    setScreenSize(1920, 1080);
}

TEST(FormTest, InvalidatedWindowPaintsOnceWhenThePaintIsDelivered) {
    ProbeForm form;
    form.setClientSize(100, 80);
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 0);  // not shown yet
    form.showWindow();
    form.deliverPendingPaint();
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 1);
    form.invalidate();
    EXPECT_TRUE(form.invalidated());
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 2);
    EXPECT_FALSE(form.invalidated());
    form.paintNow();
    EXPECT_EQ(form.paints, 3);
}

TEST(FormTest, SetBoundsInsideTheResizeHandlerSettlesAtOnce) {
    ProbeForm form;
    form.keepNormalSize = true;
    form.setClientSize(632, 447);
    form.showWindow();
    EXPECT_EQ(form.resizes, 1);  // the first resize comes even though nothing changed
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
    const int resizes = form.resizes;
    form.setTop(-3);
    form.setLeft(-3);
    EXPECT_EQ(form.resizes, resizes);
    EXPECT_EQ(form.top(), -3);
    EXPECT_EQ(form.width(), 1920);
}

TEST(FormTest, CanvasKeepsItsPictureThroughAResize) {
    ProbeForm form;
    form.showWindow();
    form.headlessResize(400, 300, WindowState::Normal);
    form.Canvas.Brush.color = clYellow;
    form.Canvas.Rectangle(10, 10, 50, 50);
    form.headlessResize(800, 600, WindowState::Normal);
    EXPECT_EQ(form.Canvas.Pixel(20, 20), clYellow);
    EXPECT_EQ(form.Canvas.width(), 800 - TForm::kFrameWidth);
}

TEST(FormTest, BorderlessWindowHasNoFrame) {
    ProbeForm form;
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
    EXPECT_EQ(form.destroys, 1);
    EXPECT_FALSE(form.windowShown());
}

TEST(FormTest, FormsAreListedWhileTheyLive) {
    const int before = formCount();
    {
        ProbeForm form;
        EXPECT_EQ(formCount(), before + 1);
        EXPECT_EQ(formAt(before), &form);
    }
    EXPECT_EQ(formCount(), before);
    EXPECT_EQ(formAt(before), nullptr);
}

// The stacking of the game's message row: labels of the same place, a later
// one on top, over a panel with buttons.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        form.setClientSize(400, 300);
        form.showWindow();
        bottom.setBounds(10, 10, 180, 25);
        top.setBounds(10, 10, 180, 25);
        panel.setBounds(0, 200, 300, 60);
        button.setBounds(20, 10, 40, 40);
        cancel.setBounds(100, 10, 30, 30);
        cancel.setCancel(true);
        bottom.OnClick = [this] { clicks.push_back("bottom"); };
        top.OnClick = [this] { clicks.push_back("top"); };
        button.OnClick = [this] { clicks.push_back("button"); };
        cancel.OnClick = [this] { clicks.push_back("cancel"); };
    }
    ProbeForm form;
    TLabel bottom{&form, "bottom"};
    TLabel top{&form, "top"};
    TPanel panel{&form, "panel"};
    TSpeedButton button{&panel, "button"};
    TBitBtn cancel{&panel, "cancel"};
    std::vector<std::string> clicks;
};

TEST_F(ControlsTest, ClickReachesTheTopmostControlThatTakesTheMouse) {
    EXPECT_EQ(form.controlAtPoint(50, 20), &top);
    top.setEnabled(false);  // a disabled label lets the click through
    EXPECT_EQ(form.controlAtPoint(50, 20), &bottom);
    bottom.hide();
    EXPECT_EQ(form.controlAtPoint(50, 20), nullptr);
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
    EXPECT_EQ(form.keys, (std::vector<int>{vkEscape, 'Q'}));
    EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
    cancel.setEnabled(false);
    form.pressKey(vkEscape);
    cancel.setEnabled(true);
    panel.hide();
    form.pressKey(vkEscape);
    EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(cancel.showing());
    EXPECT_TRUE(cancel.visible());
}

TEST_F(ControlsTest, SettersMarkDirtyAndSyncPushesToTheWidgets) {
    form.syncToWidgets();
    EXPECT_FALSE(top.dirty());
    top.setCaption("YOU DID IT!");
    EXPECT_TRUE(top.dirty());
    EXPECT_STREQ(top.caption(), "YOU DID IT!");
    top.setHint("Moves made.");
    top.setShowHint(true);
    top.setBounds(12, 14, 100, 20);
    button.hide();
    ASSERT_NE(top.widget(), nullptr);
    EXPECT_NE(top.widget()->geometry(), QRect(12, 14, 100, 20));  // not before the sync
    syncAllForms();
    EXPECT_FALSE(top.dirty());
    EXPECT_EQ(top.widget()->geometry(), QRect(12, 14, 100, 20));
    EXPECT_EQ(top.widget()->toolTip(), QStringLiteral("Moves made."));
    EXPECT_TRUE(button.widget()->isHidden());
    top.setShowHint(false);
    top.setEnabled(false);
    form.syncToWidgets();
    EXPECT_TRUE(top.widget()->toolTip().isEmpty());
    EXPECT_TRUE(top.widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Setting what is already there changes nothing.
    top.setCaption("YOU DID IT!");
    top.setBounds(12, 14, 100, 20);
    EXPECT_FALSE(top.dirty());
}

TEST_F(ControlsTest, LongCaptionIsCutToTheBuffer) {
    const std::string longText(300, 'x');
    top.setCaption(longText.c_str());
    EXPECT_EQ(std::string(top.caption()), longText.substr(0, TControl::kMaxText - 1));
}

TEST_F(ControlsTest, PlaceInTheFormAddsUpTheParents) {
    const TRect r = cancel.rectInForm();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 210);
    EXPECT_EQ(r.width, 30);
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
    EXPECT_STREQ(bottom.font().name, "Comic Sans MS");
}

TEST_F(ControlsTest, AutoSizedLabelFitsItsCaption) {
    top.setFont(TFont{"Arial", 16, true, false, false, clBlue});
    top.setAutoSize(true);
    top.setCaption("STACK 3, 4, or 5 ");
    const int wide = top.width();
    EXPECT_GT(wide, 60);
    EXPECT_GT(top.height(), 14);
    top.setCaption("3");
    EXPECT_LT(top.width(), wide);
}

TEST_F(ControlsTest, PictureShowsWhatTheWindowShows) {
    form.Canvas.Pen.style = PenStyle::Clear;
    form.Canvas.Brush.color = clNavy;
    form.Canvas.Rectangle(0, 0, 400, 300);
    top.setColor(clSilver);
    panel.setColor(clYellow);
    char path[] = "/tmp/quorvel-form-XXXXXX.png";
    const int fd = ::mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(form.saveImage(path));
    const QImage shot(QString::fromLatin1(path));
    std::remove(path);
    ASSERT_EQ(shot.width(), 400);
    const auto at = [&](int x, int y) { return TColor(shot.pixel(x, y) & 0xFFFFFF); };
    EXPECT_EQ(at(300, 100), clNavy);   // the canvas
    EXPECT_EQ(at(185, 30), clSilver);  // an opaque label over it
    EXPECT_EQ(at(290, 250), clYellow); // the panel
    EXPECT_EQ(form.paints, 0);         // a picture is not a paint
}

TEST(TimerTest, ManualClockTicksOnlyWhenTold) {
    ASSERT_TRUE(manualClock());
    ProbeForm form;
    TTimer timer(&form, "Timer1", 5);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.tick();
    EXPECT_EQ(ticks, 0);  // disabled
    timer.setEnabled(true);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 0);  // the clock never runs by itself
    timer.tick();
    timer.tick();
    EXPECT_EQ(ticks, 2);
    timer.Tag = 3;
    timer.setEnabled(false);
    timer.tick();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.Tag, 3);
    EXPECT_EQ(form.timerCount(), 1);
    EXPECT_EQ(form.timerAt(0), &timer);
}

TEST(TimerTest, SystemClockTicksBetweenEvents) {
    setManualClock(false);
    {
        ProbeForm form;
        TTimer timer(&form, "Timer2", 5);
        int ticks = 0;
        timer.OnTimer = [&] {
            if (++ticks == 3) timer.setEnabled(false);
        };
        timer.setEnabled(true);
        EXPECT_EQ(ticks, 0);  // never inside the call that starts it
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 2000 && ticks < 3) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(ticks, 3);
        while (wait.elapsed() < 2100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(ticks, 3);  // stopped by its own handler
    }
    setManualClock(true);
}

TEST(ApplicationTest, CursorsComeFromPictures) {
    EXPECT_FALSE(registerCursor(100, ":/no-such-picture.svg", 0, 0));
    char path[] = "/tmp/quorvel-cursor-XXXXXX.svg";
    const int fd = ::mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    const char svg[] =
        "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
        "<path d='M0 0 L0 24 L7 18 L12 30 L16 28 L11 17 L20 17 Z' fill='#c0c0c0' stroke='black'/></svg>";
    ASSERT_EQ(::write(fd, svg, sizeof svg - 1), ssize_t(sizeof svg - 1));
    ::close(fd);
    EXPECT_TRUE(registerCursor(100, path, 0, 0));
    std::remove(path);
    ProbeForm form;
    form.setCursorId(100);
    EXPECT_EQ(form.cursorId(), 100);
    form.setCursorId(0);
    EXPECT_EQ(form.cursorId(), 0);
}

TEST(ApplicationTest, HeadlessScreenAndProgramPath) {
    EXPECT_TRUE(headless());
    setScreenSize(1024, 768);
    EXPECT_EQ(screenWidth(), 1024);
    EXPECT_EQ(screenHeight(), 768);
    setScreenSize(1920, 1080);
    const std::string exe = executablePath();
    EXPECT_NE(exe.find("platform_tests"), std::string::npos);
}

}  // namespace
}  // namespace platform
