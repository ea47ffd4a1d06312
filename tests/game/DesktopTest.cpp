// The program as a player starts it from a shell or a menu: its arguments,
// a start without any display, and the how-to-play box's notice lines, which
// must send the player somewhere that exists.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFontMetrics>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "support/Spawn.h"
#include "desktop/QtDrawing.h"

// Most tests here start the built game as a child process with chosen arguments and environment,
// then check how it ended and what it wrote to standard output and standard error. runGame does
// that work and returns a ProgramRun, whose exited flag has to be checked before status can be
// read as an exit code. The last test starts no child: it takes two captions from the fixture's
// about box in this process and holds them against the README and licence in the source tree.
extern char** environ;

namespace quorvel::test {
namespace {

struct ProgramRun {
    bool exited = false;  // false: it died of a signal (an abort, a crash)
    // The exit code if exited is true, otherwise the signal's number; it stays -1 when the program
    // could not be started.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file in one go. A file that cannot be opened gives an empty string, the same as
// an empty file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game program with `args`; `env` entries "NAME=value" set a
// variable, "NAME" removes it. Every display variable is removed first, so
// that nothing here can reach a display by accident.
ProgramRun runGame(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    // The removals go in front of the caller's entries, so "DISPLAY=:217" from a test comes after
    // the removal of DISPLAY; put at the end, and taken in order, they would undo what the test
    // set.
    env.insert(env.begin(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"});
    const std::string program = std::string(QUORVEL_BINARY_DIR) + "/quorvel";
    // The process id keeps test processes that run side by side out of each other's files. Runs
    // within one process can share the names, because each run is waited for and its files removed
    // before the next.
    const std::string base = std::string(::testing::TempDir()) + "desktop_test_" + std::to_string(::getpid());
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    ProgramRun run;
    const pid_t pid = spawnProgram(program, args, env, outPath, errPath);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    int wstatus = 0;
    // A signal handled by the test process can interrupt the wait with EINTR while the child still
    // runs, so the wait is simply repeated.
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(wstatus);
    // Each macro holds only for its own kind of ending. An exit with 2 gives exited true and
    // status 2; an abort on Linux gives exited false and status 6.
    run.status = run.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    // Read only after the wait, when the child has written all it will write.
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

// Counts newlines, not pieces of text: "error\n" is 1, and "error" without its newline is 0, so a
// message must end its line to count.
int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(ProgramArguments, HelpAndVersionAnswerWithoutADisplay) {
    // No display is reachable here: an answer at all shows no window was tried.
    const ProgramRun version = runGame({"--version"});
    ASSERT_TRUE(version.exited) << "died of signal " << version.status;
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quorvel 2.0\n");
    EXPECT_EQ(version.err, "");

    // A configuration folder is offered on purpose: the Settings line checked below must name the
    // program's own folder in spite of it.
    const ProgramRun help = runGame({"--help"}, {"XDG_CONFIG_HOME=/somewhere/config"});
    ASSERT_TRUE(help.exited) << "died of signal " << help.status;
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // "starts with" check.
    EXPECT_EQ(help.out.rfind("Usage: quorvel [-h | --help | -v | --version]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Reporting a problem"), std::string::npos) << help.out;
    // The build folder is writable: the settings stay beside the program.
    EXPECT_NE(help.out.find("Settings: " + std::string(QUORVEL_BINARY_DIR) + "/quorvel.DAT\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("without an audio device"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\"Missing Wave File: 'snapto.wav' \""), std::string::npos) << help.out;
}

TEST(ProgramArguments, ShortOptionsAnswerAsTheLongOnes) {
    const ProgramRun version = runGame({"-v"});
    ASSERT_TRUE(version.exited) << "died of signal " << version.status;
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quorvel 2.0\n");
    EXPECT_EQ(version.err, "");

    const ProgramRun shortHelp = runGame({"-h"}, {"XDG_CONFIG_HOME=/somewhere/config"});
    // Both runs get the same environment, so the spelling of the option is the only difference
    // between the two outputs compared below.
    const ProgramRun longHelp = runGame({"--help"}, {"XDG_CONFIG_HOME=/somewhere/config"});
    ASSERT_TRUE(shortHelp.exited) << "died of signal " << shortHelp.status;
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.err, "");
    EXPECT_EQ(shortHelp.out, longHelp.out);
}

TEST(ProgramArguments, AnythingElseIsOneLineAndStatusTwo) {
    // An option that is fine alone is refused with company, and the line names the second
    // argument: "--help --version" complains of '--version'. "--HELP", "-V" and "-help" pin down
    // that case and the number of dashes count, and an empty argument must still be shown, as ''.
    const struct {
        std::vector<std::string> args;
        const char* named;  // the argument the error line names
    } cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"-platform"}, "'-platform'"},
        {{"game.DAT"}, "'game.DAT'"},
        {{""}, "''"},
        {{"--help", "--version"}, "'--version'"},
        {{"--version", "x"}, "'x'"},
        {{"--HELP"}, "'--HELP'"},
        {{"-h", "-v"}, "'-v'"},
        {{"-v", "-h"}, "'-h'"},
        {{"-V"}, "'-V'"},
        {{"-help"}, "'-help'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runGame(c.args);
        SCOPED_TRACE(c.named);
        // A failed ASSERT leaves the whole test, so the cases after a crash are not run.
        ASSERT_TRUE(run.exited) << "died of signal " << run.status;
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

// A bad code is refused before any window is tried (there is no display
// here): one line that says why, status 2.
TEST(ProgramArguments, ABadDealCodeIsOneLineAndStatusTwo) {
    // The number of arguments is complained of separately from the code: none or two after
    // "--deal" gives the first message, while an empty string counts as one code given and is
    // refused as a code.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--deal"}, "--deal takes one deal code"},
        {{"--deal", "3ZZZZ"}, "'3ZZZZ' is no deal code"},
        {{"--deal", "9ABCD"}, "'9ABCD' is no deal code"},
        {{"--deal", ""}, "'' is no deal code"},
        {{"--deal", "37YJD", "x"}, "--deal takes one deal code"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runGame(c.args);
        SCOPED_TRACE(c.says);
        ASSERT_TRUE(run.exited) << "died of signal " << run.status;
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A display number nobody serves here.
std::string unusedDisplay() {
    // An X server on display n keeps a socket named Xn in this folder, so the first number without
    // one is taken: ":217" if X217 is absent.
    for (int n = 217; n < 400; ++n) {
        struct stat st {};
        if (::stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0) return ":" + std::to_string(n);
    }
    return ":399";
}

TEST(NoDisplay, OneLineAndStatusOneBeforeAnySettingsWork) {
    // The test only names this folder and never creates it, so finding it after a run would mean
    // that the run had made it.
    const std::string config = std::string(::testing::TempDir()) + "desktop_test_config_" + std::to_string(::getpid());
    const std::string display = unusedDisplay();
    const struct {
        const char* what;
        std::vector<std::string> env;
        std::string shows;  // how the line shows the variable that was set
    } cases[] = {
        {"nothing set", {}, "DISPLAY (not set) and WAYLAND_DISPLAY (not set)"},
        {"an X display nobody serves", {"DISPLAY=" + display}, "DISPLAY (\"" + display + "\")"},
        {"a Wayland session without its compositor",
         {"WAYLAND_DISPLAY=quorvel-test-nobody", "XDG_SESSION_TYPE=wayland"},
         "WAYLAND_DISPLAY (\"quorvel-test-nobody\")"},
        {"the X platform asked for", {"QT_QPA_PLATFORM=xcb"}, "QT_QPA_PLATFORM is \"xcb\""},
        {"the Wayland platform asked for", {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=quorvel-test-nobody"},
         "QT_QPA_PLATFORM is \"wayland\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = c.env;
        // Added to a copy, since the case itself is const; each case thus gets the folder beside
        // its own display variables.
        env.push_back("XDG_CONFIG_HOME=" + config);
        const ProgramRun run = runGame({}, env);
        ASSERT_TRUE(run.exited) << "died of signal " << run.status << "\n" << run.err;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lineCount(run.err), 1) << run.err;
        EXPECT_EQ(run.err.rfind("quorvel: no display found: check DISPLAY", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("WAYLAND_DISPLAY"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.shows), std::string::npos) << run.err;
        struct stat st {};
        EXPECT_NE(::stat(config.c_str(), &st), 0) << "a settings folder was made";
    }
}

// Adds nothing to GameFixture, whose SetUp builds the about box used below; it only gives the test
// a suite name of its own.
class NoticeLines : public GameFixture {};

TEST_F(NoticeLines, PointToTheReadmeSectionAndTheLicence) {
    const std::string readme = slurp(std::string(QUORVEL_SOURCE_DIR) + "/README.md");
    const std::string licence = slurp(std::string(QUORVEL_SOURCE_DIR) + "/LICENSE");
    const std::string contact = about->Label18.caption();
    const std::string maker = about->Label5.caption();

    const std::string prefix = "README: ";
    ASSERT_EQ(contact.rfind(prefix, 0), 0u) << contact;
    // What follows the prefix must be a heading's exact text: "README: Help" would look for a
    // section "Help".
    const std::string section = contact.substr(prefix.size());
    bool found = false;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        // For "## Help" this is 2, and the rest, " Help", is compared with a space put before the
        // section's name. Lines without a leading hash give 0; empty lines and lines of hashes
        // alone give npos, which must be ruled out before substr, as it would throw.
        const std::size_t hashes = line.find_first_not_of('#');
        if (hashes > 0 && hashes != std::string::npos && line.substr(hashes) == " " + section) found = true;
    }
    EXPECT_TRUE(found) << "README has no section " << section;

    EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u);
    EXPECT_NE(maker.find("MIT"), std::string::npos) << maker;
    EXPECT_NE(maker.find("Quorvel developers"), std::string::npos) << maker;
    // The name shown in the box must also stand in the licence, so changing it in one place alone
    // fails here.
    EXPECT_NE(licence.find("Quorvel developers"), std::string::npos);

    // Labels of a fixed size cut off what does not fit.
    for (const platform::TLabel* label : {&about->Label5, &about->Label18}) {
        // Measured with the label's own font, since the same caption takes a different width in
        // another; a text exactly as wide as the label still passes.
        const QFontMetrics metrics(platform::toQFont(label->font()));
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(label->caption())), label->width()) << label->name();
    }
}

}  // namespace
}  // namespace quorvel::test
