// Wave files as files, without decoding them.
#include "platform/WaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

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

}  // namespace platform
