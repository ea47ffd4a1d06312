// The desktop going away under a running game: the signals of a log-out, a
// closed terminal and Ctrl-C, and the display connection breaking, each end
// the game as its close button does, with the settings saved.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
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
pid_t spawn(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env) {
    env.insert(env.begin(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    return spawnProgram(program, args, env);
}

// Whether the process has a handler for `sig` yet (its SigCgt mask).
bool catches(pid_t pid, int sig) {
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
Ending waitFor(pid_t pid, std::chrono::seconds limit) {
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

bool waitUntil(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class SignalEndsTheGame : public ::testing::TestWithParam<int> {};

TEST_P(SignalEndsTheGame, AsTheCloseButtonDoesWithTheSettingsSaved) {
    const int sig = GetParam();
    GameCopy game("signal_" + std::to_string(sig) + "_");
    const pid_t pid = spawn(game.program(), {}, {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntil([&] { return catches(pid, sig); }, std::chrono::seconds(20)))
        << "the game never took the signal over";
    ::kill(pid, sig);
    const Ending end = waitFor(pid, std::chrono::seconds(20));
    ASSERT_TRUE(end.exited) << "the game did not end by itself";
    EXPECT_EQ(end.status, 0);
    const std::string saved = slurp(game.settings());
    EXPECT_EQ(saved.rfind("[Form]\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("track3="), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(LogOutHangUpCtrlC, SignalEndsTheGame, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// A real X server, killed under the game: the game saves on its way out.
TEST(DisplayGoesAway, TheGameSavesBeforeItEnds) {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
    GameCopy game("display_");
    const std::string display = ":" + std::to_string(200 + ::getpid() % 300);
    const pid_t server = spawn("/usr/bin/Xvfb", {display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
    ASSERT_GT(server, 0);
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    ASSERT_TRUE(waitUntil([&] { return ::access(socket.c_str(), F_OK) == 0; }, std::chrono::seconds(20)));
    const pid_t pid = spawn(game.program(), {}, {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(pid, 0);
    // Past the start-up check, in the event loop.
    ASSERT_TRUE(waitUntil([&] { return catches(pid, SIGTERM); }, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ::kill(server, SIGTERM);
    waitFor(server, std::chrono::seconds(20));
    const Ending end = waitFor(pid, std::chrono::seconds(20));
    EXPECT_TRUE(end.exited) << "the game did not end by itself";
    const std::string saved = slurp(game.settings());
    EXPECT_EQ(saved.rfind("[Form]\n", 0), 0u) << saved;
}

}  // namespace
}  // namespace quorvel::test
