#pragma once
// The play-sound call: plays a wave file synchronously and returns when it
// has ended; without an audio device it waits as long as the sound lasts, so
// the game keeps its pace. It fails at once (false) only when the file is
// missing, unreadable or cannot be decoded. No default sound, nothing
// printed. The front end plays it (FrontEnd::playCue).
namespace platform {

bool playSound(const char* waveName);  // a bare file name such as "move.wav"

// Called before a sound blocks, so the windows show what was drawn so far.
void setBeforeSoundHook(void (*hook)());
// A front end's player calls this once it knows the cue will play and hold
// the thread: the hook runs, then every window shows what was drawn.
void soundAboutToBlock();

}  // namespace platform
