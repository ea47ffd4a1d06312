// The play-sound call on SDL's dummy and disk drivers, its failures, the
// recorder of the headless driver, and the cues the build generates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Sound.h"

namespace platform {
namespace {

const std::string kWaves = QUORVEL_BINARY_DIR;

// A file that cannot be opened gives an empty string, so callers check the size before they index
// into it.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each char passes through uint8_t first, because a negative char would sign-extend over the
// higher bytes. Bytes 22 56 00 00 (hex) give 22050. The caller must make sure that four bytes
// exist at the offset.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// Divides the data size at offset 40 by the byte rate at offset 28, which holds for a plain
// 44-byte header. At 44100 bytes per second, 4410 data bytes last 0.1 s. A missing or short file
// gives 0, which fails the callers' minimum lengths.
double secondsOf(const std::string& wave) {
    const std::string b = slurp(kWaves + "/" + wave);
    return b.size() >= 44 ? le32(b, 40) / double(le32(b, 28)) : 0.0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int hookCalls = 0;
void countHook() { ++hookCalls; }

// Driver, folders, recorder and hook are settings that outlive a test, so SetUp puts them in a
// known state and TearDown resets what could leak into the next one. Each test also gets its own
// temporary folder, searched after the generated waves.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-waves-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern is a writable array and is copied to
        // dir only afterwards.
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
        // SDL reads the driver name when its audio starts, so a running one has to be shut down
        // before the new name can take effect.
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
        // Without this a missing wave would have length 0 and the lower time bound would hold for
        // any call.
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
    // The file name and delay are set before the switch so that they are in place when the disk
    // driver opens. The zero delay lets it write without pacing itself like a real device.
    useDriver("disk");
    EXPECT_TRUE(playSound("snapto.wav"));
    ::unsetenv("SDL_DISKAUDIODELAY");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
}

TEST_F(SoundTest, UnplayableFilesFailAtOnce) {
    const std::string good = slurp(kWaves + "/solved.wav");
    // Guards the cuts below: a missing source would turn the truncated and header-only files into
    // empty ones.
    ASSERT_GT(good.size(), 1000u);
    put("garbage.wav", "this is not a wave file at all, just some text.");
    put("truncated.wav", good.substr(0, good.size() / 2));
    // Twelve bytes hold the RIFF and WAVE tags but no chunk.
    put("headeronly.wav", good.substr(0, 12));
    put("empty.wav", "");
    for (const char* wave : {"missing.wav", "garbage.wav", "truncated.wav", "headeronly.wav", "empty.wav", ""}) {
        SCOPED_TRACE(wave);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(playSound(wave));
        EXPECT_LT(secondsSince(start), 0.5);  // no cue is played, none waited for
    }
    EXPECT_FALSE(playSound(nullptr));
    // The hook belongs to sounds that really start, so none of these failures may reach it.
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(SoundTest, WithoutAnAudioDriverEveryCallFailsQuietly) {
    useDriver("no-such-driver");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(playSound("move.wav"));
    // The second call checks that a failed start stays quiet when it is tried again.
    EXPECT_FALSE(playSound("move.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(SoundTest, FoldersAreTriedInOrder) {
    setSoundFolders("/nonexistent", kWaves.c_str());
    EXPECT_TRUE(playSound("move.wav"));
    setSoundFolders(dir.c_str(), "/nonexistent");
    // Neither folder holds the wave now: dir is still empty in this test.
    EXPECT_FALSE(playSound("move.wav"));
}

TEST_F(SoundTest, RecorderRecordsEveryCallAndChecksTheFile) {
    put("move.wav", slurp(kWaves + "/move.wav"));
    // Twelve bytes of the right shape with a wrong first tag, so finding the file is not enough to
    // succeed.
    put("fake.wav", "RIFX....WAVE");
    setSoundRecorder(true, dir.c_str());
    clearRecordedSounds();
    EXPECT_TRUE(playSound("move.wav"));
    EXPECT_FALSE(playSound("fake.wav"));
    // This wave is in the generated folder but not in dir, so the recorder must look in its own
    // folder and not in those of setSoundFolders.
    EXPECT_FALSE(playSound("snapto.wav"));
    setSoundRecorder(true, nullptr);
    // With no folder the call fails even for a name that worked before, yet it is still recorded.
    EXPECT_FALSE(playSound("move.wav"));
    ASSERT_EQ(recordedSoundCount(), 4);
    EXPECT_STREQ(recordedSound(0), "move.wav");
    EXPECT_STREQ(recordedSound(1), "fake.wav");
    EXPECT_STREQ(recordedSound(2), "snapto.wav");
    EXPECT_STREQ(recordedSound(3), "move.wav");
    // An index past the end gives an empty string, not null.
    EXPECT_STREQ(recordedSound(4), "");
    EXPECT_EQ(hookCalls, 0);  // nothing is heard, nothing waits
    clearRecordedSounds();
    EXPECT_EQ(recordedSoundCount(), 0);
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
        // Stops before the fixed offsets below could read past the end of a missing or short file.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(std::uint8_t(b[22]), 1);   // mono
        EXPECT_EQ(std::uint8_t(b[34]), 16);  // bits per sample
        // The data must fill the file exactly after a 44-byte header, the layout secondsOf depends
        // on.
        EXPECT_EQ(le32(b, 40) + 44, b.size());
        EXPECT_GE(secondsOf(c.wave), c.minSeconds);
        EXPECT_LE(secondsOf(c.wave), c.maxSeconds);
    }
}

}  // namespace
}  // namespace platform
