// How long the play call holds the game for each of the game's short cues,
// set against the cue's own length: the pacing of every move-up and stack
// move with sound on. `over_ms` is what the call took beyond the cue's
// length, on average. The drivers: SDL's dummy device (paced by SDL's own
// thread), its disk device writing to /dev/null (a device that is written
// to and waited on), ALSA's null device (takes everything at once), and
// two machines without sound: no such driver, and ALSA without a card (the
// default of a machine without speakers). The last two have no device.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/SdlSound.h"
#include "desktop/OffscreenFrontEnd.h"
#include "headless/Recorders.h"
#include "platform/Application.h"
#include "platform/Sound.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Driver {
    const char* name;      // the case's name
    const char* driver;    // SDL_AUDIODRIVER
    const char* variable;  // another variable the driver reads, or null
    const char* value;
};

const Driver kDrivers[] = {
    {"dummy", "dummy", nullptr, nullptr},
    {"disk", "disk", "SDL_DISKAUDIOFILE", "/dev/null"},
    {"alsa-null", "alsa", "AUDIODEV", "null"},
    {"no-driver", "no-such-driver", nullptr, nullptr},
    {"alsa-no-card", "alsa", "AUDIODEV", "hw:99"},
};

const char* const kCues[] = {"move.wav", "snapto.wav", "select.wav", "unselect.wav", "missbase.wav", "next.wav"};

// The build puts the cues beside the bench/ folder: build/<preset>/.
std::string wavesFolder() {
    std::string dir = platform::executablePath();
    for (int up = 0; up < 2; ++up) {
        const std::size_t slash = dir.rfind('/');
        dir.resize(slash == std::string::npos ? 0 : slash);
    }
    return dir;
}

// The length the header gives (the build writes plain 44-byte headers).
double cueMilliseconds(const std::string& path) {
    unsigned char h[44];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    const bool ok = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    const auto le32 = [&](int at) {
        return std::uint32_t(h[at]) | std::uint32_t(h[at + 1]) << 8 | std::uint32_t(h[at + 2]) << 16 |
               std::uint32_t(h[at + 3]) << 24;
    };
    return ok && le32(28) != 0 ? 1000.0 * le32(40) / le32(28) : 0;
}

void useDriver(const Driver& d) {
    ::setenv("SDL_AUDIODRIVER", d.driver, 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("AUDIODEV");
    if (d.variable != nullptr) ::setenv(d.variable, d.value, 1);
    platform::shutdownSound();
}

void BM_SoundCue(benchmark::State& state, const Driver& driver, const char* cue) {
    static int argc = 1;
    static char name[] = "bench_sound";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) platform::startOffscreenFrontEnd(argc, argv);
    const std::string folder = wavesFolder();
    const double length = cueMilliseconds(folder + "/" + cue);
    if (length <= 0) {
        state.SkipWithError("the build's wave files are not beside bench/");
        return;
    }
    platform::setSoundRecorder(false, nullptr);
    platform::setSoundFolders(folder.c_str(), "");
    useDriver(driver);
    bool played = platform::playSound(cue);  // the driver and the device start outside the timing
    double over = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        played = platform::playSound(cue) && played;
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        over += took * 1000 - length;
    }
    state.counters["length_ms"] = length;
    state.counters["over_ms"] = benchmark::Counter(over, benchmark::Counter::kAvgIterations);
    state.counters["played"] = played ? 1 : 0;
    state.SetLabel(std::string(driver.name) + " " + cue);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("AUDIODEV");
    platform::shutdownSound();
    platform::setSoundRecorder(true, nullptr);
}

[[maybe_unused]] const bool registered = [] {
    for (const Driver& d : kDrivers) {
        for (const char* cue : kCues) {
            const std::string cueName(cue, std::string(cue).find('.'));
            benchmark::RegisterBenchmark(("BM_SoundCue/" + std::string(d.name) + "/" + cueName).c_str(),
                                         [&d, cue](benchmark::State& s) { BM_SoundCue(s, d, cue); })
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
