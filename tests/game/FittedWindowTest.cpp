// The real game window on a desktop with a window manager opens fitted to
// the screen, at a scale factor of 1: on a full-HD and on a 4K screen the
// board's frame spans at least half the screen's width.
#include <QImage>
#include <string>

#include "support/GameProgram.h"

namespace quorvel::test {
namespace {

bool boardFrameRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) < 60; }

// The board's frame across the middle row of the screen: from its first red
// pixel to its last (0 when there is none).
int frameSpan(const QImage& screen) {
    const int y = screen.height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < screen.width(); ++x) {
        if (!boardFrameRed(screen.pixel(x, y))) continue;
        if (first < 0) first = x;
        last = x;
    }
    return first < 0 ? 0 : last - first + 1;
}

struct ScreenCase {
    int width, height;
};

class FittedWindow : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FittedWindow, TheBoardSpansHalfTheScreen) {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/import", "/usr/bin/xprop"})
        if (::access(tool, X_OK) != 0) GTEST_SKIP() << "no " << tool;
    const ScreenCase screen = GetParam();
    GameCopy game("fitted_" + std::to_string(screen.width) + "_");
    const std::string display = ":" + std::to_string(500 + (::getpid() + screen.width) % 300);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    const pid_t server = spawn("/usr/bin/Xvfb", {display, "-screen", "0", size, "-nolisten", "tcp"}, {});
    ASSERT_GT(server, 0);
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    ASSERT_TRUE(waitUntil([&] { return ::access(socket.c_str(), F_OK) == 0; }, std::chrono::seconds(20)));
    const std::vector<std::string> env{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "QT_SCALE_FACTOR=1",
                                       "QT_ENABLE_HIGHDPI_SCALING=0", "HOME=" + game.program().parent_path().string()};
    const pid_t wm = spawn("/usr/bin/openbox", {}, env);
    // A window mapped while the window manager is still starting may stay
    // unmanaged and unmapped: the game starts once the manager says it runs.
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::string out = (game.program().parent_path() / "wm-check").string();
            const pid_t check = spawnProgram("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, env, out);
            waitFor(check, std::chrono::seconds(20));
            return slurp(out).find("window id") != std::string::npos;
        },
        std::chrono::seconds(20)))
        << "the window manager did not start";
    const pid_t pid = spawn(game.program(), {}, env);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntil([&] { return catches(pid, SIGTERM); }, std::chrono::seconds(20)));
    const fs::path shot = game.program().parent_path() / "screen.png";
    int span = 0;
    // Until the window manager has maximised the window and it is painted.
    waitUntil(
        [&] {
            const pid_t grab = spawn("/usr/bin/import", {"-window", "root", shot.string()}, env);
            waitFor(grab, std::chrono::seconds(20));
            const QImage picture(QString::fromStdString(shot.string()));
            span = picture.isNull() ? 0 : frameSpan(picture);
            return span >= screen.width / 2;
        },
        std::chrono::seconds(30));
    EXPECT_GE(span, screen.width / 2) << "the board's frame spans " << span << " of " << screen.width << " pixels";
    ::kill(pid, SIGTERM);
    waitFor(pid, std::chrono::seconds(20));
    if (wm > 0) ::kill(wm, SIGTERM), waitFor(wm, std::chrono::seconds(20));
    ::kill(server, SIGTERM);
    waitFor(server, std::chrono::seconds(20));
}

INSTANTIATE_TEST_SUITE_P(FullHdAnd4k, FittedWindow, ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace quorvel::test
