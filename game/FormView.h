#pragma once
// TJForm's side of the play model: the view that turns the model's calls
// into today's drawing, sound and label changes of the game window.
#include "core/PlayView.h"

namespace quorvel {

class TJForm;

class FormView final : public PlayView {
public:
    explicit FormView(TJForm& form) : form_(form) {}

    void cue(Cue cue) override;
    void drawBlock(int column, int row, bool outlined) override;
    void eraseBlock(int column, int row) override;
    void drawHintMark(int column, int row) override;
    void drawPassedHintMark(int column, int row) override;
    void drawAllHintMarks() override;
    void drawEmptyColumn(int column) override;
    void drawBaseBlock(int colour, int size) override;
    void drawQueuedMove(const QueuedMoveUp& move) override;
    void drawDealtBoard() override;
    void drawBoardFrame() override;
    void positionRestored() override;
    void showCount(Counter counter, int value) override;
    void showNoCount(Counter counter) override;
    void showHintBar(bool clear) override;
    void showOops() override;
    void showWrong() override;
    void showSweepOffer() override;
    void hideSweepOffer() override;
    void enableSweep(bool offered) override;
    void enableQuickStart(bool offered) override;
    void showWin(WinKind how) override;
    void showDealStarting() override;
    void showSizeChanging() override;
    void showSizeChanged() override;
    void redrawWindow() override;
    void dealingFailed() override;
    void startAnimationClock() override;
    void stopAnimationClock() override;

private:
    // The banners, blinking marks and messages the last game or action left.
    void hideLastMessages();

    TJForm& form_;
};

}  // namespace quorvel
