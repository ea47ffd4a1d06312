#pragma once
// The cue player on SDL2 audio (the desktop's FrontEnd::playCue, and the
// headless one's when it does not record): plays a wave file synchronously,
// a regular file of a cue's size only, at most 3 s of it, sleeping while it
// plays; the device is closed after half a second of quiet. Without an audio
// device it sleeps just as long, as if the cue were heard.
namespace platform {

// Looks the bare name up in the sound folders and plays it (with no audio
// device: waits for as long as it lasts); false at once when it is missing,
// unreadable or cannot be decoded.
bool playCueFile(const char* waveName);

// Where wave files are looked up: the folders are tried in order (by default
// the program's own folder, then the installed data folder).
void setSoundFolders(const char* first, const char* second);

// Closes the audio subsystem; the next play starts it again (with the audio
// driver the environment names then).
void shutdownSound();

}  // namespace platform
