// Forms and controls on the offscreen front end (the headless one with the
// desktop's drawing): pictures of what the window shows, labels painted on
// the canvas with their text, the damage and the paints it causes, timers
// under the manual clock, cursors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Timer.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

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

// Every colour in a box of a canvas.
std::set<TColor> canvasColoursIn(const TCanvas& canvas, int x1, int y1, int x2, int y2) {
    std::set<TColor> found;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) found.insert(canvas.Pixel(x, y));
    return found;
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
        return canvasColoursIn(form.Canvas, x1, y1, x2, y2);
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
    EXPECT_TRUE(quorvel::test::coloursIn(picture(form), 24, 44, 40, 60).count(clSilver));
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

}  // namespace
}  // namespace quorvel::test
