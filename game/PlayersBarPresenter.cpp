// The player's bar's state from the game (the history, the deal, the live
// solver) and the game's answers to the bar's buttons.
#include "game/PlayersBarPresenter.h"

#include "core/DealCode.h"
#include "game/QuorvelUnit.h"

namespace quorvel {

// Turns the game's state into what the bar shows, and the bar's presses into calls on the form.
// The solver calls back after an action or a new verdict; the callbacks settle the warning and any
// outline, then refresh() builds a state and hands it to the platform only if it differs from the
// last one pushed.
const char* const kLosingMoveWarning = "That move lost the game: U undoes it.";

namespace {

platform::SolverLight lightOf(const LiveVerdict& v) {
    if (v.idle) return platform::SolverLight::Off;
    if (!v.known()) {
        // A search that ended without a verdict (its tables ran out) has
        // nothing to say.
        return v.current && v.final ? platform::SolverLight::Off : platform::SolverLight::Thinking;
    }
    switch (v.answer.verdict) {
        case SolverVerdict::kWinnable: return platform::SolverLight::Winnable;
        case SolverVerdict::kLost: return platform::SolverLight::Lost;
        case SolverVerdict::kUnknown:
        case SolverVerdict::kBadPosition: break;
    }
    return platform::SolverLight::Off;
}

}  // namespace

// The form builds this member before closing and keptBar, which state() reads, so the constructor
// only registers itself and pushes nothing.
PlayersBarPresenter::PlayersBarPresenter(TJForm& form, LiveSolver& live) : form_(form), live_(live) {
    live_.setListener(this);
}

PlayersBarPresenter::~PlayersBarPresenter() {
    live_.setListener(nullptr);
    // The form declares keptBar after this member, so it is already destroyed here: an empty state
    // goes out, not one from state().
    if (barShown_) platform::showPlayersBar(form_, nullptr, platform::PlayersBarState{});
}

void PlayersBarPresenter::showBar() {
    barShown_ = true;
    refresh();
}

platform::PlayersBarState PlayersBarPresenter::state() const {
    platform::PlayersBarState s;
    s.canUndo = form_.history.undoCount() > 0;
    s.canRedo = form_.history.redoCount() > 0;
    s.dealCode = dealCode(form_.play.deal());  // empty before the first deal
    const LiveVerdict v = live_.verdict();
    s.light = lightOf(v);
    if (s.light == platform::SolverLight::Winnable) s.fewestMoves = v.answer.fewestMoves;
    s.warning = warning_;
    // Still offered while the solver is thinking, since showMove() asks for an answer itself.
    s.canShowMove = !v.idle && s.light != platform::SolverLight::Lost && !form_.closing;
    s.canContinue = form_.records.hasKeptGame();
    s.hidden = form_.keptBar == "hidden";
    return s;
}

void PlayersBarPresenter::refresh() {
    if (!barShown_) return;
    const platform::PlayersBarState s = state();
    // The first push must go out even when the state equals the default pushed_, hence the
    // separate flag.
    if (pushedOnce_ && s == pushed_) return;
    pushed_ = s;
    pushedOnce_ = true;
    platform::showPlayersBar(form_, this, s);
}

// ---- The bar's buttons ----------------------------------------------------------------

void PlayersBarPresenter::undo() { form_.undo(); }

void PlayersBarPresenter::redo() { form_.redo(); }

std::string PlayersBarPresenter::playCode(const std::string& code) {
    std::string refused;
    form_.hideTransientMessages();
    // An empty result means the code was taken; otherwise it is the reason for the player.
    if (!form_.playCode(code, refused)) return refused;
    refresh();
    return std::string();
}

void PlayersBarPresenter::showMove() {
    TJForm& f = form_;
    if (f.play.animating || f.closing) return;
    const LiveVerdict v = live_.answerNow();
    // Done before the early return, so the light is brought up to date even when no move can be
    // shown.
    refresh();
    if (!v.known() || v.answer.firstAction.none()) return;
    const SolverAction a = v.answer.firstAction;
    if (a.isMoveUp()) {
        const int row = f.board.columnTop[a.from];
        if (row < 0 || !f.laidOut) return;
        unmarkMoveUp();
        f.view.drawBlock(a.from, row, true);
        if (f.board.cells[a.from][row].nextUp) f.view.drawHintMark(a.from, row);
        markedColumn_ = a.from;
        markedRow_ = row;
        return;
    }
    const int selected = f.board.selectedColumn;
    // Clicking the selected column again would put its run down. With column 2 selected and a move
    // from 5, the clicks below are 2, then 5.
    if (selected == a.from) return;
    // Another run is selected: a click on it puts it down first, so that
    // the next click selects rather than moves.
    if (selected >= 0) f.clickColumn(selected);
    f.clickColumn(a.from);
}

void PlayersBarPresenter::continueGame() {
    form_.hideTransientMessages();
    form_.resumeKeptGame();
    refresh();
}

platform::PlayersBarStatistics PlayersBarPresenter::statistics() {
    platform::PlayersBarStatistics s;
    for (int size = 3; size <= 5; ++size) {
        const SizeStatistics& figures = form_.records.statistics().of(size);
        platform::PlayersBarStatisticsRow row;
        row.size = size;
        row.played = figures.played;
        row.won = figures.won;
        row.sweepWins = figures.sweepWins;
        row.streak = figures.streak;
        row.bestStreak = figures.bestStreak;
        row.fewestMoves = figures.fewestMoves;
        row.undos = figures.undos;
        s.rows.push_back(row);
    }
    return s;
}

void PlayersBarPresenter::setBarHidden(bool hidden) {
    form_.keptBar = hidden ? "hidden" : "shown";
    refresh();
}

// ---- The live solver ------------------------------------------------------------------

void PlayersBarPresenter::liveActionFinished(bool newPosition, const LiveVerdict& left, bool byPlay) {
    unmarkMoveUp();
    if (newPosition) {
        warning_.clear();
        // Only play out of a position known to be winnable starts the watch, so leaving a lost or
        // undecided one brings no warning.
        watchForLoss_ = byPlay && left.known() && left.answer.verdict == SolverVerdict::kWinnable;
    }
    refresh();
}

void PlayersBarPresenter::liveVerdictChanged() {
    const LiveVerdict v = live_.verdict();
    // The watch outlasts changes without a known verdict; the first known one ends it, whether
    // lost or not.
    if (watchForLoss_ && v.known()) {
        if (v.answer.verdict == SolverVerdict::kLost) warning_ = kLosingMoveWarning;
        watchForLoss_ = false;
    }
    refresh();
}

// The outline goes as soon as anything happens: drawn plain again while
// the block still stands on top, unselected.
void PlayersBarPresenter::unmarkMoveUp() {
    const int c = markedColumn_, row = markedRow_;
    markedColumn_ = markedRow_ = -1;
    TJForm& f = form_;
    // The board may have changed since the outline was drawn: the column may no longer exist, or a
    // block marked at row 3 may be gone with the top now at 2. A selected column keeps its
    // outline, which now belongs to the selection.
    if (c < 0 || c >= f.board.columnCount || f.board.columnTop[c] != row || f.board.selectedColumn == c ||
        !f.laidOut)
        return;
    f.view.drawBlock(c, row, false);
    if (f.board.cells[c][row].nextUp) f.view.drawHintMark(c, row);
}

}  // namespace quorvel
