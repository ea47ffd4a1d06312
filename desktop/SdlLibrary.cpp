// SDL's audio, loaded when the first cue is played: linked to the program,
// the library and the thirty or so it brings (sound servers, codecs) cost
// every start about 2 ms before the first line of the program runs, for a
// sound that comes only after the first picture. The SDL calls the sound
// code makes are defined here and forwarded to the library, opened at the
// first of them; should it be missing, each answers as SDL does when it
// fails, and a cue then cannot be decoded (the game's box says so).
#include <SDL.h>
#include <dlfcn.h>

namespace {

// The name the package's dependency provides.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

void* library() {
    static void* const handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class F>
F real(const char* name) {
    void* lib = library();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

}  // namespace

// Each call looks its function up once; `failed` is what SDL answers when
// the call cannot be made.
#define QUORVEL_SDL_CALL(name, failed, ...)                                  \
    static const auto f = real<decltype(&name)>(#name);                     \
    if (f == nullptr) return failed;                                         \
    return f(__VA_ARGS__)

extern "C" {

void SDLCALL SDL_LogSetOutputFunction(SDL_LogOutputFunction callback, void* userdata) {
    QUORVEL_SDL_CALL(SDL_LogSetOutputFunction, void(), callback, userdata);
}

SDL_bool SDLCALL SDL_SetHint(const char* name, const char* value) {
    QUORVEL_SDL_CALL(SDL_SetHint, SDL_FALSE, name, value);
}

int SDLCALL SDL_InitSubSystem(Uint32 flags) { QUORVEL_SDL_CALL(SDL_InitSubSystem, -1, flags); }

void SDLCALL SDL_QuitSubSystem(Uint32 flags) { QUORVEL_SDL_CALL(SDL_QuitSubSystem, void(), flags); }

void* SDLCALL SDL_malloc(size_t size) { QUORVEL_SDL_CALL(SDL_malloc, nullptr, size); }

void SDLCALL SDL_free(void* mem) { QUORVEL_SDL_CALL(SDL_free, void(), mem); }

SDL_AudioDeviceID SDLCALL SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                              SDL_AudioSpec* obtained, int allowed_changes) {
    QUORVEL_SDL_CALL(SDL_OpenAudioDevice, 0, device, iscapture, desired, obtained, allowed_changes);
}

void SDLCALL SDL_CloseAudioDevice(SDL_AudioDeviceID dev) { QUORVEL_SDL_CALL(SDL_CloseAudioDevice, void(), dev); }

SDL_AudioStatus SDLCALL SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev) {
    QUORVEL_SDL_CALL(SDL_GetAudioDeviceStatus, SDL_AUDIO_STOPPED, dev);
}

Uint32 SDLCALL SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) { QUORVEL_SDL_CALL(SDL_GetQueuedAudioSize, 0, dev); }

int SDLCALL SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) {
    QUORVEL_SDL_CALL(SDL_QueueAudio, -1, dev, data, len);
}

void SDLCALL SDL_ClearQueuedAudio(SDL_AudioDeviceID dev) { QUORVEL_SDL_CALL(SDL_ClearQueuedAudio, void(), dev); }

void SDLCALL SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    QUORVEL_SDL_CALL(SDL_PauseAudioDevice, void(), dev, pause_on);
}

SDL_RWops* SDLCALL SDL_RWFromConstMem(const void* mem, int size) {
    QUORVEL_SDL_CALL(SDL_RWFromConstMem, nullptr, mem, size);
}

SDL_AudioSpec* SDLCALL SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* layout, Uint8** audio_buf,
                                      Uint32* audio_len) {
    QUORVEL_SDL_CALL(SDL_LoadWAV_RW, nullptr, src, freesrc, layout, audio_buf, audio_len);
}

void SDLCALL SDL_FreeWAV(Uint8* audio_buf) { QUORVEL_SDL_CALL(SDL_FreeWAV, void(), audio_buf); }

}  // extern "C"
