// The deal engine's costs per size: generation, lay-out, the sequence step,
// the screening search on deals it accepts and on deals it rejects, and a
// whole GO (every attempt until a deal is accepted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/DealEngine.h"
#include "core/DealScreening.h"
#include "core/DealSearch.h"
#include "core/Board.h"

namespace {

using namespace quorvel;

struct Engine {
    Board board{};
    DealEngine deals{};
    DealSearch search{};

    explicit Engine(int n) {
        board.setGameSize(n);
        deals.initDealTables(board);
        SizeSequence& seq = deals.sequence(n);
        std::copy_n(defaultCurrRecord(n), kRecordLength, seq.savedCurr);
        std::copy_n(defaultPrevRecord(n), kRecordLength, seq.savedPrev);
        deals.setUpSize(board);
        deals.loadCurrRecord(n);
    }

    int size() const { return board.gameSize; }

    void generate() {
        deals.initDealTables(board);
        deals.makeLayout(board);
        deals.buildDeal(board);
    }

    // GO's screening of the working state.
    DealVerdict screen() {
        deals.initDealTables(board);
        deals.makeLayout(board);
        return screenNewDeal(board, deals, search);
    }

    void stepRotation() { deals.stepSizeRotation(board); }

    void state(std::int32_t* out) const { deals.workingState(size(), out); }
    void load(const std::int32_t* record) { deals.loadRecord(size(), record); }
};

using Record = std::vector<std::int32_t>;

// States along the size's sequence from its default record (every attempt,
// the accepted ones and the rejected), with what the screening made of them.
struct SampleState {
    Record record;
    DealVerdict outcome;
};

std::vector<SampleState> sampleSequence(int n, int count) {
    Engine e(n);
    std::vector<SampleState> states;
    for (int i = 0; i < count; ++i) {
        Record record(kRecordLength);
        e.state(record.data());
        states.push_back({record, e.screen()});
        e.stepRotation();
    }
    return states;
}

std::vector<Record> withOutcome(int n, DealVerdict outcome, int wanted) {
    std::vector<Record> records;
    for (const SampleState& s : sampleSequence(n, 20000))
        if (s.outcome == outcome && static_cast<int>(records.size()) < wanted) records.push_back(s.record);
    return records;
}

void BM_MakeLayoutBuildDeal(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<SampleState> samples = sampleSequence(n, 512);
    Engine e(n);
    std::size_t i = 0;
    for (auto _ : state) {
        e.load(samples[i++ % samples.size()].record.data());
        e.deals.makeLayout(e.board);
        e.deals.buildDeal(e.board);
        benchmark::DoNotOptimize(e.board.cells);
    }
}
BENCHMARK(BM_MakeLayoutBuildDeal)->DenseRange(3, 5);

void BM_LayOutDeal(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(n);
    e.generate();
    for (auto _ : state) {
        e.deals.layOutDeal(e.board);
        benchmark::DoNotOptimize(e.board.cells);
    }
}
BENCHMARK(BM_LayOutDeal)->DenseRange(3, 5);

// The step runs along the sequence from the default record; its cost is a
// scan of the layouts whose period the counter may suit.
void BM_AdvanceSequence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(n);
    for (auto _ : state) {
        e.deals.advanceSequence(e.board);
        benchmark::DoNotOptimize(e.deals.dealCounter);
    }
}
BENCHMARK(BM_AdvanceSequence)->DenseRange(3, 5);

// screenDeal, with the lay-out that precedes every search, over deals of the
// sequence that the search accepts or rejects.
void screenDeals(benchmark::State& state, DealVerdict outcome) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Engine> engines;
    for (const Record& record : withOutcome(n, outcome, 256)) {
        engines.emplace_back(n);
        engines.back().load(record.data());
        engines.back().generate();
    }
    if (engines.empty()) {
        state.SkipWithError("no such deal in the sample");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Engine& e = engines[i++ % engines.size()];
        e.deals.layOutDeal(e.board);
        e.search.searchResult = 2;
        e.search.screenDeal(e.board, e.deals);
        benchmark::DoNotOptimize(e.search.searchResult);
    }
}
void BM_ScreenDealAccepted(benchmark::State& state) { screenDeals(state, DealVerdict::kSearched); }
void BM_ScreenDealRejected(benchmark::State& state) { screenDeals(state, DealVerdict::kBlocked); }
BENCHMARK(BM_ScreenDealAccepted)->DenseRange(3, 5);
BENCHMARK(BM_ScreenDealRejected)->DenseRange(4, 5);

// One GO without the window: attempts until a deal is accepted.
void BM_GoScreening(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e(n);
    std::int64_t attempts = 0;
    for (auto _ : state) {
        for (DealVerdict o = e.screen(); !isAccepted(o); o = e.screen()) {
            e.stepRotation();
            ++attempts;
        }
        ++attempts;
        e.stepRotation();
    }
    state.counters["attempts"] = benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GoScreening)->DenseRange(3, 5);

}  // namespace
