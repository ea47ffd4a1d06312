#pragma once
// A game window on the offscreen platform with the sound and message
// recorders on, and helpers to lay out hand-made boards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "shell/About.h"

namespace quorvel::testing {

inline void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "game_tests";
    static char* argv[] = {name, nullptr};
    platform::initializeApplication(argc, argv, true);
}

// One block as (size, colour).
struct B {
    int size;
    int colour;
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        platform::setScreenSize(1024, 768);
        platform::setSoundRecorder(true, wavesDir());
        platform::setMessageRecorder(true);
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

    // Lays out a board by hand: columns bottom up. Blocks not placed count as
    // moved up; each colour's largest block left is flagged next to move up.
    void layOut(const std::vector<std::vector<B>>& columns) {
        Board& bd = b();
        bd.clear();
        int c = 0;
        for (const auto& column : columns) {
            int r = 0;
            for (const B& block : column) {
                bd.cells[c][r] = Cell{block.size, block.colour, 0};
                bd.blockWhere[block.size][block.colour] = CellPos{c, r};
                ++r;
            }
            bd.columnTop[c] = r - 1;
            ++c;
        }
        for (int k = 0; k < bd.gameSize; ++k) {
            for (int s = bd.gameSize - 1; s >= 0; --s) {
                const CellPos where = bd.blockWhere[s][k];
                if (where.column < 0) continue;
                bd.cells[where.column][where.row].nextUp = 1;
                break;
            }
        }
        bd.computeAllLifts();
        bd.topSum = bd.sumTops();
        bd.movesMade = 0;
    }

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

}  // namespace quorvel::testing
