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

extern char** environ;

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

pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        vars.push_back(v);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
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
