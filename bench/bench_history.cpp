// Undo and the kept game: one undo of a move-up cascade with its redraw of
// the whole board, at 1080p and 2160p, sound off, and the kept game's text
// for a history of 200 steps written and read back (the work at quit and at
// start). The memory is a snapshot per step: sizeof(PlaySnapshot) bytes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>

#include "core/KeptGame.h"
#include "desktop/OffscreenFrontEnd.h"
#include "game/QuorvelUnit.h"
#include "headless/Recorders.h"
#include "platform/Application.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

// A maximised game of size n, dealt until a click sends blocks up, sound off.
std::unique_ptr<TJForm> gameWithAMoveUp(int n, int screenHeight, int& column) {
    static int argc = 1;
    static char name[] = "bench_history";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) platform::startOffscreenFrontEnd(argc, argv);
    platform::setSoundRecorder(true, nullptr);
    platform::setMessageRecorder(true);
    const int width = screenHeight * 16 / 9;
    platform::setScreenSize(width, screenHeight);
    resetSequenceResume();
    auto game = std::make_unique<TJForm>(GameOptions{});
    game->soundOn = 0;
    game->headlessResize(width, screenHeight - platform::TForm::kFrameHeight, platform::WindowState::Maximized);
    game->changeGameSize(n);
    column = -1;
    for (int deal = 0; deal < 200 && column < 0; ++deal) {
        game->newDeal();
        column = game->board.firstColumnWithFlaggedTop();
    }
    return game;
}

void BM_UndoMoveUpCascade(benchmark::State& state) {
    const int n = int(state.range(0));
    const int screenHeight = int(state.range(1));
    int column = -1;
    auto game = gameWithAMoveUp(n, screenHeight, column);
    if (column < 0) {
        state.SkipWithError("no deal with a free block");
        return;
    }
    game->clickColumn(column);
    game->redo();  // the animation finished, nothing to redo
    for (auto _ : state) {
        const auto start = Clock::now();
        game->undo();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        game->redo();
    }
    state.counters["snapshotBytes"] = double(sizeof(PlaySnapshot));
    state.SetLabel("N=" + std::to_string(n) + " " + std::to_string(screenHeight) + "p undo and redraw");
}

void BM_KeptGameText(benchmark::State& state) {
    int column = -1;
    auto game = gameWithAMoveUp(int(state.range(0)), 1080, column);
    std::vector<PlaySnapshot> positions(200, game->play.snapshot());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = keptGameToText(positions, 199);
        KeptGame read;
        benchmark::DoNotOptimize(keptGameFromText(text, read));
        bytes = text.size();
    }
    state.counters["fileBytes"] = double(bytes);
}

BENCHMARK(BM_UndoMoveUpCascade)
    ->ArgsProduct({{3, 4, 5}, {1080, 2160}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeptGameText)->DenseRange(3, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
