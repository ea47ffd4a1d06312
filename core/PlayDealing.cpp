// GO, Again, the quick start and the change of game size. GO deals the next
// screened deal of the size's sequence and steps the sequence on for the
// next one.
#include "core/PlayModel.h"

namespace quorvel {

void PlayModel::setQuickStartOffer(bool offered) {
    quickStartOffered = offered;
    view_->enableQuickStart(offered);
}

// What the last game left showing goes, once per deal: the attempts the
// screening rejects change only the data they dealt.
void PlayModel::clearForDeal() {
    stopAnimation();
    autoQueueLength = 0;
    view_->showDealStarting();
    shown.win = 0;
    setQuickStartOffer(true);
    setSweepOffer(false);
    shown.freeCount = -1;
    view_->showNoCount(Counter::kFree);
    sweeping = 0;
    view_->showCount(Counter::kMoves, 0);
    showHintBar(true);
    view_->showCount(Counter::kToGo, board.gameSize * board.gameSize);
}

void PlayModel::showDeal(int freeBase, DealVerdict verdict) {
    shown.freeCount = freeBase - board.topSum;
    view_->showCount(Counter::kFree, shown.freeCount);
    if (verdict == DealVerdict::kAccepted) setQuickStartOffer(false);
    dealSearched = verdict == DealVerdict::kSearched;
    if (rules.autoOn) refreshHintBar();
    board.movesMade = 0;  // the search counted its trial moves here
    view_->drawBoardFrame();
    cue(Cue::kNext);
    view_->drawDealtBoard();
}

void PlayModel::newDeal() {
    Board& b = board;
    DealEngine& d = deals;
    const int n = b.gameSize;
    // Minus topSum after the free blocks are taken off: the blocks free at the start.
    const int freeBase = n * n - b.columnCount;

    clearForDeal();
    DealVerdict verdict;
    for (;;) {
        b.movesMade = 0;
        d.initDealTables(b);
        if (!d.makeLayout(b)) view_->dealingFailed();
        if (closed) return;
        verdict = screenNewDeal(b, d, search);
        if (isAccepted(verdict)) break;
        // Rejected: the sequence moves on only by the size rotation and what
        // the sequence step changes.
        d.stepSizeRotation(b);
    }

    d.storePrevRecord(n);
    deal_.size = n;
    for (int i = 0; i < kRecordValues; ++i) deal_.values[i] = d.sequence(n).savedPrev[i];
    showDeal(freeBase, verdict);

    d.stepForNextDeal(b);
    d.storeCurrRecord(n);
    inProgress_ = true;
    publish([&](PlayObserver& o) { o.dealStarted(deal_); });
}

void PlayModel::replayDeal() {
    deals.loadPrevRecord(board.gameSize);
    view_->showNoCount(Counter::kMoves);
    view_->showNoCount(Counter::kToGo);
    deals.replayPending = 1;
    newDeal();
}

// The sequence's working values are the next GO's: they are put back after
// the deal, and the saved records are not touched.
void PlayModel::playDeal(const DealIdentity& identity) {
    if (identity.size < 3 || identity.size > 5) return;
    abandon(AbandonReason::kNewDeal);
    if (identity.size != board.gameSize) changeGameSize(identity.size);
    const int n = board.gameSize;
    std::int32_t working[kRecordLength];
    deals.workingState(n, working);
    clearForDeal();
    board.movesMade = 0;
    deals.loadRecord(n, identity.values);
    deals.initDealTables(board);
    if (!deals.makeLayout(board)) view_->dealingFailed();
    if (closed) return;
    const DealVerdict verdict = screenNewDeal(board, deals, search);
    deals.loadRecord(n, working);
    deal_ = identity;
    showDeal(n * n - board.columnCount, verdict);
    inProgress_ = true;
    publish([&](PlayObserver& o) { o.dealStarted(deal_); });
}

// Deals the current deal again and replays the path its search found. A deal
// accepted without the search has no path of its own, so nothing is
// replayed.
void PlayModel::quickStart(bool fromButton) {
    replayDeal();
    if (dealSearched) replaySearchPath();
    if (fromButton) showHintBar(true);
    if (!rules.soundOn) view_->redrawWindow();
}

// A replayed run move whose source top block has become next to move up
// (automatic moves off, or the search moved a flagged block as a run) would
// carry the flag off its block: that block is sent up instead and the replay
// stops there, since the rest of the path no longer describes the board. A
// run move whose source is already empty stops it too.
void PlayModel::replaySearchPath() {
    for (int i = 0; i < search.searchPathLength; ++i) {
        const SearchMove m = search.searchPath[i];
        if (m.to < 0) {
            board.selectedColumn = -1;
            chooseColumn(m.from);
            continue;
        }
        if (board.topIsNextUp(m.from)) {
            board.selectedColumn = -1;
            chooseColumn(m.from);
            return;
        }
        // With automatic moves off the replay sends up one block where the
        // search sent up every free one, so a later run move can find its
        // source already emptied. Selecting an empty column would make the
        // move read below its bottom cell; the path has left the board here.
        if (board.columnTop[m.from] < 0) return;
        board.selectedColumn = m.from;
        chooseColumn(m.to);
    }
}

void PlayModel::changeGameSize(int n) {
    view_->showSizeChanging();
    board.setGameSize(n);
    deals.initDealTables(board);
    deals.setUpSize(board);
    deals.loadCurrRecord(n);
    view_->showSizeChanged();
}

}  // namespace quorvel
