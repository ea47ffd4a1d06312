// The play-sound call on the headless front end: SDL's dummy and disk
// drivers when it does not record, machines without a device, the
// recorder of the headless driver, and the cues the build generates.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "desktop/SdlSound.h"
#include "headless/Recorders.h"
#include "platform/Sound.h"

namespace quorvel::test {
namespace {

using namespace platform;

const std::string kWaves = QUORVEL_BINARY_DIR;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

double secondsOf(const std::string& wave) {
    const std::string b = slurp(kWaves + "/" + wave);
    return b.size() >= 44 ? le32(b, 40) / double(le32(b, 28)) : 0.0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
}

// A PCM wave of `dataBytes` bytes of silence whose header claims `rate` and
// `claimedBytes` of data.
std::string wave(std::uint32_t rate, std::uint32_t dataBytes, std::uint32_t claimedBytes, int channels = 1,
                 int bits = 16) {
    const std::uint32_t frame = std::uint32_t(channels * bits / 8);
    return "RIFF" + le(36 + claimedBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(std::uint32_t(channels), 2) +
           le(rate, 4) + le(rate * frame, 4) + le(frame, 2) + le(std::uint32_t(bits), 2) + "data" +
           le(claimedBytes, 4) + std::string(dataBytes, '\0');
}

// SDL names its playing threads "SDLAudioP<n>".
int audioThreads() {
    int n = 0;
    DIR* d = ::opendir("/proc/self/task");
    if (d == nullptr) return -1;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudioP", 0) == 0) ++n;
    }
    ::closedir(d);
    return n;
}

// How often this thread has gone to sleep so far.
long wakeUps() {
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int hookCalls = 0;
void countHook() { ++hookCalls; }

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-waves-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        useDriver("dummy");
        setSoundFolders(kWaves.c_str(), dir.c_str());
        setSoundRecorder(false, nullptr);
        setBeforeSoundHook(countHook);
        hookCalls = 0;
    }
    void TearDown() override {
        setBeforeSoundHook(nullptr);
        setSoundRecorder(false, nullptr);
        clearRecordedSounds();
        useDriver("dummy");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    static void useDriver(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        shutdownSound();
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::string dir;
};

TEST_F(SoundTest, CueBlocksForAboutItsLength) {
    for (const char* wave : {"move.wav", "solved.wav"}) {
        SCOPED_TRACE(wave);
        const double length = secondsOf(wave);
        ASSERT_GT(length, 0.05);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(playSound(wave));
        const double took = secondsSince(start);
        // Blocks for the cue; the upper bound only says it ends, with room
        // for a loaded machine.
        EXPECT_GE(took, 0.9 * length);
        EXPECT_LT(took, length + 3.0);
    }
    EXPECT_EQ(hookCalls, 2);  // the windows are shown before each wait
}

TEST_F(SoundTest, DiskDriverWritesWhatIsPlayed) {
    const std::string out = dir + "/played.raw";
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    useDriver("disk");
    EXPECT_TRUE(playSound("snapto.wav"));
    ::unsetenv("SDL_DISKAUDIODELAY");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
}

// The same player on a machine with a device and on one without any.
class SoundOnEachMachine : public SoundTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        useDriver(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(DeviceOrNone, SoundOnEachMachine, ::testing::Values("dummy", "no-such-driver"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Dummy" : "NoDevice"); });

// Whatever lies in place of a cue, the game goes on: a file that cannot be
// played fails at once, a long one plays no longer than the longest cue.
// Without a device the file is judged just the same.
TEST_P(SoundOnEachMachine, BrokenOrOddFilesLetTheGameGoOnWithinTheLongestCue) {
    constexpr double kLongestCue = 3.0;
    const std::string good = slurp(kWaves + "/solved.wav");
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* wave;
        std::function<void(const std::string& path)> make;  // none: missing
        bool plays;
    };
    const auto file = [](std::string bytes) {
        return [bytes](const std::string& p) { std::ofstream(p, std::ios::binary) << bytes; };
    };
    const Case cases[] = {
        {"missing.wav", nullptr, false},
        {"empty.wav", file(""), false},
        {"headeronly.wav", file(good.substr(0, 12)), false},
        {"truncated.wav", file(good.substr(0, good.size() / 2)), false},
        {"garbage.wav", file("this is not a wave file at all, just some text."), false},
        // Ten minutes at 22050 Hz: bigger than any cue, not even read.
        {"enormous.wav",
         [](const std::string& p) {
             const std::uint32_t bytes = 600u * 22050u * 2u;
             std::ofstream(p, std::ios::binary) << wave(22050, 0, bytes);
             ASSERT_EQ(::truncate(p.c_str(), off_t(44 + bytes)), 0);
         },
         false},
        // Twenty seconds: only the start of it plays.
        {"long.wav", file(wave(22050, 20 * 22050 * 2, 20 * 22050 * 2)), true},
        // 26 KB "at 1 Hz" would last hours; "at 1 MHz" is no sound either.
        {"onehertz.wav", file(wave(1, 26000, 26000)), false},
        {"onemegahertz.wav", file(wave(1000000, 26000, 26000)), false},
        // The data chunk claims four gigabytes.
        {"liar.wav", file(wave(22050, 2000, 0xFFFFFFF0u)), false},
        {"fifo.wav", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"folder.wav", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, false},
        {"device.wav", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        const std::string path = dir + "/" + c.wave;
        if (c.make) c.make(path);
        // Something waiting on a FIFO's other end would feed it the good cue,
        // so a wait for it shows; nothing may wait there.
        struct stat made {};
        const bool fifo = ::lstat(path.c_str(), &made) == 0 && S_ISFIFO(made.st_mode);
        std::thread feeder([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(fifo ? 800 : 0);
            while (std::chrono::steady_clock::now() < until) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    struct stat st {};
                    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
                        EXPECT_GT(::write(fd, good.data(), good.size()), 0);
                    }
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(playSound(c.wave), c.plays);
        const double took = secondsSince(start);
        feeder.join();
        if (c.plays) {
            EXPECT_GE(took, 0.9 * kLongestCue);
            EXPECT_LT(took, kLongestCue + 2.0);  // room for a loaded machine
        } else {
            EXPECT_LT(took, 0.5);  // no cue is played, none waited for
        }
    }
    EXPECT_FALSE(playSound(nullptr));
    EXPECT_EQ(hookCalls, 1);  // only the one that played
    // And the next cue plays as ever.
    EXPECT_TRUE(playSound("move.wav"));
}

TEST_F(SoundTest, NothingStaysAwakeOnceTheGameIsQuiet) {
    EXPECT_TRUE(playSound("move.wav"));
    EXPECT_EQ(audioThreads(), 1);
    // The wait sleeps until the cue's end instead of looking every moment
    // (it used to wake about 850 times a second): at most 20 a second.
    const long before = wakeUps();
    EXPECT_TRUE(playSound("solved.wav"));
    EXPECT_LE(wakeUps() - before, 20 * secondsOf("solved.wav"));
    EXPECT_EQ(audioThreads(), 1);  // a cue that follows uses the same device
    runEventLoopFor(1000);
    EXPECT_EQ(audioThreads(), 0);
    EXPECT_TRUE(playSound("move.wav"));
    EXPECT_EQ(audioThreads(), 1);
}

// A machine without speakers still has the wave files: each cue holds the
// game for its length as if it were heard (the pacing of every move with
// sound on), the windows are shown first, nothing is printed, and only a
// file that is missing or broken fails, at once.
TEST_F(SoundTest, WithoutADeviceCuesAreTimedAsIfHeard) {
    const std::string unwritable = dir + "/no-such-folder/played.raw";
    struct Case {
        const char* machine;
        const char* driver;
        const char* diskFile;  // where the disk driver writes, if it is used
    };
    const Case cases[] = {
        {"no audio driver starts", "no-such-driver", nullptr},
        {"the driver opens no device", "disk", unwritable.c_str()},
        // Writes to /dev/full fail: the device goes away soon after it opens,
        // during the first cue or before the next.
        {"the device goes away", "disk", "/dev/full"},
    };
    put("garbage.wav", "RIFF and then nothing like a wave file at all");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        if (c.diskFile != nullptr) ::setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
        useDriver(c.driver);
        hookCalls = 0;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        for (const char* wave : {"snapto.wav", "move.wav", "snapto.wav"}) {
            SCOPED_TRACE(wave);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(playSound(wave));
            EXPECT_GE(secondsSince(start), secondsOf(wave));
        }
        EXPECT_EQ(hookCalls, 3);
        for (const char* wave : {"missing.wav", "garbage.wav"}) {
            SCOPED_TRACE(wave);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(playSound(wave));
            EXPECT_LT(secondsSince(start), 0.5);
        }
        EXPECT_EQ(hookCalls, 3);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
}

volatile std::sig_atomic_t signalsSeen = 0;
void countSignal(int) { signalsSeen = signalsSeen + 1; }

// A signal that arrives while a cue plays (a profiler's, a debugger's, the
// desktop's own) does not end the wait early.
TEST_P(SoundOnEachMachine, SignalsDoNotCutTheWaitShort) {
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = countSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a sleep that is interrupted returns EINTR
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
    signalsSeen = 0;
    const pthread_t player = ::pthread_self();
    std::atomic<bool> done{false};
    std::thread signaller([&] {
        while (!done) {
            ::pthread_kill(player, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const bool played = playSound("next.wav");
    const double took = secondsSince(start);
    done = true;
    signaller.join();
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_TRUE(played);
    EXPECT_GE(took, secondsOf("next.wav"));
    EXPECT_GT(signalsSeen, 10);
}

TEST_F(SoundTest, FoldersAreTriedInOrder) {
    setSoundFolders("/nonexistent", kWaves.c_str());
    EXPECT_TRUE(playSound("move.wav"));
    setSoundFolders(dir.c_str(), "/nonexistent");
    EXPECT_FALSE(playSound("move.wav"));
}

TEST(GeneratedCues, AreShortMonoWavesOfTheirKind) {
    struct Case {
        const char* wave;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"move.wav", 0.08, 0.12},   {"snapto.wav", 0.08, 0.12}, {"select.wav", 0.05, 0.3},
        {"unselect.wav", 0.05, 0.3}, {"missbase.wav", 0.05, 0.4}, {"solved.wav", 0.7, 0.9},
        {"sweep.wav", 0.2, 0.8},     {"next.wav", 0.1, 0.6},      {"lifeis.wav", 0.5, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        const std::string b = slurp(kWaves + "/" + c.wave);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(std::uint8_t(b[22]), 1);   // mono
        EXPECT_EQ(std::uint8_t(b[34]), 16);  // bits per sample
        EXPECT_EQ(le32(b, 40) + 44, b.size());
        EXPECT_GE(secondsOf(c.wave), c.minSeconds);
        EXPECT_LE(secondsOf(c.wave), c.maxSeconds);
    }
}

}  // namespace
}  // namespace quorvel::test
