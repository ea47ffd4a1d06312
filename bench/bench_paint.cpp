// A full repaint of a maximised 1920 x 1080 window, size 5 in mid-game, for
// each block shape. The repaint runs on every expose and after every size or
// option change, so it must stay well inside a frame (budget 4 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/QuorvelUnit.h"
#include "platform/Sound.h"
#include "tests/support/HeadlessApplication.h"

namespace {

using namespace quorvel;

// Made afresh for each run of the case: a window kept alive would stay the
// first window, whose zoom every later window takes, and the other cases'
// windows at the fitted zoom would then be shown at zoom 1.
std::unique_ptr<TJForm> midGameWindow() {
    test::startHeadless();
    test::recordSoundsAndMessages();
    platform::setScreenSize(1920, 1080);
    auto form = std::make_unique<TJForm>(GameOptions{});
    form->soundOn = 0;
    form->headlessResize(1920, 1080 - platform::TForm::kFrameHeight, platform::WindowState::Maximized);
    form->changeGameSize(5);
    form->newDeal();
    form->play.moveUpAllFree();  // sound off: the data moves on at once
    form->Timer1.setEnabled(false);
    return form;
}

void BM_FullRepaint(benchmark::State& state) {
    const std::unique_ptr<TJForm> window = midGameWindow();
    TJForm& form = *window;
    form.shape = static_cast<std::uint8_t>(state.range(0));
    form.spotsOn = 1;
    form.hintsOn = 1;
    for (auto _ : state) {
        form.FormPaint();
        benchmark::DoNotOptimize(form.Canvas.Pixel(form.centreX, form.centreY));
    }
    state.SetLabel(state.range(0) == kPyramids ? "pyramids"
                   : state.range(0) == kBlocks ? "blocks"
                                               : "cylinders");
}
BENCHMARK(BM_FullRepaint)->Arg(kPyramids)->Arg(kBlocks)->Arg(kCylinders)->Unit(benchmark::kMillisecond);

}  // namespace
