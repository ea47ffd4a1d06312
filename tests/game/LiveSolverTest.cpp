// The solver on the live position, on the desktop's thread and Qt's loop
// (the offscreen platform): answers for the board after each move, never
// one of a position the board has left; "Show a move" (key I) against the
// solver's own way; the bar's warning after a move that lost the game, and
// the bar's undo and redo.
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "support/CanvasImage.h"
#include "support/GameFixture.h"
#include "support/GameProgram.h"

namespace quorvel::test {
namespace {

using std::chrono::steady_clock;

// Runs Qt's loop, where the worker's answers come back, until `done` holds
// (false: it did not within the time).
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = steady_clock::now() + limit;
    while (!done()) {
        if (steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

SolverAnswer solveHere(const TJForm& f) { return Solver().solve(f.board, f.autoOn != 0); }

// The first action of a shortest way, made as the player makes it.
void play(TJForm& f, SolverAction a) {
    f.clickColumn(a.from);
    if (!a.isMoveUp()) f.clickColumn(a.to);
}

// The game as the desktop runs it: the solver's worker thread.
class LiveGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        about.reset();
        game.reset();
        GameOptions options;
        options.liveSolver = LiveSolverMode::kThread;
        game = std::make_unique<TJForm>(options);
        about = std::make_unique<TAboutBox>();
        game->showWindow();
        game->deliverPendingPaint();
    }

    bool waitForFinal() {
        return pumpUntil([&] {
            const LiveVerdict v = f().live.verdict();
            return v.current && v.final;
        });
    }

    void expectAsTheSolverSays() {
        ASSERT_TRUE(waitForFinal()) << "idle " << f().live.verdict().idle << " inProgress " << f().play.inProgress()
                                    << " cleared " << f().board.cleared() << " sweeping " << int(f().sweeping);
        const SolverAnswer want = solveHere(f());
        const SolverAnswer got = f().live.verdict().answer;
        EXPECT_EQ(got.verdict, want.verdict);
        EXPECT_EQ(got.fewestMoves, want.fewestMoves);
        EXPECT_EQ(got.firstAction, want.firstAction);
    }
};

TEST_F(LiveGame, AnswersForTheBoardAfterEveryStepOfTheWay) {
    for (int size : {3, 4, 5}) {
        SCOPED_TRACE(size);
        setSize(size);
        f().GoButtonClick();
        EXPECT_EQ(f().bar.state().light, platform::SolverLight::Thinking) << "before the worker answers";
        expectAsTheSolverSays();
        for (int step = 0; step < 4; ++step) {
            const SolverAnswer before = f().live.verdict().answer;
            if (before.verdict != SolverVerdict::kWinnable || before.firstAction.none()) break;
            play(f(), before.firstAction);
            if (f().board.cleared()) break;  // won: nothing left to ask
            EXPECT_FALSE(f().live.verdict().current) << "asked again at once";
            expectAsTheSolverSays();
            const int cost = before.firstAction.isMoveUp() ? 0 : 1;
            EXPECT_EQ(f().live.verdict().answer.fewestMoves, before.fewestMoves - cost);
        }
        // Undo puts a position back: asked about again.
        f().undo();
        EXPECT_FALSE(f().live.verdict().current);
        expectAsTheSolverSays();
    }
}

TEST_F(LiveGame, AGameWonOrNotDealtHasNothingToSolve) {
    EXPECT_TRUE(f().live.verdict().idle) << "no deal yet";
    EXPECT_EQ(f().bar.state().light, platform::SolverLight::Off);
    setSize(3);
    f().GoButtonClick();
    ASSERT_TRUE(waitForFinal());
    // The solver's own way to the end.
    for (int guard = 0; guard < 40 && !f().live.verdict().idle; ++guard) {
        ASSERT_TRUE(waitForFinal());
        play(f(), f().live.verdict().answer.firstAction);
    }
    EXPECT_TRUE(f().board.cleared());
    EXPECT_TRUE(f().live.verdict().idle);
    EXPECT_EQ(f().bar.state().light, platform::SolverLight::Off);
    EXPECT_FALSE(f().bar.state().canShowMove);
}

// A stand-in whose every answer names the board it was started on, and
// whose search goes on only while the test lets it.
struct GatedEngines {
    std::mutex mutex;
    bool open = true;
    std::atomic<int> finished{0};
    std::atomic<int> started{0};

    static std::uint64_t signature(const Board& b) {
        std::uint64_t s = 1469598103934665603ull;
        for (int c = 0; c < b.columnCount; ++c)
            for (int r = 0; r <= b.columnTop[c]; ++r)
                s = (s ^ std::uint64_t(b.cells[c][r].size * 8 + b.cells[c][r].colour + 16 * (c + 1))) * 1099511628211ull;
        return s;
    }

    class Engine final : public SolverEngine {
    public:
        explicit Engine(GatedEngines& gates) : gates_(gates) {}
        void start(const Board& board, bool) override {
            answer_ = SolverAnswer{};
            answer_.positions = signature(board);
            ++gates_.started;
        }
        bool step(std::uint64_t) override {
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(gates_.mutex);
                    if (gates_.open) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            answer_.verdict = SolverVerdict::kWinnable;
            answer_.fewestMoves = 1;
            ++gates_.finished;
            return true;
        }
        const SolverAnswer& answer() const override { return answer_; }

    private:
        GatedEngines& gates_;
        SolverAnswer answer_;
    };

    void setOpen(bool o) {
        std::lock_guard<std::mutex> lock(mutex);
        open = o;
    }
};

// Every answer the listener hears must be of the board as it stands then.
class AnswerChecker final : public LiveSolverListener {
public:
    AnswerChecker(LiveSolver& live, const Board& board) : live_(live), board_(board) {}
    void liveActionFinished(bool, const LiveVerdict&, bool) override {}
    void liveVerdictChanged() override {
        const LiveVerdict v = live_.verdict();
        ASSERT_TRUE(v.current);
        EXPECT_EQ(v.answer.positions, GatedEngines::signature(board_)) << "an answer of a position left";
        ++heard;
    }
    int heard = 0;

private:
    LiveSolver& live_;
    const Board& board_;
};

TEST_F(LiveGame, AnAnswerOfAPositionLeftIsNeverShown) {
    setSize(4);
    GatedEngines gates;
    LiveSolver live(f().play, LiveSolverMode::kThread,
                    [&] { return std::make_unique<GatedEngines::Engine>(gates); });
    AnswerChecker checker(live, f().board);
    live.setListener(&checker);

    // Changed during the search: the worker drops it and searches the new
    // board.
    gates.setOpen(false);
    f().GoButtonClick();
    ASSERT_TRUE(pumpUntil([&] { return gates.started == 1; }));
    f().GoButtonClick();
    EXPECT_FALSE(live.verdict().current);
    gates.setOpen(true);
    ASSERT_TRUE(pumpUntil([&] { return live.verdict().current; }));
    EXPECT_EQ(checker.heard, 1);

    // Changed after the worker answered but before its answer reached the
    // game's thread: the answer is dropped there.
    const int finishedBefore = gates.finished;
    f().GoButtonClick();
    // Waited for without running Qt's loop, so the answer stays posted.
    const auto end = steady_clock::now() + std::chrono::seconds(20);
    while (gates.finished == finishedBefore && steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(gates.finished, finishedBefore);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    f().GoButtonClick();
    ASSERT_TRUE(pumpUntil([&] { return live.verdict().current; }));
    EXPECT_EQ(live.verdict().answer.positions, GatedEngines::signature(f().board));
    live.setListener(nullptr);
}

// A deal from the default records with a run move that loses it: the move,
// or none.
struct LosingMove {
    int deals = 0;  // GO presses from the start
    int from = -1, to = -1;
};

LosingMove findLosingMove(TJForm& f, int size) {
    Solver solver;
    f.changeGameSize(size);
    for (int d = 1; d <= 60; ++d) {
        f.GoButtonClick();
        const Board& b = f.board;
        if (solver.solve(b, true).verdict != SolverVerdict::kWinnable) continue;
        for (int s = 0; s < b.columnCount; ++s)
            for (int t = 0; t < b.columnCount; ++t) {
                if (s == t || b.columnTop[s] < 0 || b.topIsNextUp(s) || b.fittingRunLength(s, t) == 0) continue;
                Board after = b;
                after.moveRun(s, t, after.fittingRunLength(s, t));
                if (solver.solve(after, true).verdict == SolverVerdict::kLost) return LosingMove{d, s, t};
            }
    }
    return LosingMove{};
}

TEST_F(LiveGame, TheBarWarnsRightAfterAMoveThatLostTheGame) {
    const LosingMove losing = findLosingMove(f(), 4);
    ASSERT_GE(losing.from, 0) << "no deal with a losing move";
    ASSERT_TRUE(waitForFinal());
    ASSERT_EQ(f().bar.state().light, platform::SolverLight::Winnable);
    EXPECT_EQ(f().bar.state().warning, "");

    f().clickColumn(losing.from);
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(f().bar.state().warning, "") << "a selection moves nothing";
    f().clickColumn(losing.to);
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(f().bar.state().light, platform::SolverLight::Lost);
    EXPECT_EQ(f().bar.state().warning, kLosingMoveWarning);
    EXPECT_FALSE(f().bar.state().canShowMove);

    // Undo takes the warning away; redo into the lost position is no move.
    f().undo();
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(f().bar.state().warning, "");
    EXPECT_EQ(f().bar.state().light, platform::SolverLight::Winnable);
    f().redo();
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(f().bar.state().light, platform::SolverLight::Lost);
    EXPECT_EQ(f().bar.state().warning, "");

    // A move on a shortest way warns of nothing.
    f().undo();
    ASSERT_TRUE(waitForFinal());
    play(f(), f().live.verdict().answer.firstAction);
    ASSERT_TRUE(waitForFinal());
    EXPECT_EQ(f().bar.state().light, platform::SolverLight::Winnable);
    EXPECT_EQ(f().bar.state().warning, "");
}

TEST_F(LiveGame, TheBarsUndoAndRedoFollowTheHistory) {
    setSize(3);
    f().GoButtonClick();
    ASSERT_TRUE(waitForFinal());
    platform::PlayersBarState s = f().bar.state();
    EXPECT_FALSE(s.canUndo);
    EXPECT_FALSE(s.canRedo);
    EXPECT_FALSE(s.dealCode.empty());
    EXPECT_EQ(s.fewestMoves, f().live.verdict().answer.fewestMoves);
    EXPECT_EQ(platform::playersBarLightText(s), "winnable in " + std::to_string(s.fewestMoves));

    play(f(), f().live.verdict().answer.firstAction);
    EXPECT_TRUE(f().bar.state().canUndo);
    EXPECT_FALSE(f().bar.state().canRedo);
    f().bar.undo();
    EXPECT_FALSE(f().bar.state().canUndo);
    EXPECT_TRUE(f().bar.state().canRedo);
    f().bar.redo();
    EXPECT_TRUE(f().bar.state().canUndo);
    EXPECT_FALSE(f().bar.state().canRedo);
    f().GoButtonClick();
    EXPECT_FALSE(f().bar.state().canUndo) << "a new deal, a new history";
}

// The real program, ended by a log-out's signal at moments from its first
// deal's search to its idle wait: the quit stops and joins the worker, and
// the game ends as always, neither hung on the join nor crashed on the way.
TEST(LiveSolverProgram, EndsCleanlyWhileItsWorkerSearches) {
    GameCopy game("live_exit_");
    for (const int waitMs : {0, 5, 50, 400}) {
        SCOPED_TRACE(waitMs);
        const pid_t pid = spawn(game.program(), {"--deal", "52Z6EJYU6ZP9X"},
                                {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitUntil([&] { return catches(pid, SIGTERM); }, std::chrono::seconds(20)));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        ::kill(pid, SIGTERM);
        const Ending end = waitFor(pid, std::chrono::seconds(20));
        EXPECT_TRUE(end.exited) << "the game did not end by itself";
        EXPECT_EQ(end.status, 0);
    }
}

// ---- "Show a move" on the headless game (no solver of its own running) -----------

class ShowMove : public GameFixture {};

TEST_F(ShowMove, KeyISelectsTheFirstRunOfAShortestWayOrMarksTheMoveUp) {
    struct Case {
        int size;
        bool autoOn;
    };
    int runs = 0, moveUps = 0;
    for (const Case c : {Case{3, true}, Case{4, true}, Case{5, true}, Case{4, false}}) {
        setSize(c.size);
        if ((f().autoOn != 0) != c.autoOn) f().AutoButtonClick();
        for (int d = 0; d < 6; ++d) {
            SCOPED_TRACE(::testing::Message() << "size " << c.size << " auto " << c.autoOn << " deal " << d);
            f().GoButtonClick();
            const SolverAnswer want = solveHere(f());
            if (want.verdict != SolverVerdict::kWinnable) continue;
            const SolverAction a = want.firstAction;
            const Board before = f().board;
            sounds();
            f().FormKeyDown('I');
            if (a.isMoveUp()) {
                ++moveUps;
                EXPECT_EQ(b().selectedColumn, -1);
                EXPECT_EQ(b().columnTop[a.from], before.columnTop[a.from]) << "only marked, not sent up";
                EXPECT_EQ(sounds(), std::vector<std::string>{});
                continue;
            }
            ++runs;
            EXPECT_EQ(b().selectedColumn, a.from);
            EXPECT_EQ(sounds(), std::vector<std::string>{"select.wav"});
            // Key I again keeps the selection; the move it shows shortens
            // the way by one.
            f().FormKeyDown('I');
            EXPECT_EQ(b().selectedColumn, a.from);
            f().clickColumn(a.to);
            EXPECT_EQ(solveHere(f()).fewestMoves, want.fewestMoves - 1);
        }
    }
    EXPECT_GT(runs, 0);
    EXPECT_GT(moveUps + runs, 6);
}

TEST_F(ShowMove, AnotherSelectedRunIsPutDownFirst) {
    setSize(4);
    for (int d = 0; d < 30; ++d) {
        f().GoButtonClick();
        const SolverAnswer want = solveHere(f());
        if (want.verdict != SolverVerdict::kWinnable || want.firstAction.isMoveUp()) continue;
        int other = -1;
        for (int c = 0; c < b().columnCount && other < 0; ++c)
            if (c != want.firstAction.from && b().columnTop[c] >= 0 && !b().topIsNextUp(c) &&
                b().fittingRunLength(c, want.firstAction.from) == 0)
                other = c;
        if (other < 0) continue;
        f().clickColumn(other);
        const int moves = b().movesMade;
        sounds();
        f().FormKeyDown('I');
        EXPECT_EQ(b().selectedColumn, want.firstAction.from);
        EXPECT_EQ(b().movesMade, moves) << "nothing moved";
        EXPECT_EQ(sounds(), (std::vector<std::string>{"unselect.wav", "select.wav"}));
        return;
    }
    FAIL() << "no deal to try it on";
}

// The block to send up is outlined until the next action, and then drawn
// as it was.
TEST_F(ShowMove, AMoveUpIsOutlinedUntilTheNextAction) {
    std::string refused;
    ASSERT_TRUE(f().playCode("35WQH", refused)) << refused;  // its way starts by sending column Z's top up
    const SolverAction a = solveHere(f()).firstAction;
    ASSERT_TRUE(a.isMoveUp());
    auto column = [&] {
        f().deliverPendingPaint();
        const Rect& r = f().geo.columnRect[a.from];
        return canvasImage(f().Canvas).copy(std::min(r.left, r.right), std::min(r.top, r.bottom),
                                            std::abs(r.right - r.left), std::abs(r.bottom - r.top));
    };
    const QImage plain = column();
    f().FormKeyDown('I');
    EXPECT_NE(column(), plain) << "nothing marked";
    int other = -1;
    for (int c = 0; c < b().columnCount && other < 0; ++c)
        if (c != a.from && b().columnTop[c] >= 0 && !b().topIsNextUp(c)) other = c;
    ASSERT_GE(other, 0);
    f().clickColumn(other);
    EXPECT_EQ(b().selectedColumn, other);
    EXPECT_EQ(column(), plain) << "the mark stayed";
}

TEST_F(ShowMove, NothingWithoutADealOrOnALostBoard) {
    sounds();
    f().FormKeyDown('I');
    EXPECT_EQ(b().selectedColumn, -1);
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    // Lost: after a move that loses a deal.
    const LosingMove losing = findLosingMove(f(), 4);
    ASSERT_GE(losing.from, 0) << "no deal with a losing move";
    f().clickColumn(losing.from);
    f().clickColumn(losing.to);
    ASSERT_EQ(solveHere(f()).verdict, SolverVerdict::kLost);
    sounds();
    f().FormKeyDown('I');
    EXPECT_EQ(b().selectedColumn, -1);
    EXPECT_EQ(sounds(), std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvel::test
