// The live solver per size over the positions of 1,000 random games from GO
// deals (the start, the middle and the end of each), with automatic moves
// on (the default) and off, each game played and solved under that rule:
// the time to the verdict and to the fewest moves, their medians and worst,
// the tables' memory and the positions left without an answer.
//
// As for GO, the worst is one position's time, so every position is solved
// in several passes and its time is the median of its passes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "core/Solver.h"
#include "core/SolverSamples.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

constexpr int kGames = 1000;
constexpr int kActionsPerGame = 200;
constexpr int kPasses = 3;
// The slice a front end would give the solver between two looks.
constexpr std::uint64_t kSlice = 64;

std::vector<Board> samplePositions(int n, bool autoOn) {
    GoDealer dealer(n);
    std::vector<Board> positions;
    for (int g = 0; g < kGames; ++g) {
        const std::vector<Board> game = randomGame(dealer.next(), autoOn, std::uint32_t(g), kActionsPerGame);
        positions.push_back(game.front());
        positions.push_back(game[game.size() / 2]);
        positions.push_back(game.back());
    }
    return positions;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Timing {
    double verdictMs, fewestMs;
    bool answered;
};

Timing timeOne(Solver& solver, const Board& b, bool autoOn) {
    const auto start = Clock::now();
    solver.start(b, autoOn);
    double verdict = -1;
    while (!solver.step(kSlice))
        if (verdict < 0 && solver.answer().verdict != SolverVerdict::kUnknown) verdict = msSince(start);
    const double fewest = msSince(start);
    const SolverAnswer& a = solver.answer();
    const bool answered = !a.outOfRoom && (a.verdict == SolverVerdict::kLost || a.fewestMoves >= 0);
    return {verdict < 0 ? fewest : verdict, fewest, answered};
}

double median(std::vector<double> v) {
    const auto middle = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

void BM_SolverPositions(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool autoOn = state.range(1) != 0;
    const std::vector<Board> positions = samplePositions(n, autoOn);
    Solver solver;
    std::vector<double> verdict(positions.size()), fewest(positions.size());
    int unanswered = 0;
    for (auto _ : state) {
        std::vector<std::vector<Timing>> passes(kPasses);
        for (auto& pass : passes)
            for (const Board& b : positions) pass.push_back(timeOne(solver, b, autoOn));
        unanswered = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            std::vector<double> v, f;
            for (const auto& pass : passes) {
                v.push_back(pass[i].verdictMs);
                f.push_back(pass[i].fewestMs);
            }
            verdict[i] = median(v);
            fewest[i] = median(f);
            if (!passes.front()[i].answered) ++unanswered;
        }
    }
    state.counters["verdict_median_ms"] = median(verdict);
    state.counters["verdict_worst_ms"] = *std::max_element(verdict.begin(), verdict.end());
    state.counters["fewest_median_ms"] = median(fewest);
    state.counters["fewest_worst_ms"] = *std::max_element(fewest.begin(), fewest.end());
    state.counters["memory_mb"] = double(solver.memoryBytes()) / (1024.0 * 1024.0);
    state.counters["unanswered"] = unanswered;
    state.counters["positions"] = double(positions.size());
}
// Arguments: the size, then automatic moves on (1) or off (0).
BENCHMARK(BM_SolverPositions)
    ->ArgsProduct({{3, 4, 5}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
