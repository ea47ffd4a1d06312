// A long session in one game window: game after game, each begun by GO,
// the quick start or Again, in every combination of the options and sizes,
// with sound on and off, played by random moves, sweeps taken when offered,
// the animations run out. The board keeps its invariants after every action,
// and the memory the session holds stays flat once it has warmed up: the
// game allocates nothing while it plays, so growth is a leak.
//
// QUORVEL_SOAK_GAMES sets how many games (500 unless set), QUORVEL_SOAK_SEED
// the random choices (printed, so a failure can be run again).
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_SOAK_ASAN 1
#endif
#ifdef QUORVEL_SOAK_ASAN
// The sanitizer runtime's allocator interface (its header comes with clang
// only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "support/GameFixture.h"

namespace quorvel::test {
namespace {

long environmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != nullptr && *end == '\0' && value > 0 ? value : fallback;
}

// Resident memory of the process, in KB.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the heap has handed out and not had back: under the address
// sanitizer its own count (freed blocks wait in its quarantine, which
// resident memory would count), else the C library's.
long heapBytes() {
#ifdef QUORVEL_SOAK_ASAN
    return long(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
#endif
}

class Soak : public GameFixture {
protected:
    std::mt19937_64 rng;

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }

    long actions = 0;
    long wins = 0;
    long sweeps = 0;
    long quickStarts = 0;
    long paints = 0;
    std::string last;  // the last action, for a failure's report

    // The board is checked after every action. The repaint an action asked
    // for comes after one action in sixteen, at random (and always when
    // `paint`), as a window system that coalesces the damage of quick inputs
    // delivers it: the damage left waiting is painted with the next. A
    // paint of the cylinders' base costs more than many actions, and the
    // paints themselves are the screen tests' and the action fuzzer's
    // subject; here they are the game's state seen by its paint handler.
    static constexpr int kPaintOneIn = 16;
    void after(const std::string& what, bool paint = false) {
        last = what;
        ++actions;
        if (paint || pick(kPaintOneIn) == 0) {
            ++paints;
            f().deliverPendingPaint();
            about->deliverPendingPaint();
        }
        platform::syncAllForms();
        platform::clearRecordedSounds();
        platform::clearRecordedMessages();
        char why[256] = {};
        ASSERT_TRUE(checkBoardInvariants(b(), why, sizeof why)) << "after " << what << ": " << why;
        ASSERT_FALSE(f().closing) << what;
    }

    void personClick(platform::TControl& c) {
        f().syncToWidgets();
        const platform::TRect r = c.rectInForm();
        f().clickAt(r.left + r.width / 2, r.top + r.height / 2);
    }

    void pressColumn(int c) {
        const Rect& r = f().geo.columnRect[c];
        f().clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Time passing: the move-up animation, and the sweep it carries on, to
    // their end.
    void runTimer1Out() {
        for (int ticks = 0; f().Timer1.enabled(); ++ticks) {
            ASSERT_LT(ticks, 10 * (TJForm::kMaxQueue + 2)) << "Timer1 never stops after " << last;
            f().Timer1.tick();
            if (pick(kPaintOneIn) == 0) f().deliverPendingPaint();
        }
    }
    void runTimer2Out() {
        for (int ticks = 0; f().Timer2.enabled(); ++ticks) {
            ASSERT_LT(ticks, 100) << "Timer2 never stops after " << last;
            f().Timer2.tick();
        }
    }

    // One option as its showing button sets it.
    void setOption(std::uint8_t& option, bool on, TSpeedButton& onButton, TSpeedButton& offButton) {
        if (bool(option) != on) personClick(option ? onButton : offButton);
        ASSERT_EQ(bool(option), on);
    }

    // The options and size of combination `combo` (of 144: sizes x shapes x
    // the four switches).
    void setCombination(int combo) {
        const int n = 3 + combo % 3;
        const int shape = (combo / 3) % 3;
        const int bits = combo / 9;
        if (b().gameSize != n) {
            if (!f().OptionsPanel.visible()) personClick(f().OptionsButton);
            personClick(n == 3 ? f().game3Button : n == 4 ? f().game4Button : f().game5Button);
            ASSERT_EQ(b().gameSize, n);
        }
        setOption(f().soundOn, bits & 1, f().SoundButton, f().SndOffButton);
        setOption(f().hintsOn, bits & 2, f().HintsButton, f().HintsOffButton);
        setOption(f().spotsOn, bits & 4, f().SpotsButton, f().SpotsOffButton);
        setOption(f().autoOn, bits & 8, f().AutoButton, f().AutoOffButton);
        for (int i = 0; i < 3 && f().shape != shape; ++i)
            personClick(f().shape == kPyramids ? f().TriButton : f().shape == kBlocks ? f().SquButton : f().CylButton);
        ASSERT_EQ(f().shape, shape);
        after("options " + std::to_string(combo));
    }

    void startGame() {
        const int roll = pick(10);
        if (roll < 5) {
            f().pressKey(' ');
            after("key Space");
        } else if (roll < 7) {
            personClick(f().GoButton);
            after("click GoButton");
        } else if (roll < 9) {
            personClick(f().GoButton);
            after("click GoButton");
            if (f().quickButton.enabled()) {
                ++quickStarts;
                if (pick(2)) {
                    personClick(f().quickButton);
                    after("click quickButton");
                } else {
                    f().pressKey('W');
                    after("key W");
                }
            }
        } else {
            f().pressKey('A');
            after("key A");
        }
    }

    bool won() { return b().sumTops() + b().columnCount == 0; }

    void takeSweep() {
        const bool viaKey = pick(2);
        if (viaKey)
            f().pressKey('S');
        else
            personClick(f().SweepButton);
        ++sweeps;
        after(viaKey ? "key S" : "click SweepButton");
        runTimer1Out();
        after("sweep animation");
    }

    // A random move the rules allow: a column whose top is next to move up,
    // or a run with a place to go, chosen and then placed, by press or key.
    bool legalMove() {
        const int n = b().columnCount;
        int choices[kMaxColumns * kMaxColumns][2];
        int count = 0;
        for (int from = 0; from < n; ++from) {
            if (b().columnTop[from] < 0) continue;
            if (b().topIsNextUp(from)) {
                choices[count][0] = from, choices[count][1] = -1, ++count;
                continue;
            }
            for (int to = 0; to < n; ++to)
                if (to != from && b().fittingRunLength(from, to) > 0)
                    choices[count][0] = from, choices[count][1] = to, ++count;
        }
        if (count == 0) return false;
        const int* move = choices[pick(count)];
        static constexpr char kColumnKeys[] = "ZXCVBN";
        const bool byKey = pick(4) == 0;
        for (const int c : {move[0], move[1]}) {
            if (c < 0) break;
            if (byKey)
                f().pressKey(kColumnKeys[c]);
            else
                pressColumn(c);
            after("move " + std::to_string(move[0]) + " " + std::to_string(move[1]));
            if (HasFatalFailure() || f().Timer1.enabled() || b().selectedColumn < 0) break;
        }
        return true;
    }

    void randomAction() {
        static constexpr char kColumnKeys[] = "ZXCVBN";
        const int roll = pick(100);
        if (roll < 45) {
            if (b().selectedColumn < 0 && !f().Timer1.enabled() && legalMove()) return;
            const int c = pick(b().columnCount);
            pressColumn(c);
            after("press column " + std::to_string(c));
        } else if (roll < 55) {
            const int c = pick(b().columnCount);
            pressColumn(c);
            after("press column " + std::to_string(c));
        } else if (roll < 67) {
            const char key = kColumnKeys[pick(6)];
            f().pressKey(key);
            after(std::string("key ") + key);
        } else if (roll < 80) {
            runTimer1Out();
            after("Timer1 out");
        } else if (roll < 85) {
            f().pressKey('H');
            after("key H");
        } else if (roll < 88) {
            if (f().hintontopLabel.enabled() && f().hintontopLabel.visible()) personClick(f().hintontopLabel);
            after("click hintontopLabel");
        } else if (roll < 92) {
            // On the window itself (a press on a control is a click of it,
            // and one of them quits).
            const int x = pick(f().clientWidth() + 1), y = pick(f().clientHeight() + 1);
            f().FormMouseDown(1, x, y);
            f().FormMouseMove(x, y);
            after("press " + std::to_string(x) + " " + std::to_string(y));
        } else if (roll < 95) {
            f().Timer2.tick();
            after("tick Timer2");
        } else if (roll < 97) {
            // Mid-game: the sound switched, or the hints, or the shape.
            const int which = pick(3);
            personClick(which == 0   ? (f().soundOn ? f().SoundButton : f().SndOffButton)
                        : which == 1 ? (f().hintsOn ? f().HintsButton : f().HintsOffButton)
                                     : (f().shape == kPyramids ? f().TriButton
                                        : f().shape == kBlocks ? f().SquButton
                                                               : f().CylButton));
            after("toggle mid-game");
        } else if (roll < 98) {
            // Maximised to the screen and painted there, then restored: the
            // play goes on in the small window, where a paint costs least.
            f().headlessResize(1024, 768 - platform::TForm::kFrameHeight, platform::WindowState::Maximized);
            after("maximise", true);
            f().headlessResize(640, 447, platform::WindowState::Normal);
            after("restore", true);
        } else {
            f().paintNow();
            after("paint", true);
        }
    }

    void playGame(int combo) {
        setCombination(combo);
        startGame();
        for (int step = 0; step < 60 && !won(); ++step) {
            if (f().SweepButton.enabled() && pick(3) == 0) {
                takeSweep();
                continue;
            }
            randomAction();
            if (HasFatalFailure()) return;
        }
        runTimer1Out();
        runTimer2Out();
        after("game end", true);
        if (won()) ++wins;
    }
};

TEST_F(Soak, GamesKeepTheBoardWholeAndTheMemoryFlat) {
    // The restored window of the design: every paint costs by its area, and
    // the sanitizers make a paint of the cylinders' base dear.
    f().headlessResize(640, 447, platform::WindowState::Normal);
    const long games = environmentNumber("QUORVEL_SOAK_GAMES", 500);
    const unsigned long long seed = static_cast<unsigned long long>(environmentNumber("QUORVEL_SOAK_SEED", 1));
    rng.seed(seed);
    std::printf("soak: %ld games, seed %llu\n", games, seed);
    // Warmed up: every combination has been played once, the window system's
    // caches (fonts, glyphs) are filled.
    const long warmUp = games / 10 > 144 ? games / 10 : (games > 144 ? 144 : games / 2);
    const long rssStart = residentKb();
    const long heapStart = heapBytes();
    long rssWarm = rssStart, heapWarm = heapStart, heapPeak = 0;
    const int firstCombo = int(seed % 144);
    for (long g = 0; g < games; ++g) {
        if (g == warmUp) {
            rssWarm = residentKb();
            heapWarm = heapBytes();
        }
        playGame(int((firstCombo + g) % 144));
        if (HasFatalFailure()) {
            ADD_FAILURE() << "game " << g << " of seed " << seed;
            return;
        }
        if (g >= warmUp && heapBytes() > heapPeak) heapPeak = heapBytes();
        if ((g + 1) % 1000 == 0)
            std::printf("soak: %ld games, resident %ld KB, heap %ld bytes\n", g + 1, residentKb(), heapBytes());
    }
    const long rssEnd = residentKb();
    const long heapEnd = heapBytes();
    std::printf("soak: %ld games (%ld won, %ld sweeps, %ld quick starts), %ld actions, %ld paints\n", games, wins,
                sweeps, quickStarts, actions, paints);
    std::printf("soak: resident %ld KB at the start, %ld after %ld games, %ld at the end\n", rssStart, rssWarm,
                warmUp, rssEnd);
    std::printf("soak: heap %ld bytes at the start, %ld after warm-up, %ld at the end (peak %ld)\n", heapStart,
                heapWarm, heapEnd, heapPeak);
    RecordProperty("games", int(games));
    RecordProperty("actions", int(actions));
    RecordProperty("wins", int(wins));
    RecordProperty("residentStartKb", int(rssStart));
    RecordProperty("residentEndKb", int(rssEnd));
    // The session plays with what it had once warm: a game that kept
    // anything would grow the heap by that much per game.
    EXPECT_LT(heapEnd - heapWarm, 256 * 1024) << "the heap grew after warm-up";
    EXPECT_LT(heapPeak - heapWarm, 1024 * 1024) << "the heap grew during play";
    // Resident memory may still settle (the sanitizer's quarantine fills);
    // it must not climb like a leak of a block per game.
    EXPECT_LT(rssEnd - rssWarm, 64 * 1024) << "resident memory grew after warm-up";
    // Random play reaches the ends of games (a short run may not).
    if (games >= 500) {
        EXPECT_GT(wins, 0);
        EXPECT_GT(sweeps, 0);
    }
}

}  // namespace
}  // namespace quorvel::test
