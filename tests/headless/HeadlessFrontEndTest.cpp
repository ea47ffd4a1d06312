// The headless front end alone, without Qt or SDL: its text measure, its
// recorders and the screen it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "headless/Recorders.h"
#include "platform/Application.h"
#include "platform/FrontEnd.h"
#include "platform/Sound.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

// Checks the headless front end against exact values, first by asking it for text sizes directly,
// then through an auto-sized label that takes its size from the same measure. The sound test plays
// names against a temporary directory and reads back both the result of each call and the recorded
// list. Recorders, sound hook and screen size are process-wide state, so tests clear lists before
// counting and put settings back at the end.
struct MeasureCase {
    const char* text;
    int pixelSize;
    TTextSize expected;
};

// Half the pixel size a character, rounded up; the pixel size and a quarter
// high; a font without a size is the front ends' 11 pixels.
TEST(HeadlessText, IsMeasuredByTheFixedRule) {
    // Rounding is per character: at 13 pixels each of the 9 characters is 7 wide, giving 63. The
    // quarter added to the height rounds down, so 13 gives 13 + 3 = 16 and size 1 stays 1 high.
    const MeasureCase cases[] = {
        {"GO", 16, {16, 20}}, {"Moves: 12", 13, {63, 16}}, {"", 24, {0, 30}}, {"abc", 0, {18, 13}}, {"x", 1, {1, 1}},
    };
    for (const MeasureCase& c : cases) {
        TFont font;
        font.pixelSize = c.pixelSize;
        TTextSize size;
        ASSERT_TRUE(frontEnd().measureText(font, c.text, size)) << c.text;
        EXPECT_EQ(size.width, c.expected.width) << '"' << c.text << "\" at " << c.pixelSize;
        EXPECT_EQ(size.height, c.expected.height) << '"' << c.text << "\" at " << c.pixelSize;
    }
}

TEST_F(ControlsTest, AutoSizedLabelTakesTheMeasuredSize) {
    top.setFont(TFont{"Arial", 16, true, false, false, clBlue});
    top.setAutoSize(true);
    top.setCaption("STACK 3, 4, or 5 ");
    // The trailing space counts as the 17th character.
    EXPECT_EQ(top.width(), 17 * 8);
    EXPECT_EQ(top.height(), 20);
}

// Kept at namespace scope so that the hook's lambda can count without a capture.
int hookCalls = 0;

TEST(HeadlessRecorders, RecordEveryCallAndCheckTheFile) {
    char pattern[] = "/tmp/quorvel-waves-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ostringstream wave;
    // A file that can't be opened leaves the stream empty, which the next assertion reports.
    wave << std::ifstream(std::string(QUORVEL_BINARY_DIR) + "/move.wav", std::ios::binary).rdbuf();
    ASSERT_FALSE(wave.str().empty()) << "the build's wave files are not in " QUORVEL_BINARY_DIR;
    std::ofstream(dir + "/move.wav", std::ios::binary) << wave.str();
    // WAVE stands in its usual place, but the first four bytes are not RIFF, so a file that merely
    // exists is refused.
    std::ofstream(dir + "/fake.wav", std::ios::binary) << "RIFX....WAVE";
    ASSERT_EQ(::mkfifo((dir + "/select.wav").c_str(), 0600), 0);  // must not wait for a writer
    setBeforeSoundHook([] { ++hookCalls; });
    setSoundRecorder(true, dir.c_str());
    clearRecordedSounds();
    EXPECT_TRUE(playSound("move.wav"));
    EXPECT_FALSE(playSound("fake.wav"));
    EXPECT_FALSE(playSound("snapto.wav"));
    EXPECT_FALSE(playSound("select.wav"));
    // With no directory even the name accepted above returns false, yet it is still recorded as
    // the fifth call.
    setSoundRecorder(true, nullptr);
    EXPECT_FALSE(playSound("move.wav"));
    ASSERT_EQ(recordedSoundCount(), 5);
    EXPECT_STREQ(recordedSound(0), "move.wav");
    EXPECT_STREQ(recordedSound(1), "fake.wav");
    EXPECT_STREQ(recordedSound(2), "snapto.wav");
    EXPECT_STREQ(recordedSound(3), "select.wav");
    EXPECT_STREQ(recordedSound(4), "move.wav");
    // An index past the end gives an empty string, not null.
    EXPECT_STREQ(recordedSound(5), "");
    EXPECT_EQ(hookCalls, 0);  // nothing is heard, nothing waits
    clearRecordedSounds();
    EXPECT_EQ(recordedSoundCount(), 0);

    // Without the recorder nothing plays at all.
    setSoundRecorder(false, nullptr);
    EXPECT_FALSE(playSound("move.wav"));
    EXPECT_EQ(recordedSoundCount(), 0);
    setBeforeSoundHook(nullptr);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(HeadlessRecorders, RecordEveryBox) {
    clearRecordedMessages();
    frontEnd().warningBox("Warning", "Missing Wave File: 'snapto.wav'");
    ASSERT_EQ(recordedMessageCount(), 1);
    EXPECT_STREQ(recordedMessageCaption(0), "Warning");
    EXPECT_STREQ(recordedMessageText(0), "Missing Wave File: 'snapto.wav'");
    clearRecordedMessages();
}

TEST(ApplicationTest, HeadlessScreenAndProgramPath) {
    EXPECT_TRUE(headless());
    setScreenSize(1024, 768);
    EXPECT_EQ(screenWidth(), 1024);
    EXPECT_EQ(screenHeight(), 768);
    // Later tests in this process would otherwise see the smaller screen.
    setScreenSize(1920, 1080);
    const std::string exe = executablePath();
    EXPECT_NE(exe.find("headless_tests"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::test
