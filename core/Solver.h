#pragma once
// The live solver: whether a position can still be won, in how few moves,
// and one first action on a shortest way. Exact, for sizes 3 to 5, under the
// rules in force: a run move (whole or its upper part) counts one move as
// movesMade counts it, move-ups cost nothing; with automatic moves on a
// move-up click sends up every free block, with them off one block.
//
// It runs in slices so that a worker thread or a browser's frame loop can
// drive it: start() a position, step() with a budget until it says done,
// cancel() to drop it. The tables are allocated once, with the solver, and
// reused for every position; nothing is allocated while it runs.
//
// Two searches, one after the other, on the same tables: first one for the
// verdict (best first, the lower bound weighed heavily, stopping at the
// first win; a position whose every follower it has met without a win is
// lost), then A* with the same bound for a way shorter than the one found;
// when there is none, the way found is a shortest.
#include <cstdint>
#include <memory>

#include "core/Board.h"
#include "core/SolverPosition.h"

namespace quorvel {

enum class SolverVerdict : std::uint8_t {
    kUnknown,      // not known yet, cancelled, or the tables ran out
    kWinnable,
    kLost,         // no way to clear the board is left
    kBadPosition,  // the board breaks its invariants, or the size is not 3 to 5
};

struct SolverAnswer {
    SolverVerdict verdict = SolverVerdict::kUnknown;
    std::int32_t fewestMoves = -1;  // -1 until known
    // On a shortest way once fewestMoves is known; until then on the way the
    // verdict found. None when the position is won, lost or unknown.
    SolverAction firstAction{};
    std::uint64_t positions = 0;  // positions met, both searches together
    bool outOfRoom = false;       // the tables filled before the answer
};

class Solver {
public:
    // Room for this many positions per search (48 bytes each: 48 MB).
    static constexpr std::uint32_t kDefaultCapacity = 1u << 20;

    explicit Solver(std::uint32_t capacity = kDefaultCapacity);
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Forgets any search and starts on this position (the selection and the
    // move count play no part).
    void start(const Board& board, bool autoOn);
    // Works on for about `budget` positions; true once the answer is final
    // (also after cancel, or when no position was started).
    bool step(std::uint64_t budget);
    void cancel();
    bool done() const;
    const SolverAnswer& answer() const;

    // start() and step() to the end: for tools and tests.
    SolverAnswer solve(const Board& board, bool autoOn);

    // The bytes the tables take.
    std::uint64_t memoryBytes() const;

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace quorvel
