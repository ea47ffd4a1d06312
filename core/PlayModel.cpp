// The play model's entry: one action in, its rules applied, the observers
// told that it finished. Also the options, the quit, snapshots and the
// table of observers.
#include "core/PlayModel.h"

namespace quorvel {

const char* cueWave(Cue cue) {
    switch (cue) {
        case Cue::kSelect: return "select.wav";
        case Cue::kUnselect: return "unselect.wav";
        case Cue::kMove: return "move.wav";
        case Cue::kSnapTo: return "snapto.wav";
        case Cue::kMissBase: return "missbase.wav";
        case Cue::kSolved: return "solved.wav";
        case Cue::kSweep: return "sweep.wav";
        case Cue::kNext: return "next.wav";
    }
    return "";
}

// Whatever the action did, actionFinished goes out last, once the board and offers are settled;
// PlayHistory relies on this to keep one position per step.
void PlayModel::apply(const PlayAction& action) {
    switch (action.kind) {
        case PlayActionKind::kChooseColumn: chooseColumn(action.value); break;
        case PlayActionKind::kMoveUp:
            // With a column still selected, chooseColumn would take this one as the target of a
            // run move.
            board.selectedColumn = -1;
            chooseColumn(action.value);
            break;
        case PlayActionKind::kHint: hintAction(); break;
        case PlayActionKind::kSweep: sweepButton(); break;
        case PlayActionKind::kQuickStart: abandon(AbandonReason::kQuickStart); quickStart(action.value != 0); break;
        case PlayActionKind::kGo: abandon(AbandonReason::kNewDeal); newDeal(); break;
        case PlayActionKind::kAgain: abandon(AbandonReason::kAgain); replayDeal(); break;
        case PlayActionKind::kChangeSize:
            abandon(AbandonReason::kSizeChange);
            changeGameSize(action.value);
            break;
        case PlayActionKind::kTick: tick(); break;
        case PlayActionKind::kSetSound: setSound(action.value != 0); break;
        case PlayActionKind::kSetAuto: setAuto(action.value != 0); break;
        case PlayActionKind::kQuit: quit(); break;
    }
    publish([&](PlayObserver& o) { o.actionFinished(action.kind); });
}

// A won game has already cleared inProgress_, so a later GO or quit doesn't report it as abandoned
// too.
void PlayModel::abandon(AbandonReason why) {
    if (!inProgress_) return;
    inProgress_ = false;
    publish([&](PlayObserver& o) { o.gameAbandoned(why); });
}

void PlayModel::setSound(bool on) { rules.soundOn = on; }

void PlayModel::setAuto(bool on) {
    // Set before the checks below, since sweepCheck makes no offer while autoOn is 0.
    rules.autoOn = on;
    if (on) {
        refreshHintBar();
        board.topSum = board.sumTops();
        if (sweepCheck()) offerSweep();
    } else {
        setSweepOffer(false);
        showHintBar(true);
    }
}

void PlayModel::quit() {
    abandon(AbandonReason::kQuit);
    // From here startQueueAnimation returns at once, so the clock stopped below stays stopped.
    closed = 1;
    stopAnimation();
}

PlaySnapshot PlayModel::snapshot() const {
    // Filled by position: the order must match PlaySnapshot's fields, and swapped flags would
    // still compile.
    return PlaySnapshot{board, deal_, sweepOffered, quickStartOffered, dealSearched, inProgress_, shown};
}

void PlayModel::restore(const PlaySnapshot& s) {
    // The clock, queue and sweep belong to the position being left; a later tick would draw its
    // queued moves over the restored board.
    stopAnimation();
    autoQueueLength = 0;
    sweeping = 0;
    board = s.board;
    deal_ = s.deal;
    setSweepOffer(s.sweepOffered != 0);
    setQuickStartOffer(s.quickStartOffered != 0);
    dealSearched = s.dealSearched != 0;
    inProgress_ = s.inProgress != 0;
    if (s.shown.freeCount < 0)
        view_->showNoCount(Counter::kFree);
    else
        view_->showCount(Counter::kFree, s.shown.freeCount);
    shown.freeCount = s.shown.freeCount;
    view_->showCount(Counter::kMoves, board.movesMade);
    // Tops are row indexes, -1 for an empty column, so adding one per column gives the blocks
    // left: tops 2, 0 and -1 sum to 1, plus 3 columns makes 4.
    view_->showCount(Counter::kToGo, board.sumTops() + board.columnCount);
    // The parameter means clear, the opposite of the stored flag.
    showHintBar(s.shown.hintBar == 0);
    // Hidden before the board is drawn again, shown after it: the offer's
    // marks are drawn over the board.
    if (!s.shown.sweepOffer) hideSweepOffer();
    shown.win = s.shown.win;
    view_->positionRestored();
    if (s.shown.sweepOffer) showSweepOffer();
    // Stored 1 is kByPlayer and 2 is kBySweep. The view is called directly because win() could
    // publish gameWon again.
    if (s.shown.win) view_->showWin(WinKind(s.shown.win - 1));
    publish([](PlayObserver& o) { o.positionRestored(); });
}

// An observer added twice takes two slots and hears each event twice; removeObserver empties both.
bool PlayModel::addObserver(PlayObserver& observer) {
    for (PlayObserver*& slot : observers_)
        if (!slot) {
            slot = &observer;
            return true;
        }
    return false;
}

void PlayModel::removeObserver(PlayObserver& observer) {
    for (PlayObserver*& slot : observers_)
        if (slot == &observer) slot = nullptr;
}

}  // namespace quorvel
