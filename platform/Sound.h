#pragma once
// The play-sound call: plays a wave file synchronously and returns when it
// has ended; fails at once (false) when the file is missing or unreadable or
// there is no audio device. No default sound, nothing printed.
namespace platform {

bool playSound(const char* waveName);  // a bare file name such as "move.wav"

// Where wave files are looked up: the folders are tried in order (by default
// the program's own folder, then the installed data folder).
void setSoundFolders(const char* first, const char* second);

// Recording mode (the headless driver): nothing is heard; every call is
// recorded, and succeeds when `wavesDir` holds a readable wave file of that
// name (always fails when wavesDir is null).
void setSoundRecorder(bool on, const char* wavesDir);
int recordedSoundCount();
const char* recordedSound(int i);
void clearRecordedSounds();

// Called before a sound blocks, so the windows show what was drawn so far.
void setBeforeSoundHook(void (*hook)());

// Closes the audio subsystem; the next play starts it again (with the audio
// driver the environment names then).
void shutdownSound();

}  // namespace platform
