#pragma once
// A game window on the offscreen platform with the sound and message
// recorders on, and helpers to lay out hand-made boards.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/QuorvelUnit.h"
#include "shell/About.h"
#include "support/HandBoard.h"
#include "support/HeadlessApplication.h"

namespace quorvel::test {

// One block as (size, colour).
using B = Block;

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startHeadless();
        platform::setScreenSize(1024, 768);
        recordSoundsAndMessages(wavesDir());
        resetFirstResizeCounter();
        resetSequenceResume();
        game = std::make_unique<TJForm>(GameOptions{});
        about = std::make_unique<TAboutBox>();
        game->showWindow();
        game->deliverPendingPaint();
        platform::clearRecordedSounds();
    }
    void TearDown() override {
        about.reset();
        game.reset();
    }

    // The wave files the build made (so that play calls succeed).
    static const char* wavesDir() { return QUORVEL_BINARY_DIR; }

    TJForm& f() { return *game; }
    Board& b() { return game->board; }

    void setSize(int n) { game->changeGameSize(n); }

    // Lays out a board by hand (layOutByHand): columns bottom up.
    void layOut(const std::vector<std::vector<B>>& columns) { layOutByHand(b(), columns); }

    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (int i = 0; i < platform::recordedSoundCount(); ++i) out.emplace_back(platform::recordedSound(i));
        platform::clearRecordedSounds();
        return out;
    }

    void expectInvariants() {
        char why[256] = {};
        EXPECT_TRUE(checkBoardInvariants(b(), why, sizeof why)) << why;
    }

    std::unique_ptr<TJForm> game;
    std::unique_ptr<TAboutBox> about;
};

}  // namespace quorvel::test
