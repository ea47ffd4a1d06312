// The desktop's play-sound call on SDL's audio subsystem: load the wave file, open the
// default device in the file's own format, queue it and sleep until the
// device has played it all. A machine without a sound device (no speakers,
// a virtual machine) still has the files: there the cue sleeps for its
// length as if heard, since the game's pacing with sound on is the length
// of its cues, and only a file that is missing or broken fails. Nothing is
// ever printed: SDL's log goes nowhere,
// and the audio back ends' own chatter on stderr is muted while a device is
// opened. A device left open keeps SDL's audio thread waking many times a
// second, so it is closed once the game has been quiet for a moment.
#include "desktop/SdlSound.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/Sound.h"
#include "platform/WaveFile.h"

#ifndef QUORVEL_DATA_DIR
#define QUORVEL_DATA_DIR "/usr/local/share/quorvel"
#endif

namespace platform {

namespace {

constexpr int kMaxPath = PATH_MAX;

// The game's own cues last under a second; a wave file put in their place
// may be longer, but a cue holds the game (Q and the close button wait for
// it), so no cue plays longer than this. Three seconds leave room for any
// real cue and stay well short of the five seconds after which a desktop
// takes a window for hung.
constexpr Uint32 kMaxCueMs = 3000;
// A device that stops taking data holds the game at most this much longer.
constexpr std::chrono::nanoseconds kDeviceSlack = std::chrono::milliseconds(500);
// Three seconds of even eight channels of 24-bit sound at 96 kHz fit; a
// bigger file is not a cue, and is not read at all.
constexpr std::uint64_t kMaxWaveBytes = 8u << 20;
// A header outside these rates lies (a 26 KB file "at 1 Hz" would last
// hours, and SDL's audio thread would sleep minutes per buffer).
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 384000;
// The device is closed after this long without a cue; a cascade's cues
// follow each other at once and keep it open.
constexpr int kQuietMs = 500;

char folders[2][kMaxPath] = {};
bool foldersSet = false;

enum class AudioState { Untried, Ready, Failed };
AudioState audio = AudioState::Untried;

void copyPath(char* to, const char* from) {
    std::strncpy(to, from ? from : "", kMaxPath - 1);
    to[kMaxPath - 1] = '\0';
}

void noLog(void*, int, SDL_LogPriority, const char*) {}

// Runs f with file descriptor 2 pointed at /dev/null.
template <class F>
auto withStderrMuted(F f) {
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
    auto result = f();
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, 2);
        ::close(saved);
    }
    return result;
}

// Before anything of SDL's is used: a wave file is decoded with or without
// a device.
void configureSdl() {
    static bool done = false;
    if (done) return;
    done = true;
    SDL_LogSetOutputFunction(noLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A data chunk cut short is a broken file, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
}

bool startAudio() {
    if (audio == AudioState::Untried) {
        const int rc = withStderrMuted([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); });
        audio = rc == 0 ? AudioState::Ready : AudioState::Failed;
    }
    return audio == AudioState::Ready;
}

void defaultFolders() {
    if (foldersSet) return;
    foldersSet = true;
    const std::string exe = executablePath();
    const std::size_t slash = exe.rfind('/');
    copyPath(folders[0], slash == std::string::npos ? "." : exe.substr(0, slash).c_str());
    copyPath(folders[1], QUORVEL_DATA_DIR);
}

bool joinPath(char* out, const char* dir, const char* name) {
    const int n = std::snprintf(out, kMaxPath, "%s/%s", dir, name);
    return n > 0 && n < kMaxPath;
}

bool readable(const char* path) { return ::access(path, R_OK) == 0; }

// Opens a regular file only: opening a FIFO waits for a writer, and a
// device may do anything when opened. -1 for anything else.
// The whole file in memory (SDL_malloc'd), when it is a regular file of a
// cue's size.
Uint8* readWaveFile(const char* path, std::size_t& length) {
    struct stat st {};
    const int fd = openRegularFile(path, st);
    if (fd < 0) return nullptr;
    Uint8* bytes = nullptr;
    length = std::size_t(st.st_size);
    if (st.st_size > 0 && std::uint64_t(st.st_size) <= kMaxWaveBytes) {
        bytes = static_cast<Uint8*>(SDL_malloc(length));
        if (bytes != nullptr && !readFully(fd, bytes, length)) {
            SDL_free(bytes);
            bytes = nullptr;
        }
    }
    ::close(fd);
    return bytes;
}

bool findWave(const char* name, char* path) {
    if (name[0] == '/') {
        copyPath(path, name);
        return readable(path);
    }
    defaultFolders();
    for (const char* dir : folders) {
        if (dir[0] != '\0' && joinPath(path, dir, name) && readable(path)) return true;
    }
    return false;
}

// The device stays open between cues of the same format that follow each
// other closely: closing one waits for the audio thread to wind down, longer
// than the gap between two cues of a cascade.
struct OpenDevice {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec asked{};
    SDL_AudioSpec got{};
};
OpenDevice device;

void closeDevice() {
    if (device.id != 0) SDL_CloseAudioDevice(device.id);
    device = OpenDevice{};
}

// One shot, started after every cue: nothing ticks while the game is quiet.
// Without an event loop (a test) the device simply stays open.
QPointer<QTimer> quietTimer;

void stopQuietTimer() {
    if (quietTimer) quietTimer->stop();
}

void startQuietTimer() {
    if (!quietTimer) {
        if (QCoreApplication::instance() == nullptr) return;
        quietTimer = new QTimer(QCoreApplication::instance());
        quietTimer->setSingleShot(true);
        QObject::connect(quietTimer.data(), &QTimer::timeout, [] { closeDevice(); });
    }
    quietTimer->start(kQuietMs);
}

// About 25 ms of sound per buffer, whatever the rate: the wait ends close to
// the sound's end, and closing the device waits for no more than that.
Uint16 bufferFramesFor(int rate) {
    Uint16 frames = 64;
    while (frames < 32768 && frames * 2 <= rate / 40) frames = Uint16(frames * 2);
    return frames;
}

// A device that has gone away (unplugged, its server gone) stays open but
// plays nothing; it is closed so that the next cue looks for one again.
bool deviceGone() { return SDL_GetAudioDeviceStatus(device.id) == SDL_AUDIO_STOPPED; }

bool deviceFor(const SDL_AudioSpec& wav) {
    if (device.id != 0 && deviceGone()) closeDevice();
    if (device.id != 0 && device.asked.freq == wav.freq && device.asked.format == wav.format &&
        device.asked.channels == wav.channels)
        return true;
    closeDevice();
    SDL_AudioSpec want = wav;
    want.samples = bufferFramesFor(wav.freq);  // 512 at 22050 Hz
    want.callback = nullptr;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID id = withStderrMuted([&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0); });
    if (id == 0) return false;
    device.id = id;
    device.asked = want;
    device.got = got;
    return true;
}

// Times on the monotonic clock, which is also the one the sleeps below are
// measured against.
using Nanoseconds = std::chrono::nanoseconds;

Nanoseconds monotonicNow() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::seconds(ts.tv_sec) + Nanoseconds(ts.tv_nsec);
}

// A signal (a debugger, a profiler, the desktop's own) does not end the
// sleep early: the game's pacing is the length of its cues.
void sleepUntil(Nanoseconds until) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(until);
    const timespec ts{static_cast<time_t>(seconds.count()), static_cast<long>((until - seconds).count())};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

Nanoseconds durationOf(Uint64 bytes, int rate, int frameBytes) {
    return Nanoseconds(bytes * 1000000000ull / (Uint64(rate) * Uint64(frameBytes)));
}

// How closely the start of the playing is watched for, and how soon a
// lagging device is looked at again: a few milliseconds late at most, a
// handful of wake-ups per cue.
constexpr Nanoseconds kPoll = std::chrono::milliseconds(4);

// Sleeps until the device has played the `queued` bytes it was just given,
// and for no less than the sound's own length from `started`. The device
// takes the first of them at its next buffer, up to a buffer's time after
// it was unpaused; from then on it plays them in real time, so the sound
// has been played a sound's length after that first take. Past `deadline`
// nothing is waited for.
void waitUntilPlayed(Uint32 queued, Nanoseconds length, Nanoseconds started, int frameBytes) {
    const SDL_AudioSpec& got = device.got;
    const Nanoseconds bufferTime = durationOf(got.samples, got.freq, 1);
    const Nanoseconds deadline = started + length + kDeviceSlack;
    Nanoseconds began{};
    for (;;) {
        const Nanoseconds now = monotonicNow();
        if (SDL_GetQueuedAudioSize(device.id) < queued) {
            began = now;
            break;
        }
        if (now >= deadline) return;
        if (deviceGone()) {
            // It will play nothing more: what is left is timed as if it did.
            sleepUntil(std::min(started + length, deadline));
            return;
        }
        // A device slow to start is not watched as closely.
        const Nanoseconds next = now + (now - started < 2 * bufferTime ? kPoll : bufferTime);
        sleepUntil(std::min(next, deadline));
    }
    sleepUntil(std::min(began + length, deadline));
    // Should the device lag, what it still has to take lasts at least as
    // long as it sounds.
    for (;;) {
        const Uint32 left = SDL_GetQueuedAudioSize(device.id);
        const Nanoseconds now = monotonicNow();
        if (left == 0 || now >= deadline || deviceGone()) return;
        sleepUntil(std::min(now + std::max(durationOf(left, got.freq, frameBytes), kPoll), deadline));
    }
}

// A decoded wave file, SDL_FreeWAV'd when it goes.
struct Wave {
    SDL_AudioSpec layout{};  // rate, sample format, channels
    Uint8* data = nullptr;
    Uint32 length = 0;
    int frameBytes = 0;
    Wave() = default;
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;
    ~Wave() { SDL_FreeWAV(data); }
};

// Reads and decodes the file; false when it is no cue the game can play.
bool loadWave(const char* path, Wave& wave) {
    std::size_t fileLength = 0;
    Uint8* file = readWaveFile(path, fileLength);
    if (file == nullptr) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(file, int(fileLength));
    const bool loaded = rw != nullptr && SDL_LoadWAV_RW(rw, 1, &wave.layout, &wave.data, &wave.length) != nullptr;
    SDL_free(file);
    if (!loaded) return false;
    wave.frameBytes = (SDL_AUDIO_BITSIZE(wave.layout.format) / 8) * wave.layout.channels;
    return wave.layout.freq >= kMinRate && wave.layout.freq <= kMaxRate && wave.frameBytes > 0;
}

// Plays `bytes` of the wave on the open device, from `started`; false when
// the device would not take them.
bool playOnDevice(const Wave& wave, Uint32 bytes, Nanoseconds length, Nanoseconds started) {
    SDL_ClearQueuedAudio(device.id);
    if (SDL_QueueAudio(device.id, wave.data, bytes) != 0) return false;
    SDL_PauseAudioDevice(device.id, 0);
    waitUntilPlayed(bytes, length, started, wave.frameBytes);
    SDL_PauseAudioDevice(device.id, 1);
    SDL_ClearQueuedAudio(device.id);
    return true;
}

bool playFile(const char* path) {
    configureSdl();
    Wave wave;
    if (!loadWave(path, wave)) return false;
    // A longer file plays its first kMaxCueMs.
    const Uint64 capBytes = Uint64(wave.layout.freq) * Uint64(wave.frameBytes) * kMaxCueMs / 1000 /
                            Uint64(wave.frameBytes) * Uint64(wave.frameBytes);
    const Uint32 bytes = Uint32(std::min<Uint64>(wave.length, capBytes));
    const Nanoseconds length = durationOf(bytes, wave.layout.freq, wave.frameBytes);

    stopQuietTimer();
    const bool haveDevice = startAudio() && deviceFor(wave.layout);
    soundAboutToBlock();
    const Nanoseconds started = monotonicNow();
    const bool played = haveDevice && playOnDevice(wave, bytes, length, started);
    if (!played) {
        // No device to play it on: the file is there, so the game keeps the
        // pace it has with sound, as if the cue had been heard.
        sleepUntil(started + length);
    }
    if (device.id != 0 && deviceGone()) closeDevice();
    startQuietTimer();
    return true;
}

}  // namespace

bool playCueFile(const char* waveName) {
    if (waveName == nullptr || waveName[0] == '\0') return false;
    char path[kMaxPath];
    if (!findWave(waveName, path)) return false;
    return playFile(path);
}

void setSoundFolders(const char* first, const char* second) {
    foldersSet = true;
    copyPath(folders[0], first);
    copyPath(folders[1], second);
}

void shutdownSound() {
    stopQuietTimer();
    closeDevice();
    if (audio == AudioState::Ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio = AudioState::Untried;
}

}  // namespace platform
