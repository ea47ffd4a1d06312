// The start-up sound check with the real cue player on a machine without
// any audio device: the box speaks of a missing file, so it shows only when
// the file is missing.
#include <cstdlib>
#include <string>

#include "desktop/SdlSound.h"
#include "support/ScreenFixture.h"

namespace quorvel::test {
namespace {

class StartUpSoundCheck : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        platform::setSoundRecorder(false, nullptr);
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        platform::shutdownSound();
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::shutdownSound();
        platform::setSoundRecorder(true, nullptr);
        ScreenFixture::TearDown();
    }
};

TEST_F(StartUpSoundCheck, WithoutADeviceTheBoxShowsOnlyForAMissingFile) {
    // The build's own wave files, sound off: nothing is said.
    const std::string waves = QUORVEL_BINARY_DIR;
    platform::setSoundFolders(waves.c_str(), "");
    f().soundOn = 0;
    resizeToDesign();
    EXPECT_EQ(platform::recordedMessageCount(), 0);

    // No wave files at all: the warning of old.
    platform::setSoundFolders("/nonexistent", "");
    resetFirstResizeCounter();
    resize(800, 600);
    ASSERT_EQ(platform::recordedMessageCount(), 1);
    EXPECT_STREQ(platform::recordedMessageCaption(0), "Missing Wave File: 'snapto.wav' ");
}

}  // namespace
}  // namespace quorvel::test
