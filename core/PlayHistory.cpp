// The positions of the present deal, kept as the model reports its steps.
#include "core/PlayHistory.h"

namespace quorvel {

namespace {

// Far more ticks than any animation or sweep on the clock takes: a clock
// that somehow kept running is left rather than waited for.
constexpr int kMaxFinishingTicks = 100000;

}  // namespace

PlayHistory::PlayHistory(PlayModel& model) : model_(model) {
    positions_.reserve(kReservedSteps + 1);
    attached_ = model_.addObserver(*this);
}

PlayHistory::~PlayHistory() {
    if (attached_) model_.removeObserver(*this);
}

void PlayHistory::forget() {
    positions_.clear();
    present_ = -1;
    changed_ = false;
}

// The redo list goes: the step starts a new line of play.
void PlayHistory::keepStep() {
    positions_.erase(positions_.begin() + present_ + 1, positions_.end());
    positions_.push_back(model_.snapshot());
    ++present_;
    changed_ = false;
}

void PlayHistory::finishClock() {
    for (int i = 0; model_.animating && i < kMaxFinishingTicks; ++i) model_.apply({PlayActionKind::kTick});
}

bool PlayHistory::undo() {
    if (model_.closed) return false;
    finishClock();
    if (present_ <= 0) return false;
    --present_;
    model_.restore(positions_[std::size_t(present_)]);
    return true;
}

bool PlayHistory::redo() {
    if (model_.closed) return false;
    finishClock();
    if (present_ < 0 || present_ + 1 >= int(positions_.size())) return false;
    ++present_;
    model_.restore(positions_[std::size_t(present_)]);
    return true;
}

void PlayHistory::settle() {
    if (present_ >= 0 && changed_) keepStep();
}

bool PlayHistory::resume(const std::vector<PlaySnapshot>& positions, int present) {
    if (present < 0 || present >= int(positions.size())) return false;
    positions_.assign(positions.begin(), positions.end());
    present_ = present;
    changed_ = false;
    model_.restore(positions_[std::size_t(present_)]);
    return true;
}

void PlayHistory::dealStarted(const DealIdentity& /*deal*/) {
    forget();
    positions_.push_back(model_.snapshot());
    present_ = 0;
}

void PlayHistory::moveMade(const RunMove& /*move*/) {
    if (present_ >= 0) changed_ = true;
}

void PlayHistory::blockSentUp(int /*column*/, int /*size*/, int /*colour*/) {
    if (present_ >= 0) changed_ = true;
}

void PlayHistory::actionFinished(PlayActionKind kind) {
    if (kind == PlayActionKind::kChangeSize) return forget();
    // The quit has ended the game: its last step was taken before (settle).
    if (kind == PlayActionKind::kQuit) return;
    // Between two animations of a sweep on the clock the next has already
    // started, so a stopped clock is the end of the step.
    if (changed_ && !model_.animating) keepStep();
}

}  // namespace quorvel
