// The live solver's three ways of running (see LiveSolver.h) over one
// bookkeeping of positions: each position asked about gets the next
// generation, and an answer is taken only for the generation on the board.
#include "game/LiveSolver.h"

#include <atomic>
#include <chrono>
#if defined(__linux__)
#include <pthread.h>
#endif

#include "platform/Application.h"

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

// Positions searched between two looks at whether the position is still
// the one on the board: about a millisecond's work.
constexpr std::uint64_t kStepBudget = 4096;
// The browser's slice: the game's clock gives the search this much of
// every tick, so that input and cues keep their pace.
constexpr auto kSliceTime = std::chrono::milliseconds(4);
// How long "Show a move" waits for the worker's search of the present
// position; the slowest positions take a quarter of a second.
constexpr auto kLongestWait = std::chrono::seconds(3);

class ExactSolver final : public SolverEngine {
public:
    void start(const Board& board, bool autoOn) override { solver_.start(board, autoOn); }
    bool step(std::uint64_t budget) override { return solver_.step(budget); }
    const SolverAnswer& answer() const override { return solver_.answer(); }

private:
    Solver solver_;
};

// The columns and their blocks: what the solver sees (the selection, the
// counts and the offers play no part).
bool samePosition(const Board& a, const Board& b) {
    if (a.gameSize != b.gameSize || a.columnCount != b.columnCount) return false;
    for (int c = 0; c < a.columnCount; ++c) {
        if (a.columnTop[c] != b.columnTop[c]) return false;
        for (int r = 0; r <= a.columnTop[c]; ++r) {
            const Cell& x = a.cells[c][r];
            const Cell& y = b.cells[c][r];
            if (x.size != y.size || x.colour != y.colour || x.nextUp != y.nextUp) return false;
        }
    }
    return true;
}

// The actions that move blocks at the player's asking.
bool isPlay(PlayActionKind kind) {
    switch (kind) {
        case PlayActionKind::kChooseColumn:
        case PlayActionKind::kMoveUp:
        case PlayActionKind::kHint:
        case PlayActionKind::kSweep:
        case PlayActionKind::kTick: return true;
        default: return false;
    }
}

}  // namespace

std::unique_ptr<SolverEngine> makeExactSolver() { return std::make_unique<ExactSolver>(); }

// What the worker and the game's thread share. `owner` is read and written
// on the game's thread only: a task posted back finds it null once the live
// solver has gone.
struct LiveSolver::Shared {
    std::mutex mutex;
    std::condition_variable wake;      // the worker: a position, or the stop
    std::condition_variable answered;  // answerNow(): the worker left an answer
    bool stopping = false;
    bool hasJob = false;
    Board board{};
    bool autoOn = true;
    std::uint64_t jobGeneration = 0;
    // The newest position asked about: the worker drops a search of an
    // older one.
    std::atomic<std::uint64_t> latest{0};
    std::atomic<bool> quitting{false};
    // The answer left for the game's thread.
    bool hasAnswer = false;
    SolverAnswer answer{};
    std::uint64_t answerGeneration = 0;
    bool answerFinal = false;
    LiveSolver* owner = nullptr;
};

LiveSolver::LiveSolver(PlayModel& model, LiveSolverMode mode, SolverEngineMaker maker)
    : model_(model), mode_(mode), maker_(std::move(maker)) {
    sliceTimer_.OnTimer = [this] { slice(); };
    model_.addObserver(*this);
}

LiveSolver::~LiveSolver() {
    stop();
    model_.removeObserver(*this);
}

void LiveSolver::stop() {
    stopped_ = true;
    sliceTimer_.setEnabled(false);
    if (!shared_) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        shared_->owner = nullptr;
    }
    shared_->quitting = true;
    shared_->wake.notify_all();
    if (worker_.joinable()) worker_.join();
}

LiveVerdict LiveSolver::verdict() const {
    LiveVerdict v;
    v.idle = idle_;
    if (idle_ || answerGeneration_ != generation_) return v;
    v.answer = answer_;
    v.current = true;
    v.final = answerFinal_;
    return v;
}

// A deal may come outside an action (a code played): it is asked about at
// once, and again should the action it is part of move on from it.
void LiveSolver::dealStarted(const DealIdentity&) {
    if (mode_ == LiveSolverMode::kThread) startWorker();
    positionRestored();
}

void LiveSolver::actionFinished(PlayActionKind kind) {
    if (kind == PlayActionKind::kQuit) stop();
    const LiveVerdict left = verdict();
    const bool moved = ask();
    if (listener_) listener_->liveActionFinished(moved, left, moved && isPlay(kind));
}

void LiveSolver::positionRestored() {
    const LiveVerdict left = verdict();
    const bool moved = ask();
    if (listener_) listener_->liveActionFinished(moved, left, false);
}

bool LiveSolver::ask() {
    if (stopped_) return false;
    const bool idle = !model_.inProgress() || model_.closed != 0;
    const bool autoOn = model_.rules.autoOn != 0;
    if (idle == idle_ && (idle || (autoOn == askedAuto_ && samePosition(asked_, model_.board)))) return false;
    idle_ = idle;
    asked_ = model_.board;
    askedAuto_ = autoOn;
    ++generation_;
    answerFinal_ = false;
    if (idle) {
        sliceTimer_.setEnabled(false);
        if (shared_) shared_->latest = generation_;  // the search under way is dropped
        return true;
    }
    switch (mode_) {
        case LiveSolverMode::kThread: {
            startWorker();
            {
                std::lock_guard<std::mutex> lock(shared_->mutex);
                shared_->board = asked_;
                shared_->autoOn = askedAuto_;
                shared_->jobGeneration = generation_;
                shared_->hasJob = true;
                shared_->latest = generation_;
            }
            shared_->wake.notify_all();
            break;
        }
        case LiveSolverMode::kSlices: sliceTimer_.setEnabled(true); break;
        case LiveSolverMode::kOff: break;
    }
    return true;
}

LiveVerdict LiveSolver::answerNow() {
    // The board as it stands, should it have changed with nobody told (a
    // board laid out by hand).
    positionRestored();
    if (idle_ || stopped_ || (answerGeneration_ == generation_ && answerFinal_)) return verdict();
    if (mode_ == LiveSolverMode::kThread && shared_) {
        {
            std::unique_lock<std::mutex> lock(shared_->mutex);
            shared_->answered.wait_for(lock, kLongestWait, [&] {
                return shared_->hasAnswer && shared_->answerGeneration == generation_ && shared_->answerFinal;
            });
        }
        takeWorkerAnswer();
    } else {
        runHere();
    }
    return verdict();
}

// ---- The slices and the search here ----------------------------------------------

void LiveSolver::slice() {
    if (idle_ || stopped_) return sliceTimer_.setEnabled(false);
    if (!engine_) {
        // The first tick after the first deal makes the tables; the search
        // starts on the next.
        engine_ = maker_();
        return;
    }
    startEngineOnPresent();
    const Clock::time_point end = Clock::now() + kSliceTime;
    while (!engineDone_ && Clock::now() < end) {
        engineDone_ = engine_->step(kStepBudget);
        const SolverAnswer& a = engine_->answer();
        // The verdict is told as soon as it is known, the fewest moves after.
        if (engineDone_ || (a.verdict != SolverVerdict::kUnknown && answerGeneration_ != generation_))
            accept(a, generation_, engineDone_);
    }
    if (engineDone_) sliceTimer_.setEnabled(false);
}

void LiveSolver::startEngineOnPresent() {
    if (engineGeneration_ == generation_) return;
    engine_->start(asked_, askedAuto_);
    engineGeneration_ = generation_;
    engineDone_ = false;
}

void LiveSolver::runHere() {
    if (!engine_) engine_ = maker_();
    startEngineOnPresent();
    while (!engineDone_) engineDone_ = engine_->step(kStepBudget);
    sliceTimer_.setEnabled(false);
    accept(engine_->answer(), generation_, true);
}

void LiveSolver::accept(const SolverAnswer& answer, std::uint64_t generation, bool final) {
    // An answer for a position the board has left, or one that knows less
    // than what is known already, is dropped.
    if (generation != generation_ || (answerGeneration_ == generation && answerFinal_)) return;
    answer_ = answer;
    answerGeneration_ = generation;
    answerFinal_ = final;
    if (listener_) listener_->liveVerdictChanged();
}

// ---- The worker ----------------------------------------------------------------------

// The worker's own loop: it touches nothing but the shared part and its
// engine, made on the worker before its first search.
void LiveSolver::runWorker(std::shared_ptr<Shared> s, SolverEngineMaker maker) {
#if defined(__linux__)
    // Named, so a profile or a benchmark can tell its time from the game's.
    pthread_setname_np(pthread_self(), "live solver");
#endif
    std::unique_ptr<SolverEngine> engine;
    for (;;) {
        Board board;
        bool autoOn;
        std::uint64_t generation;
        {
            std::unique_lock<std::mutex> lock(s->mutex);
            s->wake.wait(lock, [&] { return s->stopping || s->hasJob; });
            if (s->stopping) return;
            board = s->board;
            autoOn = s->autoOn;
            generation = s->jobGeneration;
            s->hasJob = false;
        }
        if (!engine) engine = maker();
        engine->start(board, autoOn);
        bool told = false;
        for (;;) {
            const bool done = engine->step(kStepBudget);
            if (s->quitting || s->latest != generation) break;
            const SolverAnswer& a = engine->answer();
            if (done || (!told && a.verdict != SolverVerdict::kUnknown)) {
                leaveAnswer(s, a, generation, done);
                told = true;
            }
            if (done) break;
        }
    }
}

void LiveSolver::leaveAnswer(const std::shared_ptr<Shared>& s, const SolverAnswer& a, std::uint64_t generation,
                             bool final) {
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->answer = a;
        s->answerGeneration = generation;
        s->answerFinal = final;
        s->hasAnswer = true;
    }
    s->answered.notify_all();
    platform::postToGameThread([s] {
        if (s->owner) s->owner->takeWorkerAnswer();
    });
}

void LiveSolver::startWorker() {
    if (shared_ || stopped_) return;
    shared_ = std::make_shared<Shared>();
    shared_->owner = this;
    worker_ = std::thread(runWorker, shared_, maker_);
}

void LiveSolver::takeWorkerAnswer() {
    SolverAnswer a;
    std::uint64_t generation;
    bool final;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (!shared_->hasAnswer) return;
        a = shared_->answer;
        generation = shared_->answerGeneration;
        final = shared_->answerFinal;
        shared_->hasAnswer = false;
    }
    accept(a, generation, final);
}

}  // namespace quorvel
