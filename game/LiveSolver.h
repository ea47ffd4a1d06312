#pragma once
// The solver on the live position: after every action that changed the
// board (or the rules), after a position put back by undo or redo and at a
// new deal, the verdict of the board as it now stands is asked for again,
// under the rules in force. The player never waits for it:
//   - kThread (the desktop): a worker thread of its own searches; a newer
//     position cancels the search under way, and the answer comes back to
//     the game's thread through the front end (platform::postToGameThread);
//   - kSlices (the browser, which has no threads): a few milliseconds of
//     search on the game's clock at a time, between two events;
//   - kOff (the headless driver): nothing runs by itself; answerNow() solves
//     when asked.
// The solver's tables (tens of megabytes) are made once, at the first deal
// (on the worker, in the thread mode), so they cost the game's start nothing.
//
// Every answer is of one position: one that came for a position the board
// has left since is dropped, and verdict() says whether what it holds is of
// the board now.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/PlayModel.h"
#include "core/Solver.h"
#include "platform/Timer.h"

namespace quorvel {

enum class LiveSolverMode : std::uint8_t { kOff, kThread, kSlices };

// The search behind the live solver (the real one, or a test's stand-in).
class SolverEngine {
public:
    virtual ~SolverEngine() = default;
    virtual void start(const Board& board, bool autoOn) = 0;
    // True once the answer is final.
    virtual bool step(std::uint64_t budget) = 0;
    virtual const SolverAnswer& answer() const = 0;
};
using SolverEngineMaker = std::function<std::unique_ptr<SolverEngine>()>;
// core's Solver, at its default capacity.
std::unique_ptr<SolverEngine> makeExactSolver();

struct LiveVerdict {
    SolverAnswer answer;   // verdict kUnknown while nothing is known yet
    bool current = false;  // the answer is of the board as it stands now
    bool final = false;    // the search has ended (the fewest moves are known, or never will be)
    // Nothing to solve: no deal on the board, or it has been won.
    bool idle = true;
    bool known() const { return current && answer.verdict != SolverVerdict::kUnknown; }
};

// What the live solver tells the one who shows it, on the game's thread.
class LiveSolverListener {
public:
    // Any action of the model finished, or a position was put back; when the
    // board now stands otherwise, `left` is what was known of the position it
    // left, and `byPlay` says whether a play action (not undo, redo or a new
    // deal) left it.
    virtual void liveActionFinished(bool newPosition, const LiveVerdict& left, bool byPlay) = 0;
    // More is known of the present position.
    virtual void liveVerdictChanged() = 0;

protected:
    ~LiveSolverListener() = default;
};

class LiveSolver final : public PlayObserver {
public:
    LiveSolver(PlayModel& model, LiveSolverMode mode, SolverEngineMaker maker = makeExactSolver);
    ~LiveSolver();
    LiveSolver(const LiveSolver&) = delete;
    LiveSolver& operator=(const LiveSolver&) = delete;

    LiveSolverMode mode() const { return mode_; }
    // Before the first deal: how the solver is to run (the window's options).
    void setMode(LiveSolverMode mode) { mode_ = mode; }
    void setListener(LiveSolverListener* listener) { listener_ = listener; }


    LiveVerdict verdict() const;
    // The answer for the board now: the live one when it is final, else
    // solved here and now (the thread's own search is waited for, a few
    // seconds at most; the others are stepped to their end, which the
    // solver's tables bound).
    LiveVerdict answerNow();

    // Ends the worker (joined) and the slices; nothing is asked or answered
    // after this. The quit and the destructor call it.
    void stop();

    // ---- PlayObserver ----------------------------------------------------------
    void dealStarted(const DealIdentity& deal) override;
    void actionFinished(PlayActionKind kind) override;
    // The board was put back (undo, redo, a kept game): asked about as after
    // an action, though no play made it.
    void positionRestored() override;

    // What the worker shares with the game's thread (LiveSolver.cpp).
    struct Shared;

private:
    // Asks about the board and rules now; false when they are the ones
    // asked about last.
    bool ask();
    void startWorker();
    static void runWorker(std::shared_ptr<Shared> shared, SolverEngineMaker maker);
    static void leaveAnswer(const std::shared_ptr<Shared>& shared, const SolverAnswer& answer,
                            std::uint64_t generation, bool final);
    void slice();
    // The engine on the position asked about, unless it is on it already.
    void startEngineOnPresent();
    // An answer the worker left for the game's thread.
    void takeWorkerAnswer();
    void accept(const SolverAnswer& answer, std::uint64_t generation, bool final);
    void runHere();

    PlayModel& model_;
    LiveSolverMode mode_;
    SolverEngineMaker maker_;
    LiveSolverListener* listener_ = nullptr;

    // The position asked about (generation counts them) and what is known.
    Board asked_{};
    bool askedAuto_ = true;
    bool idle_ = true;
    std::uint64_t generation_ = 0;
    SolverAnswer answer_{};
    std::uint64_t answerGeneration_ = 0;
    bool answerFinal_ = false;
    bool stopped_ = false;

    // The engine of the slices and of answerNow() outside the thread mode,
    // and the generation it was started on.
    std::unique_ptr<SolverEngine> engine_;
    std::uint64_t engineGeneration_ = 0;
    bool engineDone_ = true;
    platform::TTimer sliceTimer_{nullptr, "liveSolver", 10};

    // The thread mode: what the worker shares with the game's thread.
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace quorvel
