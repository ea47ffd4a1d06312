// Forms and controls as the headless driver uses them: metrics and resize
// events, paints on request, clicks that reach the topmost control, keys,
// the state pushed to the widgets, and timers under the manual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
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

// What the window shows, as the picture the form writes.
QImage picture(TForm& form) {
    char path[] = "/tmp/quorvel-form-XXXXXX.png";
    const int fd = ::mkstemps(path, 4);
    if (fd < 0) return QImage();
    ::close(fd);
    const QImage shot = form.saveImage(path) ? QImage(QString::fromLatin1(path)) : QImage();
    std::remove(path);
    return shot;
}

std::set<TColor> coloursIn(const QImage& image, int x1, int y1, int x2, int y2) {
    std::set<TColor> found;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) found.insert(TColor(image.pixel(x, y) & 0xFFFFFF));
    return found;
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
    form.deliverPendingPaint();
    form.Canvas.Pen.style = PenStyle::Clear;
    form.Canvas.Brush.color = clNavy;
    form.Canvas.Rectangle(0, 0, 400, 300);
    top.setColor(clSilver);
    panel.setColor(clYellow);
    const QImage shot = picture(form);
    ASSERT_EQ(shot.width(), 400);
    const auto at = [&](int x, int y) { return TColor(shot.pixel(x, y) & 0xFFFFFF); };
    EXPECT_EQ(at(300, 100), clNavy);   // the canvas
    EXPECT_EQ(at(185, 30), clSilver);  // an opaque label painted over it
    EXPECT_EQ(at(290, 250), clYellow); // the panel
    EXPECT_EQ(form.paints, 2);         // the first paint and the label's
    picture(form);
    EXPECT_EQ(form.paints, 2);  // a picture is not a paint
}

// A form whose paint covers its canvas in one colour, as the game's paints
// the whole board, and notes whether it ran clipped.
class PaperForm : public TForm {
public:
    PaperForm() : TForm("PaperForm") {}
    void FormPaint() override {
        ++paints;
        clipped.push_back(Canvas.clipped());
        const TPen pen = Canvas.Pen;
        Canvas.Pen.style = PenStyle::Clear;
        Canvas.Brush = TBrush{paper, BrushStyle::Solid};
        Canvas.Rectangle(0, 0, clientWidth(), clientHeight());
        Canvas.Pen = pen;
        if (onPaint) onPaint();
    }
    TColor paper = clNavy;
    int paints = 0;
    std::vector<bool> clipped;
    std::function<void()> onPaint;
};

constexpr TColor kRowColour = rgb(98, 98, 255);

// Labels on a form as the game's message row has them: two at one place,
// the later on top, a transparent counter elsewhere and one in a panel.
class CanvasLabelsTest : public ::testing::Test {
protected:
    CanvasLabelsTest() {
        form.setClientSize(300, 200);
        form.showWindow();
        for (TLabel* l : {&reward, &welcome}) {
            l->setBounds(20, 40, 200, 25);
            l->setColor(kRowColour);
            l->setAlignment(Alignment::Center);
        }
        reward.setFont(TFont{"Arial", 16, true, false, false, clSilver});
        reward.setCaption("YOU DID IT!");
        welcome.setFont(TFont{"Arial", 16, true, false, false, clRed});
        welcome.setCaption("WWWWWWWWWWWW");
        counter.setBounds(240, 120, 40, 30);
        counter.setTransparent(true);
        counter.setFont(TFont{"Arial", 24, true, false, false, clYellow});
        counter.setCaption("0");
        panel.setBounds(0, 170, 300, 30);
        inPanel.setBounds(0, 0, 100, 20);
        form.deliverPendingPaint();
        form.paints = 0;
        form.clipped.clear();
    }
    std::set<TColor> coloursIn(int x1, int y1, int x2, int y2) const {
        return platform::coloursIn(form.Canvas.image(), x1, y1, x2, y2);
    }
    std::set<TColor> rowColours() const { return coloursIn(20, 40, 220, 65); }

    PaperForm form;
    TLabel reward{&form, "rewardLabel"};
    TLabel welcome{&form, "welcomeLabel"};
    TLabel counter{&form, "togoLabel"};
    TPanel panel{&form, "AllPanel"};
    TLabel inPanel{&panel, "pegLabel"};
};

TEST_F(CanvasLabelsTest, LabelsArePaintedOnTheCanvasInCreationOrder) {
    // The later label covers the earlier one: its background and its text.
    EXPECT_EQ(rowColours(), (std::set<TColor>{kRowColour, clRed}));
    // A transparent one leaves the paint's colour around its text.
    EXPECT_EQ(coloursIn(240, 120, 280, 150), (std::set<TColor>{clNavy, clYellow}));
    EXPECT_EQ(form.Canvas.Pixel(10, 10), clNavy);
    welcome.hide();
    form.deliverPendingPaint();
    EXPECT_EQ(rowColours(), (std::set<TColor>{kRowColour, clSilver}));
    reward.hide();
    form.deliverPendingPaint();
    EXPECT_EQ(rowColours(), std::set<TColor>{clNavy});
    // The canvas keeps the paint's own pens and brushes.
    EXPECT_EQ(form.Canvas.Brush.color, clNavy);
    EXPECT_EQ(form.Canvas.Font.color, TFont{}.color);
}

TEST_F(CanvasLabelsTest, DrawingAfterThePaintLiesOverTheLabel) {
    // As the blinking marks are drawn inside the message row.
    form.Canvas.Brush = TBrush{kRowColour, BrushStyle::Solid};
    form.Canvas.Font = TFont{"Arial", 0, true, false, false, clSilver};
    form.Canvas.TextOut(24, 44, "^^ ");
    EXPECT_TRUE(rowColours().count(clSilver));
    form.deliverPendingPaint();
    counter.setCaption("9");  // elsewhere: the row is not painted again
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 1);
    EXPECT_TRUE(rowColours().count(clSilver));
    // The label's widget paints nothing over the canvas.
    EXPECT_TRUE(platform::coloursIn(picture(form), 24, 44, 40, 60).count(clSilver));
    welcome.setCaption("'GO' to deal shapes.");
    form.deliverPendingPaint();
    EXPECT_FALSE(rowColours().count(clSilver));
}

TEST_F(CanvasLabelsTest, OnlyARealChangeDamagesTheOldAndTheNewPlace) {
    struct Case {
        const char* what;
        std::function<void(TLabel&)> same, changed;
    };
    const TFont font = welcome.font();
    TFont bigger = font;
    bigger.pixelSize = 20;
    const Case cases[] = {
        {"caption", [](TLabel& l) { l.setCaption(l.caption()); }, [](TLabel& l) { l.setCaption("x"); }},
        {"visible", [](TLabel& l) { l.show(); }, [](TLabel& l) { l.hide(); }},
        {"enabled", [](TLabel& l) { l.setEnabled(true); }, [](TLabel& l) { l.setEnabled(false); }},
        {"bounds", [](TLabel& l) { l.setBounds(20, 40, 200, 25); }, [](TLabel& l) { l.setLeft(30); }},
        {"font", [&](TLabel& l) { l.setFont(font); }, [&](TLabel& l) { l.setFont(bigger); }},
        {"colour", [](TLabel& l) { l.setColor(kRowColour); }, [](TLabel& l) { l.setColor(clSilver); }},
        {"transparent", [](TLabel& l) { l.setTransparent(false); }, [](TLabel& l) { l.setTransparent(true); }},
        {"alignment", [](TLabel& l) { l.setAlignment(Alignment::Center); },
         [](TLabel& l) { l.setAlignment(Alignment::Right); }},
        {"centring", [](TLabel& l) { l.setCentredVertically(false); },
         [](TLabel& l) { l.setCentredVertically(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.same(welcome);
        welcome.setHint("not drawn");
        EXPECT_FALSE(form.damaged());
        c.changed(welcome);
        ASSERT_TRUE(form.damaged());
        const TRect d = form.damage().bounds();
        EXPECT_EQ(d.left, 20);
        EXPECT_EQ(d.top, 40);
        EXPECT_EQ(d.left + d.width, std::string(c.what) == "bounds" ? 230 : 220);
        EXPECT_EQ(d.top + d.height, 65);
        form.deliverPendingPaint();
        EXPECT_FALSE(form.damaged());
        c.same(welcome);  // the label as it was, painted again
        c.changed(welcome);
        c.same(welcome);
        form.deliverPendingPaint();
        EXPECT_EQ(rowColours(), (std::set<TColor>{kRowColour, clRed})) << "back as it was";
    }
    // A hidden label that changes has nothing to paint.
    reward.hide();
    form.deliverPendingPaint();
    reward.setCaption("WE DID IT!");
    reward.setLeft(0);
    EXPECT_FALSE(form.damaged());
    // Labels in a panel are widgets of their own.
    inPanel.setCaption("..");
    inPanel.hide();
    EXPECT_FALSE(form.damaged());
}

TEST_F(CanvasLabelsTest, DamageIsPaintedByAPaintClippedToIt) {
    form.paper = clMaroon;
    counter.setCaption("25");
    welcome.setLeft(30);  // 20..230 x 40..65 and 240..280 x 120..150
    form.deliverPendingPaint();
    ASSERT_EQ(form.clipped, std::vector<bool>{true});
    EXPECT_EQ(form.Canvas.Pixel(100, 100), clNavy);  // between the two, not painted
    EXPECT_EQ(form.Canvas.Pixel(225, 62), kRowColour);  // the label at its new place
    EXPECT_EQ(form.Canvas.Pixel(10, 45), clNavy);    // outside the box
    EXPECT_EQ(form.Canvas.Pixel(250, 160), clNavy);
    EXPECT_EQ(coloursIn(240, 120, 280, 150), (std::set<TColor>{clMaroon, clYellow}));
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 1);
    // An invalidated window is painted whole, damage or not.
    welcome.setLeft(20);
    form.invalidate();
    form.deliverPendingPaint();
    EXPECT_EQ(form.clipped, (std::vector<bool>{true, false}));
    EXPECT_EQ(form.Canvas.Pixel(10, 10), clMaroon);
    form.paintNow();
    EXPECT_EQ(form.clipped, (std::vector<bool>{true, false, false}));
}

TEST_F(CanvasLabelsTest, LabelsThePaintChangesArePaintedInTheSamePaint) {
    // As the game's paint shows the counters and sets the key letters back.
    form.onPaint = [this] {
        counter.setCaption("7");
        reward.show();
    };
    welcome.hide();
    form.deliverPendingPaint();
    EXPECT_EQ(rowColours(), (std::set<TColor>{kRowColour, clSilver}));
    EXPECT_EQ(coloursIn(240, 120, 280, 150), (std::set<TColor>{clNavy, clYellow}));
    EXPECT_EQ(form.clipped, (std::vector<bool>{true, true}));  // the counter lay outside the row
    EXPECT_FALSE(form.damaged());
    form.deliverPendingPaint();
    EXPECT_EQ(form.paints, 2);
    // A paint that keeps changing its labels still ends.
    int flips = 0;
    form.onPaint = [&] { counter.setCaption(++flips % 2 ? "1" : "2"); };
    counter.setLeft(230);
    form.deliverPendingPaint();
    EXPECT_FALSE(form.damaged());
    EXPECT_LT(flips, 10);
}

TEST_F(CanvasLabelsTest, OnlyTheDriverSyncPaintsTheDamage) {
    welcome.hide();
    syncAllForms();  // what a sound lets be seen: the canvas as it is
    EXPECT_EQ(form.paints, 0);
    EXPECT_TRUE(form.damaged());
    EXPECT_EQ(rowColours(), (std::set<TColor>{kRowColour, clRed}));
    form.syncToWidgets();
    EXPECT_EQ(form.paints, 1);
    EXPECT_EQ(rowColours(), (std::set<TColor>{kRowColour, clSilver}));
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
