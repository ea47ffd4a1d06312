#pragma once
// The play-sound call: plays a wave file synchronously and returns when it
// has ended; fails at once (false) when the file is missing or unreadable or
// there is no audio device. No default sound, nothing printed. The front end
// plays it (FrontEnd::playCue).
namespace platform {

bool playSound(const char* waveName);  // a bare file name such as "move.wav"

// Called before a sound blocks, so the windows show what was drawn so far.
void setBeforeSoundHook(void (*hook)());
// A front end's player calls this once it knows the cue will play and hold
// the thread: the hook runs, then every window shows what was drawn.
void soundAboutToBlock();

}  // namespace platform
