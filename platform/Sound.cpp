// The play-sound call on SDL's audio subsystem: load the wave file, open the
// default device in the file's own format, queue it and wait until the device
// has played it all. Nothing is ever printed: SDL's log goes nowhere, and the
// audio back ends' own chatter on stderr is muted while a device is opened.
#include "platform/Sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/Form.h"

#ifndef QUORVEL_DATA_DIR
#define QUORVEL_DATA_DIR "/usr/local/share/quorvel"
#endif

namespace platform {

namespace {

constexpr int kMaxPath = PATH_MAX;
constexpr int kMaxRecorded = 4096;
constexpr int kMaxName = 32;

char folders[2][kMaxPath] = {};
bool foldersSet = false;

bool recording = false;
char wavesDir[kMaxPath] = {};
bool haveWavesDir = false;
char recorded[kMaxRecorded][kMaxName];
int recordedCount = 0;

void (*beforeSound)() = nullptr;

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

// Only the header: the recorder never decodes anything.
bool looksLikeWave(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char header[12];
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    return n == 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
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

void record(const char* name) {
    if (recordedCount >= kMaxRecorded) return;
    std::strncpy(recorded[recordedCount], name, kMaxName - 1);
    recorded[recordedCount][kMaxName - 1] = '\0';
    ++recordedCount;
}

// The device stays open between cues of the same format: closing one waits
// for the audio thread to wind down, far longer than a short cue lasts.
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

bool deviceFor(const SDL_AudioSpec& wav) {
    if (device.id != 0 && device.asked.freq == wav.freq && device.asked.format == wav.format &&
        device.asked.channels == wav.channels)
        return true;
    closeDevice();
    SDL_AudioSpec want = wav;
    want.samples = 512;  // about 23 ms at 22050 Hz: the wait ends close to the sound's end
    want.callback = nullptr;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID id = withStderrMuted([&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0); });
    if (id == 0) return false;
    device.id = id;
    device.asked = want;
    device.got = got;
    return true;
}

bool playFile(const char* path) {
    if (!startAudio()) return false;
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path, &wav, &data, &length) == nullptr) return false;
    if (!deviceFor(wav)) {
        SDL_FreeWAV(data);
        return false;
    }
    if (beforeSound) beforeSound();
    repaintAllForms();

    const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * (wav.channels ? wav.channels : 1);
    const double seconds = wav.freq > 0 && frameBytes > 0 ? double(length) / frameBytes / wav.freq : 0.0;
    const SDL_AudioSpec& got = device.got;
    const Uint32 bufferMs = got.freq > 0 ? Uint32(1000.0 * got.samples / got.freq) + 1 : 0;
    SDL_ClearQueuedAudio(device.id);
    const bool ok = SDL_QueueAudio(device.id, data, length) == 0;
    SDL_FreeWAV(data);
    if (!ok) return false;
    SDL_PauseAudioDevice(device.id, 0);
    // A device that stops taking data must not hold the game for ever.
    const Uint64 deadline = SDL_GetTicks64() + Uint64(seconds * 1000.0) + 2000;
    while (SDL_GetQueuedAudioSize(device.id) > 0 && SDL_GetTicks64() < deadline) SDL_Delay(1);
    // What has left the queue still sits in the device's own buffer.
    SDL_Delay(bufferMs);
    SDL_PauseAudioDevice(device.id, 1);
    return true;
}

}  // namespace

bool playSound(const char* waveName) {
    if (waveName == nullptr || waveName[0] == '\0') return false;
    if (recording) {
        record(waveName);
        if (!haveWavesDir) return false;
        char path[kMaxPath];
        return joinPath(path, wavesDir, waveName) && readable(path) && looksLikeWave(path);
    }
    char path[kMaxPath];
    if (!findWave(waveName, path)) return false;
    return playFile(path);
}

void setSoundFolders(const char* first, const char* second) {
    foldersSet = true;
    copyPath(folders[0], first);
    copyPath(folders[1], second);
}

void setSoundRecorder(bool on, const char* dir) {
    recording = on;
    haveWavesDir = dir != nullptr;
    copyPath(wavesDir, dir);
}

int recordedSoundCount() { return recordedCount; }
const char* recordedSound(int i) { return (i >= 0 && i < recordedCount) ? recorded[i] : ""; }
void clearRecordedSounds() { recordedCount = 0; }

void setBeforeSoundHook(void (*hook)()) { beforeSound = hook; }

void shutdownSound() {
    closeDevice();
    if (audio == AudioState::Ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio = AudioState::Untried;
}

}  // namespace platform
