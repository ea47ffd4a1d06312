// The desktop front end's widgets: the state the model pushes reaches them
// at the sync, not before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "desktop/DesktopFrontEnd.h"
#include "platform/Timer.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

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
    ASSERT_NE(widgetOf(top), nullptr);
    EXPECT_NE(widgetOf(top)->geometry(), QRect(12, 14, 100, 20));  // not before the sync
    syncAllForms();
    EXPECT_FALSE(top.dirty());
    EXPECT_EQ(widgetOf(top)->geometry(), QRect(12, 14, 100, 20));
    EXPECT_EQ(widgetOf(top)->toolTip(), QStringLiteral("Moves made."));
    EXPECT_TRUE(widgetOf(button)->isHidden());
    top.setShowHint(false);
    top.setEnabled(false);
    form.syncToWidgets();
    EXPECT_TRUE(widgetOf(top)->toolTip().isEmpty());
    EXPECT_TRUE(widgetOf(top)->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Setting what is already there changes nothing.
    top.setCaption("YOU DID IT!");
    top.setBounds(12, 14, 100, 20);
    EXPECT_FALSE(top.dirty());
}

// The paints Qt sends a form's window, each with its region, and the
// form's resizes in the order they came among them.
class PaintLog : public QObject {
public:
    explicit PaintLog(ProbeForm& form) : form_(form) { widgetOf(form)->installEventFilter(this); }
    ~PaintLog() override {
        if (QWidget* w = widgetOf(form_)) w->removeEventFilter(this);
    }
    std::vector<QRegion> regions;
    int resizesBeforeFirstPaint = -1;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        if (regions.empty()) resizesBeforeFirstPaint = form_.resizes;
        regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }

private:
    ProbeForm& form_;
};

// Events until `done` holds, or a second has gone.
template <class Done>
bool processEventsUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(DesktopWindowTest, TheFirstResizeComesAfterTheWindowIsShown) {
    ProbeForm form;
    form.setClientSize(320, 200);
    PaintLog log(form);
    form.showWindow();
    EXPECT_EQ(form.resizes, 0);  // Qt has sent its size; the form waits for the expose
    ASSERT_TRUE(processEventsUntil([&] { return form.resizes > 0 && form.paints > 0; }));
    EXPECT_EQ(log.resizesBeforeFirstPaint, 0);
    EXPECT_EQ(form.resizes, 1);
    EXPECT_EQ(form.Canvas.width(), 320);
}

TEST(DesktopWindowTest, APaintCoversWhatChangedAndAnInvalidationTheWholeWindow) {
    ProbeForm form;
    form.setClientSize(320, 200);
    form.showWindow();
    ASSERT_TRUE(processEventsUntil([&] { return form.paints > 0; }));
    QCoreApplication::processEvents();  // whatever else the show brings
    PaintLog log(form);
    form.Canvas.Pen.style = PenStyle::Clear;
    form.Canvas.Rectangle(40, 30, 60, 50);
    ASSERT_TRUE(processEventsUntil([&] { return !log.regions.empty(); }));
    EXPECT_EQ(log.regions.back(), QRegion(40, 30, 20, 20));
    log.regions.clear();
    form.invalidate();
    ASSERT_TRUE(processEventsUntil([&] { return !log.regions.empty(); }));
    EXPECT_EQ(log.regions.back(), QRegion(0, 0, 320, 200));
}

// Rendered when the window is made, the icon would hold the first picture
// back: it is set just after it, and a later change at once.
TEST(DesktopWindowTest, TheIconComesJustAfterTheFirstWholePicture) {
    ProbeForm form;
    form.setClientSize(320, 200);
    form.setIconResource(":/icon.svg");
    QWidget* window = widgetOf(form);
    form.showWindow();
    EXPECT_FALSE(window->testAttribute(Qt::WA_SetWindowIcon));
    ASSERT_TRUE(processEventsUntil([&] { return window->testAttribute(Qt::WA_SetWindowIcon); }));
    EXPECT_GT(form.paints, 0);
    const qint64 first = window->windowIcon().cacheKey();
    form.setIconResource(":/emblem.svg");
    EXPECT_NE(window->windowIcon().cacheKey(), first);
}

// The desktop ticks timers through the window system's own, between events.
TEST(TimerTest, SystemClockTicksBetweenEvents) {
    const bool wasManual = manualClock();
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
    setManualClock(wasManual);
}

}  // namespace
}  // namespace quorvel::test
