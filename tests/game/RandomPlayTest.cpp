// Random play: thousands of random actions of every kind a player has, for
// each size, with the board invariants checked after every one and no
// flagged block ever moving except up into the base. Now and then the board
// is replaced by the end of a game, so that sweeps, wins and selections meet
// there too.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

class RandomPlay : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 rng{0x5eed + unsigned(GetParam())};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void clickControl(const char* name) {
        platform::TControl* c = f().findControl(name);
        ASSERT_NE(c, nullptr) << name;
        f().syncToWidgets();
        const platform::TRect r = c->rectInForm();
        f().clickAt(r.left + r.width / 2, r.top + r.height / 2);
    }

    void pressColumn(int column) {
        const Rect& r = f().geo.columnRect[column];
        f().FormMouseDown(1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // A nearly won board such as the end of a game leaves: each colour keeps
    // none (most often), one or two of its smallest blocks, in random columns and order,
    // with the animation and any sweep of the board before it stopped, and
    // the sweep offered when the game would offer it.
    void layOutEndgame() {
        const int n = b().gameSize;
        std::vector<std::vector<B>> columns(static_cast<std::size_t>(b().columnCount));
        for (int k = 0; k < n; ++k)
            for (int s = 0, keep = pick(2) * pick(3); s < keep; ++s) {
                auto& column = columns[static_cast<std::size_t>(pick(b().columnCount))];
                if (static_cast<int>(column.size()) < b().columnCapacity) column.push_back({s, k});
            }
        for (auto& column : columns) std::shuffle(column.begin(), column.end(), rng);
        f().play.animating = false;
        f().Timer1.setEnabled(false);
        f().play.animationStep = 0;
        f().autoQueueLength = 0;
        f().sweeping = 0;
        f().rewardLabel.setCaption("YOU DID IT!");
        layOut(columns);
        // As the move that led here would: the sweep check, then the offer.
        if (f().play.sweepCheck()) f().play.offerSweep();
    }

    // A column whose top can be selected, or -1.
    int selectableColumn() {
        for (int i = 0, c = pick(b().columnCount); i < b().columnCount; ++i, c = (c + 1) % b().columnCount)
            if (b().columnTop[c] >= 0 && !b().topIsNextUp(c)) return c;
        return -1;
    }

    // Sweeps won with sound off by an action taken while a column was
    // selected.
    int sweptWithSelection = 0;

    // Selects a column, then presses S: the sweep, when on offer, starts with
    // a selection standing.
    std::string selectAndSweep() {
        const int c = selectableColumn();
        if (c >= 0) pressColumn(c);
        const bool watched = !f().soundOn && b().selectedColumn >= 0 &&
                             f().rewardLabel.caption() != std::string("WE DID IT!");
        f().FormKeyDown('S');
        if (watched && f().rewardLabel.caption() == std::string("WE DID IT!")) ++sweptWithSelection;
        return "select " + std::to_string(c) + ", key S";
    }

    // Returns true when the action may lay out a new board.
    bool randomAction(std::string& what) {
        static const char* const kDealing[] = {"GoButton", "AgainButton", "quickButton",
                                               "game3Button", "game4Button", "game5Button"};
        static const char* const kOthers[] = {"SweepButton", "sweepLabel", "hintontopLabel",
                                              "modeButton", "OptionsButton", "CancelBitBtn",
                                              "HintsButton", "HintsOffButton", "SpotsButton",
                                              "SpotsOffButton", "SoundButton", "SndOffButton",
                                              "AutoButton", "AutoOffButton", "TriButton",
                                              "SquButton", "CylButton", "AboutButton"};
        static const char kKeys[] = "ZXCVBNSHZXCV";
        const int roll = pick(100);
        if (roll < 30) {
            const int c = pick(b().columnCount);
            what = "press column " + std::to_string(c);
            pressColumn(c);
        } else if (roll < 45) {
            const char key = kKeys[pick(sizeof kKeys - 1)];
            what = std::string("key ") + key;
            f().FormKeyDown(key);
        } else if (roll < 65) {
            what = "tick Timer1";
            f().Timer1.tick();
        } else if (roll < 68) {
            what = "tick Timer2";
            f().Timer2.tick();
        } else if (roll < 71) {
            const int x = pick(1024), y = pick(768);
            what = "mouse " + std::to_string(x) + " " + std::to_string(y);
            f().FormMouseDown(1, x, y);
        } else if (roll < 82) {
            const char* name = kOthers[pick(sizeof kOthers / sizeof *kOthers)];
            what = std::string("click ") + name;
            clickControl(name);
        } else if (roll < 84) {
            what = "paint";
            f().paintNow();
        } else if (roll < 88) {
            what = selectAndSweep();
        } else if (roll < 89) {
            const bool normal = pick(2) == 0;
            what = normal ? "resize normal" : "resize maximized";
            if (normal)
                f().headlessResize(640, 447, platform::WindowState::Normal);
            else
                f().headlessResize(1024, 768 - platform::TForm::kFrameHeight, platform::WindowState::Maximized);
        } else if (roll < 93) {
            what = "endgame board";
            layOutEndgame();
            if (pick(2)) what += ", " + selectAndSweep();
            return true;
        } else {
            const int which = pick(8);
            if (which < 6) {
                // GO most often; a size change now and then.
                const char* name = which < 3 ? kDealing[which] : (pick(4) == 0 ? kDealing[which] : "GoButton");
                what = std::string("click ") + name;
                clickControl(name);
            } else {
                const char key = which == 6 ? ' ' : (pick(2) ? 'A' : 'W');
                what = std::string("key ") + (key == ' ' ? "Space" : std::string(1, key));
                f().FormKeyDown(key);
            }
            return true;
        }
        return false;
    }
};

TEST_P(RandomPlay, InvariantsHoldAndFlaggedBlocksOnlyMoveUp) {
    setSize(GetParam());
    f().newDeal();
    int wins = 0;
    for (int step = 0; step < 4000; ++step) {
        CellPos flaggedBefore[kMaxSizes][kMaxColours];
        bool wasFlagged[kMaxSizes][kMaxColours] = {};
        for (int s = 0; s < b().gameSize; ++s)
            for (int k = 0; k < b().gameSize; ++k) {
                const CellPos w = b().blockWhere[s][k];
                flaggedBefore[s][k] = w;
                wasFlagged[s][k] = w.column >= 0 && b().cells[w.column][w.row].nextUp;
            }
        const bool watched = !f().soundOn && b().selectedColumn >= 0 &&
                             f().rewardLabel.caption() != std::string("WE DID IT!");
        std::string what;
        const bool mayDeal = randomAction(what);
        if (watched && f().rewardLabel.caption() == std::string("WE DID IT!")) ++sweptWithSelection;
        ASSERT_FALSE(f().closing) << what;
        char why[256] = {};
        ASSERT_TRUE(checkBoardInvariants(b(), why, sizeof why)) << "after step " << step << " (" << what << "): " << why;
        if (!mayDeal) {
            for (int s = 0; s < b().gameSize; ++s)
                for (int k = 0; k < b().gameSize; ++k) {
                    if (!wasFlagged[s][k]) continue;
                    const CellPos now = b().blockWhere[s][k];
                    const bool stayed = now.column == flaggedBefore[s][k].column && now.row == flaggedBefore[s][k].row;
                    ASSERT_TRUE(stayed || now.column == -1)
                        << "step " << step << " (" << what << ") moved flagged block " << s << "/" << k;
                }
        }
        if (b().sumTops() < -b().gameSize) ++wins;
        platform::clearRecordedSounds();
    }
    RecordProperty("wins", wins);
    RecordProperty("sweptWithSelection", sweptWithSelection);
    // The play reaches the ends of games, sound off, with a selection standing
    // when a sweep empties the board.
    EXPECT_GT(sweptWithSelection, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySize, RandomPlay, ::testing::Values(3, 4, 5));

}  // namespace
}  // namespace quorvel::test
