#pragma once
// A game window on the offscreen platform, not yet laid out: the tests
// decide when its first resize comes. Sounds and message boxes are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/QuorvelUnit.h"
#include "platform/Region.h"
#include "support/HeadlessApplication.h"

namespace quorvel::test {

// The design's client area in the restored 640 x 480 window.
constexpr int kDesignOuterWidth = 640;
constexpr int kDesignClientHeight = 447;

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startHeadless();
        platform::setScreenSize(1024, 768);
        recordSoundsAndMessages(nullptr);  // every wave file missing
        platform::clearRecordedSounds();
        platform::clearRecordedMessages();
        resetFirstResizeCounter();
        regionsBefore = platform::liveRegionCount();
        form = std::make_unique<TJForm>(GameOptions{});
    }
    void TearDown() override { form.reset(); }

    TJForm& f() { return *form; }

    void resize(int outerWidth, int clientHeight,
                platform::WindowState state = platform::WindowState::Maximized) {
        form->headlessResize(outerWidth, clientHeight, state);
    }
    // The design size, maximised: the board's worked numbers.
    void resizeToDesign() { resize(kDesignOuterWidth, kDesignClientHeight); }

    // A size set up as the game does it, then laid out by a resize.
    void useSize(int n) {
        form->board.setGameSize(n);
        form->setUpSize();
        resizeToDesign();
    }

    static std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        for (int i = 0; i < platform::recordedSoundCount(); ++i)
            out.emplace_back(platform::recordedSound(i));
        platform::clearRecordedSounds();
        return out;
    }

    std::unique_ptr<TJForm> form;
    int regionsBefore = 0;
};

}  // namespace quorvel::test
