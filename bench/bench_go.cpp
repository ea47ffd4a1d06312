// One GO (its rejections and search included) per size, over 10,000
// consecutive deals from the default records, sound off, nothing drawn.
//
// The worst of 10,000 is one deal's time, and on a shared machine one
// preemption (a scheduler tick, 4 ms) lands in nearly every pass over the
// deals: the worst of a pass, or the median of the passes' worsts, is then
// the neighbours' figure. So the same 10,000 deals are played in several
// passes, each GO's time is the median of its passes, and the worst and the
// mean are taken over those medians: a stall hits one pass of a deal, a
// slow deal is slow in all of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "game/QuorvelUnit.h"
#include "platform/Sound.h"
#include "tests/support/HeadlessApplication.h"

namespace {

constexpr int kDeals = 10000;
constexpr int kPasses = 5;  // odd: the median is one pass's time

void ensureApplication() {
    quorvel::test::startHeadless();
    quorvel::test::recordSoundsAndMessages();
}

struct Pass {
    std::vector<double> us;                      // each GO's time
    std::vector<std::array<std::int32_t, 6>> dealt;  // the sequence state after it
};

Pass playDeals(int n) {
    quorvel::resetSequenceResume();
    quorvel::TJForm game(quorvel::GameOptions{});  // default records, never shown
    game.changeGameSize(n);
    game.soundOn = 0;
    game.Canvas.setSize(0, 0);  // nothing drawn: the canvas ignores every call
    Pass pass;
    pass.us.resize(kDeals);
    pass.dealt.resize(kDeals);
    for (int i = 0; i < kDeals; ++i) {
        const auto start = std::chrono::steady_clock::now();
        game.newDeal();
        pass.us[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        game.deals.workingState(n, pass.dealt[i].data());
        platform::clearRecordedSounds();
    }
    return pass;
}

void BM_GoTenThousandDeals(benchmark::State& state) {
    ensureApplication();
    const int n = int(state.range(0));
    std::vector<Pass> passes;
    for (auto _ : state)
        for (int p = 0; p < kPasses; ++p) passes.push_back(playDeals(n));
    for (const Pass& p : passes) {
        if (p.dealt != passes.front().dealt) {
            state.SkipWithError("the passes dealt different games: their times cannot be set side by side");
            return;
        }
    }
    double worst = 0, total = 0;
    std::vector<double> times(passes.size());
    for (int i = 0; i < kDeals; ++i) {
        for (std::size_t p = 0; p < passes.size(); ++p) times[p] = passes[p].us[i];
        const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        worst = std::max(worst, *middle);
        total += *middle;
    }
    state.counters["mean_us"] = total / kDeals;
    state.counters["max_us"] = worst;
    state.counters["passes"] = double(passes.size());
}
BENCHMARK(BM_GoTenThousandDeals)->Arg(3)->Arg(4)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The true worst GO of size 5 over the first 1,000,000 from the default
// records: every GO timed once, the slowest few then re-timed from the
// state they started in, each the median of its repetitions (a timing once
// is as likely a preemption as a hard deal), and the worst median kept.
constexpr long kWorstScanGos = 1000000;
constexpr int kWorstCandidates = 24;
constexpr int kWorstRepeats = 15;  // odd: the median is one repetition's time

// All a GO deals from: the engine (its working state and tables), where
// the layout scan resumes, and the board.
struct GoStart {
    quorvel::DealEngine deals{};
    quorvel::SequenceResume resume{};
    quorvel::Board board{};
};

struct SlowGo {
    double us = 0;
    long index = 0;
    GoStart before{};
    std::array<std::int32_t, 6> after{};  // the working state it left
};

void BM_GoWorstOfFirstMillion(benchmark::State& state) {
    ensureApplication();
    const int n = int(state.range(0));
    double worst = 0, scanWorst = 0;
    long worstIndex = -1;
    for (auto _ : state) {
        quorvel::resetSequenceResume();
        quorvel::TJForm game(quorvel::GameOptions{});
        game.changeGameSize(n);
        game.soundOn = 0;
        game.Canvas.setSize(0, 0);
        std::vector<SlowGo> slowest;  // slowest first
        for (long i = 0; i < kWorstScanGos; ++i) {
            SlowGo go;
            go.index = i;
            go.before = GoStart{game.deals, quorvel::sequenceResume(n), game.board};
            const auto start = std::chrono::steady_clock::now();
            game.newDeal();
            go.us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            platform::clearRecordedSounds();
            game.deals.workingState(n, go.after.data());
            if (int(slowest.size()) == kWorstCandidates && go.us <= slowest.back().us) continue;
            slowest.insert(std::upper_bound(slowest.begin(), slowest.end(), go,
                                            [](const SlowGo& a, const SlowGo& b) { return a.us > b.us; }),
                           go);
            if (int(slowest.size()) > kWorstCandidates) slowest.pop_back();
        }
        scanWorst = slowest.empty() ? 0 : slowest.front().us;
        for (const SlowGo& go : slowest) {
            std::vector<double> times;
            for (int r = 0; r < kWorstRepeats; ++r) {
                game.deals = go.before.deals;
                quorvel::sequenceResume(n) = go.before.resume;
                game.board = go.before.board;
                const auto start = std::chrono::steady_clock::now();
                game.newDeal();
                times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
                platform::clearRecordedSounds();
                std::array<std::int32_t, 6> after{};
                game.deals.workingState(n, after.data());
                if (after != go.after) {
                    state.SkipWithError("a GO started again from its state dealt another game");
                    return;
                }
            }
            std::nth_element(times.begin(), times.begin() + kWorstRepeats / 2, times.end());
            if (times[kWorstRepeats / 2] > worst) {
                worst = times[kWorstRepeats / 2];
                worstIndex = go.index;
            }
        }
    }
    state.counters["worst_us"] = worst;
    state.counters["worst_deal"] = double(worstIndex);
    state.counters["scan_worst_us"] = scanWorst;
}
BENCHMARK(BM_GoWorstOfFirstMillion)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
