// What a player waits for inside the program, per size and per window size
// (a maximised window on a 1920 x 1080 and on a 3840 x 2160 screen), sound
// off: a full paint of the window (the board and the labels over it) in each
// shape, the drawing of a GO, one stack move, and one click that sends every
// free block up with the animation drawn to its end. bench/system/run.py
// reads these cases by name and sets them against their budgets.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "desktop/OffscreenFrontEnd.h"
#include "headless/Recorders.h"
#include "platform/Sound.h"
#include "platform/Zoom.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

constexpr int kMaxDealsTried = 200;

int screenWidthFor(int screenHeight) { return screenHeight * 16 / 9; }

// A game of size n in a maximised window on a screen `screenHeight` high,
// just dealt, sound off; at zoom 1, or shown at the players' zoom, the
// largest that fits the design to the screen.
std::unique_ptr<TJForm> dealtGame(int n, int screenHeight, bool fitted = false) {
    static int argc = 1;
    static char name[] = "bench_play";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) platform::startOffscreenFrontEnd(argc, argv);
    platform::setSoundRecorder(true, nullptr);
    platform::setMessageRecorder(true);
    const int width = screenWidthFor(screenHeight);
    platform::setScreenSize(width, screenHeight);
    resetSequenceResume();
    platform::setZoom(fitted ? platform::kZoomFit : platform::kZoomOne);
    auto game = std::make_unique<TJForm>(GameOptions{});
    game->soundOn = 0;
    if (fitted) {
        game->showWindow();
        // A maximised window learns its size, and so its zoom, from the
        // window system's events: the case measures the fitted board only
        // once it has them (a loaded machine delivers them late).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (game->zoom() == 1.0 && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
        game->headlessResize(width, screenHeight - platform::TForm::kFrameHeight, platform::WindowState::Maximized);
    }
    game->changeGameSize(n);
    game->newDeal();
    game->paintNow();
    return game;
}

void label(benchmark::State& state, int n, int screenHeight, const char* what) {
    state.SetLabel("N=" + std::to_string(n) + " " + std::to_string(screenHeight) + "p " + what);
}

void drainAnimation(TJForm& game) {
    for (int tick = 0; game.Timer1.enabled() && tick < 4 * TJForm::kMaxQueue; ++tick) game.Timer1Timer();
    platform::clearRecordedSounds();
}

// Mid-game: the free blocks have gone up and their animation has run.
void BM_PlayFullPaint(benchmark::State& state) {
    const int n = int(state.range(0));
    const int shapeArg = int(state.range(1));
    const int screenHeight = int(state.range(2));
    auto game = dealtGame(n, screenHeight);
    game->play.moveUpAllFree();
    game->play.startQueueAnimation();
    drainAnimation(*game);
    game->shape = static_cast<std::uint8_t>(shapeArg);
    for (auto _ : state) {
        game->paintNow();
        benchmark::DoNotOptimize(game->Canvas.Pixel(game->centreX, game->centreY));
    }
    label(state, n, screenHeight,
          shapeArg == kPyramids ? "pyramids" : shapeArg == kBlocks ? "blocks" : "cylinders");
}

constexpr int kGoBoards = 8;

// The canvas's pixels now.
std::vector<std::uint32_t> canvasCopy(const TJForm& game) {
    const platform::TPixels px = game.Canvas.pixels();
    std::vector<std::uint32_t> copy(std::size_t(px.width) * std::size_t(px.height));
    for (int y = 0; y < px.height; ++y)
        std::memcpy(copy.data() + std::size_t(y) * std::size_t(px.width), px.bits + std::size_t(y) * std::size_t(px.stride),
                    std::size_t(px.width) * sizeof(std::uint32_t));
    return copy;
}

// The drawing a GO does once its deal is found (the board's frame, then the
// dealt board), over deals taken in turn from consecutive GOs; the search
// is left out (BM_GoTenThousandDeals has it). Beside it, over real GOs: the
// device pixels the GO wrote and the pixels that differ after it, and the
// memory of the pictures it copies. At zoom 1 and at the players' fitted
// zoom.
void BM_PlayGoDrawing(benchmark::State& state) {
    const int n = int(state.range(0));
    const int shapeArg = int(state.range(1));
    const int screenHeight = int(state.range(2));
    const bool fitted = state.range(3) != 0;
    auto game = dealtGame(n, screenHeight, fitted);
    if (fitted && game->zoom() == 1.0) {
        // Measured at zoom 1, the row would pass for the fitted figure.
        platform::setZoom(platform::kZoomOne);
        state.SkipWithError("the window never took the fitted zoom");
        return;
    }
    game->shape = static_cast<std::uint8_t>(shapeArg);
    game->spotsOn = 1;
    game->hintsOn = 1;
    game->paintNow();
    double written = 0, changed = 0;
    std::vector<Board> boards;
    game->newDeal();  // the first GO of a layout draws what later ones copy
    game->paintWindowNow();
    for (int i = 0; i < 2 * kGoBoards; ++i) {
        const std::vector<std::uint32_t> before = canvasCopy(*game);
        const std::uint64_t writtenBefore = game->Canvas.pixelsWritten();
        game->newDeal();
        written += double(game->Canvas.pixelsWritten() - writtenBefore);
        const std::vector<std::uint32_t> after = canvasCopy(*game);
        for (std::size_t p = 0; p < after.size(); ++p) changed += before[p] != after[p];
        if (int(boards.size()) < kGoBoards) boards.push_back(game->board);
        game->paintWindowNow();  // the labels' damage, as the window's paint would
    }
    std::size_t i = 0;
    for (auto _ : state) {
        game->board = boards[i++ % boards.size()];
        game->drawBoardFrame();
        game->drawDealtBoard();
    }
    state.counters["picture_kb"] = double(game->keptPictureBytes()) / 1024;
    state.counters["written_px"] = written / (2 * kGoBoards);
    state.counters["changed_px"] = changed / (2 * kGoBoards);
    const char* shapeName = shapeArg == kPyramids ? "pyramids" : shapeArg == kBlocks ? "blocks" : "cylinders";
    char what[64];
    std::snprintf(what, sizeof what, "GO drawing, %s%s", shapeName, fitted ? ", zoom fit" : "");
    label(state, n, screenHeight, what);
    state.counters["zoom"] = game->Canvas.pixels().ratio;
    platform::setZoom(platform::kZoomOne);
}

// The first pair of columns, in the player's order, between which the
// current board lets a run move; false when there is none.
bool findStackMove(TJForm& game, int& from, int& to) {
    const Board saved = game.board;
    for (int a = 0; a < game.board.columnCount; ++a) {
        for (int b = 0; b < game.board.columnCount; ++b) {
            if (a == b || saved.columnTop[a] < 0 || saved.topIsNextUp(a)) continue;
            game.clickColumn(a);
            game.clickColumn(b);
            const bool moved = game.board.movesMade != saved.movesMade;
            game.board = saved;
            if (moved) {
                from = a;
                to = b;
                return true;
            }
        }
    }
    return false;
}

// The second click of a stack move (the run is selected): the run is carried
// over block by block and the board's aids are brought up to date.
void BM_PlayStackMove(benchmark::State& state) {
    const int n = int(state.range(0));
    const int screenHeight = int(state.range(1));
    auto game = dealtGame(n, screenHeight);
    game->autoOn = 0;  // nothing but the move itself
    int from = -1, to = -1;
    for (int deal = 0; deal < kMaxDealsTried && !findStackMove(*game, from, to); ++deal) game->newDeal();
    if (from < 0) {
        state.SkipWithError("no deal with a stack move");
        return;
    }
    const Board saved = game->board;
    for (auto _ : state) {
        game->board = saved;
        game->clickColumn(from);
        const auto start = Clock::now();
        game->clickColumn(to);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        platform::clearRecordedSounds();
    }
    label(state, n, screenHeight, "stack move");
}

// A click on a block that is next to move up, automatic moves on: every free
// block goes up, and the queued animation is drawn to its end (its ticks are
// run back to back here; in play they come 150 ms apart).
void BM_PlayMoveUpCascade(benchmark::State& state) {
    const int n = int(state.range(0));
    const int screenHeight = int(state.range(1));
    auto game = dealtGame(n, screenHeight);
    game->autoOn = 1;
    int column = -1;
    for (int deal = 0; deal < kMaxDealsTried && column < 0; ++deal) {
        for (int c = 0; c < game->board.columnCount && column < 0; ++c)
            if (game->board.topIsNextUp(c)) column = c;
        if (column < 0) game->newDeal();
    }
    if (column < 0) {
        state.SkipWithError("no deal with a free block");
        return;
    }
    const Board saved = game->board;
    long blocks = 0;
    for (auto _ : state) {
        game->board = saved;
        const auto start = Clock::now();
        game->clickColumn(column);
        blocks += game->autoQueueLength;
        drainAnimation(*game);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["blocks"] = double(blocks) / double(state.iterations());
    label(state, n, screenHeight, "move-up cascade");
}

// Real play, the window painted after every step as its paint event would:
// GO, then the player's moves (a free block up, else the first stack move
// that fits) until the game is won or stuck, over consecutive deals. Counts
// the paints of damage made from what lay under the labels and those that
// ran FormPaint, all of them and those of the GOs, and times the paints.
void BM_PlayLabelRepaints(benchmark::State& state) {
    const int n = int(state.range(0));
    const int screenHeight = int(state.range(1));
    auto game = dealtGame(n, screenHeight);
    game->autoOn = 1;
    const platform::TForm::DamagePaints start = game->damagePaints();
    double paintSeconds = 0;
    long paints = 0;
    const auto paint = [&] {
        const auto t = Clock::now();
        game->paintWindowNow();
        paintSeconds += std::chrono::duration<double>(Clock::now() - t).count();
        ++paints;
        platform::clearRecordedSounds();
    };
    std::uint64_t goAlone = 0, goWithPaint = 0;
    for (auto _ : state) {
        const platform::TForm::DamagePaints beforeGo = game->damagePaints();
        game->newDeal();
        paint();
        goAlone += game->damagePaints().labelsAlone - beforeGo.labelsAlone;
        goWithPaint += game->damagePaints().withFormPaint - beforeGo.withFormPaint;
        for (int step = 0; step < 200; ++step) {
            int column = -1;
            for (int c = 0; c < game->board.columnCount && column < 0; ++c)
                if (game->board.topIsNextUp(c)) column = c;
            if (column >= 0) {
                game->clickColumn(column);
            } else {
                int from = -1, to = -1;
                if (!findStackMove(*game, from, to)) break;
                game->clickColumn(from);
                paint();
                game->clickColumn(to);
            }
            paint();
            while (game->Timer1.enabled()) {
                game->Timer1Timer();
                paint();
            }
            if (game->board.sumTops() + game->board.columnCount == 0) break;
        }
    }
    const platform::TForm::DamagePaints& end = game->damagePaints();
    const double alone = double(end.labelsAlone - start.labelsAlone);
    const double withPaint = double(end.withFormPaint - start.withFormPaint);
    state.counters["labels_alone"] = alone;
    state.counters["with_formpaint"] = withPaint;
    state.counters["alone_share"] = alone + withPaint > 0 ? alone / (alone + withPaint) : 0;
    state.counters["go_alone"] = double(goAlone);
    state.counters["go_with_formpaint"] = double(goWithPaint);
    state.counters["paint_us"] = paints > 0 ? paintSeconds / double(paints) * 1e6 : 0;
    label(state, n, screenHeight, "play, paints of damage");
}

void fullPaintArgs(benchmark::internal::Benchmark* b) {
    for (int height : {1080, 2160})
        for (int n : {3, 4, 5})
            for (int shape : {kPyramids, kBlocks, kCylinders}) b->Args({n, shape, height});
}

void goDrawingArgs(benchmark::internal::Benchmark* b) {
    for (int fitted : {0, 1})
        for (int height : {1080, 2160})
            for (int n : {3, 4, 5})
                for (int shape : {kPyramids, kBlocks, kCylinders}) b->Args({n, shape, height, fitted});
}

void playArgs(benchmark::internal::Benchmark* b) {
    for (int height : {1080, 2160})
        for (int n : {3, 4, 5}) b->Args({n, height});
}

// Each case's mean (over 0.1 s) is taken five times and run.py reads the
// median of the five: a neighbour's burst on the shared machine moves one
// mean, not the figure.
void medianOfFiveMeans(benchmark::internal::Benchmark* b) {
    b->MinTime(0.1)->Repetitions(5)->DisplayAggregatesOnly();
}

BENCHMARK(BM_PlayFullPaint)->Apply(fullPaintArgs)->Apply(medianOfFiveMeans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayGoDrawing)->Apply(goDrawingArgs)->Apply(medianOfFiveMeans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStackMove)
    ->Apply(playArgs)
    ->Apply(medianOfFiveMeans)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayLabelRepaints)->Apply(playArgs)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayMoveUpCascade)
    ->Apply(playArgs)
    ->Apply(medianOfFiveMeans)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
