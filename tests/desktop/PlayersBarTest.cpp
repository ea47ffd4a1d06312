// The desktop's player's bar with a stand-in for the game: it shows what it
// is given below the client area, reaches the handler from every button,
// takes no focus, and hidden leaves the window as it was without a bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/PlayersBar.h"
#include "support/FormFixtures.h"
#include "support/StubPlayersBar.h"

namespace quorvel::test {
namespace {

template <class Done>
bool processEventsUntil(Done done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class PlayersBarTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 632, kHeight = 447;
    PlayersBarTest() {
        form.setClientSize(kWidth, kHeight);
        form.showWindow();
        processEventsUntil([&] { return form.paints > 0; });
    }
    QWidget* window() { return widgetOf(form); }
    QWidget* bar() { return window()->findChild<QWidget*>("playersBar"); }
    QToolButton* button(const char* name) { return window()->findChild<QToolButton*>(name); }
    QString lightText() { return window()->findChild<QLabel*>("light")->text(); }
    QImage picture() { return window()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The box a button opens, handled by `inside` once it shows.
    void whileModal(const std::function<void(QWidget*)>& inside) {
        QTimer::singleShot(0, [inside] {
            processEventsUntil([] { return QApplication::activeModalWidget() != nullptr; });
            inside(QApplication::activeModalWidget());
        });
    }

    ProbeForm form;
};

TEST_F(PlayersBarTest, WithoutAHandlerThereIsNoBar) {
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(window()->height(), kHeight);
    EXPECT_EQ(playersBarHeight(window()), 0);
}

TEST_F(PlayersBarTest, ShowsTheStateBelowTheClientArea) {
    StubPlayersBar game(form);
    game.push();
    ASSERT_NE(bar(), nullptr);
    const int barHeight = playersBarHeight(window());
    EXPECT_GT(barHeight, 16);
    EXPECT_LT(barHeight, 40);
    // The client area keeps its size; the window grows by the bar.
    ASSERT_TRUE(processEventsUntil([&] { return window()->height() == kHeight + barHeight; }));
    EXPECT_EQ(form.clientWidth(), kWidth);
    EXPECT_EQ(form.clientHeight(), kHeight);
    EXPECT_EQ(bar()->geometry(), QRect(0, kHeight, kWidth, barHeight));

    EXPECT_TRUE(button("undo")->isEnabled());
    EXPECT_FALSE(button("redo")->isEnabled());
    EXPECT_EQ(button("dealCode")->text(), QStringLiteral("4ABCDEFGH"));
    EXPECT_EQ(lightText(), QStringLiteral("winnable in 7"));
    EXPECT_TRUE(button("continue")->isVisibleTo(bar()));

    struct Case {
        platform::SolverLight light;
        int fewest;
        const char* warning;
        const char* shown;
    };
    for (const Case& c : {Case{platform::SolverLight::Thinking, -1, "", "thinking..."},
                          Case{platform::SolverLight::Winnable, -1, "", "winnable"},
                          Case{platform::SolverLight::Lost, -1, "", "can no longer be won"},
                          Case{platform::SolverLight::Lost, -1, "That move lost the game: U undoes it.",
                               "That move lost the game: U undoes it."},
                          Case{platform::SolverLight::Off, -1, "", ""}}) {
        game.state.light = c.light;
        game.state.fewestMoves = c.fewest;
        game.state.warning = c.warning;
        game.push();
        EXPECT_EQ(lightText(), QString::fromUtf8(c.shown));
    }
    game.state.dealCode.clear();
    game.state.canContinue = false;
    game.state.canShowMove = false;
    game.push();
    EXPECT_FALSE(button("dealCode")->isVisibleTo(bar()));
    EXPECT_FALSE(button("continue")->isVisibleTo(bar()));
    EXPECT_FALSE(button("showMove")->isEnabled());
}

TEST_F(PlayersBarTest, EachButtonReachesTheHandler) {
    StubPlayersBar game(form);
    game.state.canRedo = true;
    game.push();
    struct Case {
        const char* button;
        const char* call;
    };
    for (const Case& c : {Case{"undo", "undo"}, Case{"redo", "redo"}, Case{"showMove", "showMove"},
                          Case{"continue", "continue"}}) {
        game.calls.clear();
        button(c.button)->click();
        EXPECT_EQ(game.calls, std::vector<std::string>{c.call}) << c.button;
    }
}

TEST_F(PlayersBarTest, TheCodeIsCopied) {
    StubPlayersBar game(form);
    game.push();
    button("dealCode")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4ABCDEFGH"));
    EXPECT_TRUE(game.calls.empty());
}

// A refused code is asked for again with the game's reason; a good one is
// played.
TEST_F(PlayersBarTest, PlayACodeAsksAgainWithTheReason) {
    StubPlayersBar game(form);
    game.push();
    QString secondPrompt;
    whileModal([&](QWidget* box) {
        auto* dialog = qobject_cast<QInputDialog*>(box);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(QStringLiteral("  BAD "));
        dialog->accept();
        whileModal([&](QWidget* again) {
            auto* retry = qobject_cast<QInputDialog*>(again);
            ASSERT_NE(retry, nullptr);
            secondPrompt = retry->labelText();
            EXPECT_EQ(retry->textValue(), QStringLiteral("BAD"));
            retry->setTextValue(QStringLiteral("5KLMNPQRS"));
            retry->accept();
        });
    });
    button("playCode")->click();
    EXPECT_EQ(game.calls, (std::vector<std::string>{"playCode BAD", "playCode 5KLMNPQRS"}));
    EXPECT_TRUE(secondPrompt.startsWith(QString::fromLatin1(StubPlayersBar::kRefusal))) << secondPrompt.toStdString();
    EXPECT_EQ(button("dealCode")->text(), QStringLiteral("5KLMNPQRS"));
}

TEST_F(PlayersBarTest, StatisticsShowInASmallBox) {
    StubPlayersBar game(form);
    game.push();
    QString fewestOfSize4, fewestOfSize5;
    int rows = 0;
    whileModal([&](QWidget* box) {
        ASSERT_NE(box, nullptr);
        auto* table = box->findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        rows = table->rowCount();
        fewestOfSize4 = table->item(1, 5)->text();
        fewestOfSize5 = table->item(2, 5)->text();
        box->close();
    });
    button("statistics")->click();
    EXPECT_EQ(game.calls, std::vector<std::string>{"statistics"});
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(fewestOfSize4, QStringLiteral("31"));
    EXPECT_EQ(fewestOfSize5, QStringLiteral("\u2013"));
}

// Hidden, the window is the one without a bar to the pixel; a pointer that
// rests on the bottom edge lets it peek, and "Keep the bar" brings it back.
TEST_F(PlayersBarTest, HiddenItLeavesTheWindowAsItWasAndPeeksBack) {
    form.Canvas.Brush.color = clRed;
    form.Canvas.FillRect(TRect{0, kHeight - 30, kWidth, 30});
    processEventsUntil([] { return false; }, 100);
    const QImage without = picture();
    StubPlayersBar game(form);
    game.push();
    const int barHeight = playersBarHeight(window());
    ASSERT_TRUE(processEventsUntil([&] { return window()->height() == kHeight + barHeight; }));
    button("hideBar")->click();
    EXPECT_EQ(game.calls, std::vector<std::string>{"hide"});
    EXPECT_TRUE(game.state.hidden);
    ASSERT_TRUE(processEventsUntil([&] { return window()->height() == kHeight; }));
    EXPECT_EQ(playersBarHeight(window()), 0);
    EXPECT_EQ(form.clientHeight(), kHeight);
    processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(picture(), without);

    // The pointer at the bottom edge, resting: the bar peeks over the client area.
    QMouseEvent rest(QEvent::MouseMove, QPointF(100, kHeight - 1), QPointF(100, kHeight - 1), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &rest);
    ASSERT_TRUE(processEventsUntil([&] { return bar()->isVisible(); }));
    EXPECT_EQ(bar()->geometry().bottom(), kHeight - 1);
    EXPECT_EQ(window()->height(), kHeight);
    EXPECT_TRUE(button("keepBar")->isVisibleTo(bar()));
    EXPECT_FALSE(button("hideBar")->isVisibleTo(bar()));
    button("keepBar")->click();
    EXPECT_EQ(game.calls, (std::vector<std::string>{"hide", "show"}));
    ASSERT_TRUE(processEventsUntil([&] { return window()->height() == kHeight + barHeight; }));
    EXPECT_FALSE(button("keepBar")->isVisibleTo(bar()));

    // The game's own kept choice hides it too.
    game.state.hidden = true;
    game.push();
    EXPECT_TRUE(processEventsUntil([&] { return window()->height() == kHeight; }));
}

// What a hidden bar is given while nothing of it shows is there when it
// peeks: the code and the light of the deal on the board, not of the first.
TEST_F(PlayersBarTest, AHiddenBarPeeksWithTheLatestState) {
    StubPlayersBar game(form);
    game.state.hidden = true;
    game.push();
    game.state.dealCode = "52Z6EJYU6UHUW";
    game.state.light = SolverLight::Lost;
    game.push();
    QMouseEvent rest(QEvent::MouseMove, QPointF(100, kHeight - 1), QPointF(100, kHeight - 1), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &rest);
    ASSERT_TRUE(processEventsUntil([&] { return bar()->isVisible(); }));
    EXPECT_EQ(button("dealCode")->text(), QStringLiteral("52Z6EJYU6UHUW"));
    EXPECT_EQ(lightText().toStdString(), playersBarLightText(game.state));
}

// Not one of the bar's widgets takes the focus, and a key pressed over it
// still reaches the game.
TEST_F(PlayersBarTest, TakesNoFocus) {
    StubPlayersBar game(form);
    game.push();
    for (QWidget* w : bar()->findChildren<QWidget*>()) EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
    button("undo")->click();
    EXPECT_FALSE(bar()->isAncestorOf(QApplication::focusWidget()));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_U, Qt::NoModifier, QStringLiteral("u"));
    QCoreApplication::sendEvent(button("undo"), &key);
    EXPECT_EQ(form.keys, std::vector<int>{'U'});
}

// A fitted window fits the screen with the bar below it.
TEST_F(PlayersBarTest, AFittedWindowLeavesRoomForTheBar) {
    const int before = frontEnd().availableHeight();
    StubPlayersBar game(form);
    game.push();
    EXPECT_EQ(frontEnd().availableHeight(), before - playersBarHeight(window()));
}

TEST_F(PlayersBarTest, ANullHandlerTakesTheBarAway) {
    {
        StubPlayersBar game(form);
        game.push();
        ASSERT_NE(bar(), nullptr);
    }
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(playersBarHeight(window()), 0);
    EXPECT_TRUE(processEventsUntil([&] { return window()->height() == kHeight; }));
}

// A bar pushed hidden before the window shows is made just after the
// window's first whole picture (it would hold that picture back), and one
// dropped meanwhile never is.
TEST(PlayersBarBeforeTheFirstPictureTest, AHiddenBarIsMadeAfterIt) {
    ProbeForm form;
    form.setClientSize(632, 447);
    QWidget* window = widgetOf(form);
    const auto bar = [&] { return window->findChild<QWidget*>("playersBar"); };
    StubPlayersBar game(form);
    game.state.hidden = true;
    game.push();
    game.push();  // a newer state replaces the waiting one
    EXPECT_EQ(bar(), nullptr);
    form.showWindow();
    ASSERT_TRUE(processEventsUntil([&] { return bar() != nullptr; }));
    EXPECT_GT(form.paints, 0);
    EXPECT_EQ(playersBarHeight(window), 0);
    EXPECT_EQ(window->findChildren<QWidget*>("playersBar").size(), 1);
}

TEST(PlayersBarBeforeTheFirstPictureTest, ABarDroppedBeforeItIsNeverMade) {
    ProbeForm form;
    form.setClientSize(632, 447);
    QWidget* window = widgetOf(form);
    {
        StubPlayersBar game(form);
        game.state.hidden = true;
        game.push();
    }
    form.showWindow();
    ASSERT_TRUE(processEventsUntil([&] { return form.paints > 0; }));
    processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(window->findChild<QWidget*>("playersBar"), nullptr);
}

TEST(PlayersBarBeforeTheFirstPictureTest, AShownBarIsMadeAtOnce) {
    ProbeForm form;
    form.setClientSize(632, 447);
    StubPlayersBar game(form);
    game.push();
    EXPECT_NE(widgetOf(form)->findChild<QWidget*>("playersBar"), nullptr);
}

}  // namespace
}  // namespace quorvel::test
