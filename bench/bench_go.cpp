// One GO (its rejections and search included) per size, over 10,000
// consecutive deals from the default records, sound off, nothing drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game/QuorvelUnit.h"
#include "platform/Sound.h"
#include "tests/support/HeadlessApplication.h"

namespace {

void ensureApplication() {
    quorvel::test::startHeadless();
    quorvel::test::recordSoundsAndMessages();
}

void BM_GoTenThousandDeals(benchmark::State& state) {
    ensureApplication();
    const int n = int(state.range(0));
    double worst = 0, total = 0;
    long deals = 0;
    for (auto _ : state) {
        quorvel::resetSequenceResume();
        quorvel::TJForm game(quorvel::GameOptions{});  // default records, never shown
        game.changeGameSize(n);
        game.soundOn = 0;
        game.Canvas.setSize(0, 0);  // nothing drawn: the canvas ignores every call
        for (int i = 0; i < 10000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            game.newDeal();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, us);
            total += us;
            ++deals;
            platform::clearRecordedSounds();
        }
    }
    state.counters["mean_us"] = total / double(deals);
    state.counters["max_us"] = worst;
}
BENCHMARK(BM_GoTenThousandDeals)->Arg(3)->Arg(4)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
