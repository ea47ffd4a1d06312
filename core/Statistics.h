#pragma once
// The player's statistics per size, kept up to date from what happens in
// play. A deal counts as played once its first move is made (a run moved or
// blocks sent up), and as won once, however often it is won after an undo.
// `won` counts every win; `sweepWins` says how many of those a sweep
// finished. Leaving a played deal unwon ends the size's streak; quitting
// does not, since the game is kept to be continued: the deal stays on the
// board (in the text too), a game continued after a restart goes on without
// a call, and the next deal ends the streak if the kept game was not won.
// Counts stop at the largest 32-bit value.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PlayEvents.h"

namespace quorvel {

struct SizeStatistics {
    std::int32_t played{};
    std::int32_t won{};
    std::int32_t sweepWins{};
    std::int32_t streak{};
    std::int32_t bestStreak{};
    std::int32_t fewestMoves{-1};  // -1: no win yet
    std::int32_t undos{};

    bool operator==(const SizeStatistics&) const = default;
};

class Statistics {
public:
    // The figures of size 3, 4 or 5 (all zero for any other size).
    const SizeStatistics& of(int size) const;

    // What play reports, for the deal on the board. The player's own actions
    // count, and those the game makes at their asking (a sweep, the hint
    // action, the quick start's moves); the game's automatic move-ups follow
    // an action that has already counted. Events without a deal on the
    // board, or of a size other than 3, 4 or 5, change nothing.
    void dealStarted(int size);  // also leaves a deal still on the board, as a new deal does
    void moveMade();
    void blocksSentUp();
    void undoUsed();
    void gameWon(bool bySweep, std::int32_t moves);
    void gameAbandoned(AbandonReason reason);

    // One line per size and one for the deal on the board. fromText takes
    // only a whole text as toText writes it with figures that fit together;
    // anything else leaves `out` as it was and returns false.
    std::string toText() const;
    static bool fromText(std::string_view text, Statistics& out);

    bool operator==(const Statistics&) const = default;

private:
    // The deal on the board: size 0 when there is none.
    struct PresentDeal {
        std::int32_t size{};
        bool played{};
        bool won{};
        bool operator==(const PresentDeal&) const = default;
    };

    SizeStatistics* present();
    void markPlayed();

    SizeStatistics sizes_[3]{};
    PresentDeal deal_{};
};

}  // namespace quorvel
