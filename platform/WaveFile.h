#pragma once
// Wave files as files: opened only when they are regular files (a cue's path
// may name a folder, a pipe or a device), read in full, and told apart by
// their header. Shared by the players (desktop/SdlSound.cpp) and the
// recorders (headless/Recorders.cpp), which check a cue without decoding it.
#include <sys/stat.h>

#include <cstddef>

namespace platform {

// An open descriptor of the regular file at `path` (its status in `st`), or
// -1; the file is checked again once open, as it may have been swapped.
int openRegularFile(const char* path, struct stat& st);

// Exactly `length` bytes, read through interruptions; false at an error or
// at the file's end.
bool readFully(int fd, void* to, std::size_t length);

// A regular file that starts as a wave file does (RIFF ... WAVE); only the
// header is read.
bool looksLikeWaveFile(const char* path);

}  // namespace platform
