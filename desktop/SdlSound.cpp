// The desktop's play-sound call on SDL's audio subsystem: load the wave file, open the
// default device in the file's own format, queue it and sleep until the
// device has played it all. Nothing is ever printed: SDL's log goes nowhere,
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
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/Sound.h"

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
constexpr Uint32 kDeviceSlackMs = 500;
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

bool startAudio() {
    if (audio == AudioState::Untried) {
        SDL_LogSetOutputFunction(noLog, nullptr);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A data chunk cut short is a broken file, not a shorter sound.
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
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
int openRegularFile(const char* path, struct stat& st) {
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    // It may have been swapped for something else in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readFully(int fd, void* to, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, static_cast<char*>(to) + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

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

bool deviceFor(const SDL_AudioSpec& wav) {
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

Uint32 millisecondsOf(Uint64 bytes, int rate, int frameBytes) {
    return Uint32(bytes * 1000 / (Uint64(rate) * Uint64(frameBytes)));
}

// Sleeps until the device has played what was queued: first for as long as
// the sound lasts, then, should the device lag, for what is left; never
// past `deadline`.
void waitUntilPlayed(Uint32 soundMs, Uint64 deadline, int frameBytes) {
    const SDL_AudioSpec& got = device.got;
    const Uint32 bufferMs = Uint32(1000ull * got.samples / Uint64(got.freq)) + 1;
    // Never more often than every 50 ms while a lagging device catches up.
    constexpr Uint32 kMinSleepMs = 50;
    Uint64 wake = SDL_GetTicks64() + soundMs;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        const Uint64 until = std::min(wake, deadline);
        if (now < until) SDL_Delay(Uint32(until - now));
        const Uint32 left = SDL_GetQueuedAudioSize(device.id);
        if (left == 0 || SDL_GetTicks64() >= deadline) break;
        wake = SDL_GetTicks64() + std::max(millisecondsOf(left, got.freq, frameBytes) + bufferMs, kMinSleepMs);
    }
    // What has left the queue still sits in the device's own buffer.
    const Uint64 now = SDL_GetTicks64();
    if (now < deadline) SDL_Delay(Uint32(std::min<Uint64>(bufferMs, deadline - now)));
}

bool playFile(const char* path) {
    if (!startAudio()) return false;
    std::size_t fileLength = 0;
    Uint8* file = readWaveFile(path, fileLength);
    if (file == nullptr) return false;
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file, int(fileLength));
    const bool loaded = rw != nullptr && SDL_LoadWAV_RW(rw, 1, &wav, &data, &length) != nullptr;
    SDL_free(file);
    if (!loaded) return false;
    const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (wav.freq < kMinRate || wav.freq > kMaxRate || frameBytes <= 0) {
        SDL_FreeWAV(data);
        return false;
    }
    stopQuietTimer();
    if (!deviceFor(wav)) {
        SDL_FreeWAV(data);
        return false;
    }
    soundAboutToBlock();

    // A longer file plays its first kMaxCueMs.
    const Uint64 capBytes = Uint64(wav.freq) * Uint64(frameBytes) * kMaxCueMs / 1000 / Uint64(frameBytes) *
                            Uint64(frameBytes);
    const Uint32 queued = Uint32(std::min<Uint64>(length, capBytes));
    const Uint32 soundMs = millisecondsOf(queued, wav.freq, frameBytes);
    SDL_ClearQueuedAudio(device.id);
    const bool ok = SDL_QueueAudio(device.id, data, queued) == 0;
    SDL_FreeWAV(data);
    if (ok) {
        SDL_PauseAudioDevice(device.id, 0);
        waitUntilPlayed(soundMs, SDL_GetTicks64() + soundMs + kDeviceSlackMs, frameBytes);
        SDL_PauseAudioDevice(device.id, 1);
        SDL_ClearQueuedAudio(device.id);
    }
    startQuietTimer();
    return ok;
}

}  // namespace

// Only the header: a recorder never decodes anything.
bool looksLikeWaveFile(const char* path) {
    struct stat st {};
    const int fd = openRegularFile(path, st);
    if (fd < 0) return false;
    char header[12];
    const bool read = readFully(fd, header, sizeof header);
    ::close(fd);
    return read && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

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
