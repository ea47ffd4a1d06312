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

#include "support/GameProgram.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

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
