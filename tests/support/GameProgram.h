#pragma once
// The real game program in a folder of its own, started on a display a test
// names, and the waits such a test needs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Spawn.h"

namespace quorvel::test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the game with its wave files in a folder of its own, so that
// its settings file (beside it) is this test's alone.
class GameCopy {
public:
    explicit GameCopy(const std::string& name) : dir_(fs::path(::testing::TempDir()) / (name + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path build(QUORVEL_BINARY_DIR);
        fs::copy_file(build / "quorvel", dir_ / "quorvel");
        for (const auto& entry : fs::directory_iterator(build))
            if (entry.path().extension() == ".wav") fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    ~GameCopy() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path program() const { return dir_ / "quorvel"; }
    fs::path settings() const { return dir_ / "quorvel.DAT"; }

private:
    fs::path dir_;
};

// Never near a display by accident: only the one a test names.
inline pid_t spawn(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env) {
    env.insert(env.begin(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    return spawnProgram(program, args, env);
}

// Whether the process has a handler for `sig` yet (its SigCgt mask).
inline bool catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (sig - 1)) & 1u;
    }
    return false;
}

struct Ending {
    bool exited = false;  // false: killed by a signal, or still running
    int status = -1;
};

// Waits for the process to end, at most `limit`; kills it after that.
inline Ending waitFor(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return {};
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Ending{WIFEXITED(wstatus), WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1};
}

inline bool waitUntil(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace quorvel::test
