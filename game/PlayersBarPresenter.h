#pragma once
// The game behind the player's bar: what the bar shows (undo and redo, the
// deal's code, the solver's light and its warning, "Show a move",
// "Continue"), pushed after every action and every verdict, and what the
// bar's buttons ask of the game. A window made without a bar has a
// presenter too, for key I, but pushes nothing.
#include <string>

#include "game/LiveSolver.h"
#include "platform/PlayersBar.h"

namespace quorvel {

class TJForm;

// Said once, right after the move that lost a game that could be won.
extern const char* const kLosingMoveWarning;

class PlayersBarPresenter final : public platform::PlayersBarHandler, public LiveSolverListener {
public:
    PlayersBarPresenter(TJForm& form, LiveSolver& live);
    ~PlayersBarPresenter() override;
    PlayersBarPresenter(const PlayersBarPresenter&) = delete;
    PlayersBarPresenter& operator=(const PlayersBarPresenter&) = delete;

    // From now on the window shows the bar (the desktop's and the
    // browser's game; not the headless driver).
    void showBar();
    // What the bar shows now (also while no bar is shown).
    platform::PlayersBarState state() const;
    // Pushes the state to the bar when it changed since the last push.
    void refresh();

    // ---- platform::PlayersBarHandler ---------------------------------------------
    void undo() override;
    void redo() override;
    std::string playCode(const std::string& code) override;
    // The first run of a shortest way selected, as a click on its column
    // would select it, or the block to send up outlined.
    void showMove() override;
    void continueGame() override;
    platform::PlayersBarStatistics statistics() override;
    void setBarHidden(bool hidden) override;

    // ---- LiveSolverListener --------------------------------------------------------
    void liveActionFinished(bool newPosition, const LiveVerdict& left, bool byPlay) override;
    void liveVerdictChanged() override;

private:
    void unmarkMoveUp();

    TJForm& form_;
    LiveSolver& live_;
    bool barShown_ = false;
    platform::PlayersBarState pushed_{};
    bool pushedOnce_ = false;
    std::string warning_;
    // The position was left by a move from one that could be won: a lost
    // verdict for it brings the warning.
    bool watchForLoss_ = false;
    // The block "Show a move" outlined, to draw plain at the next action.
    int markedColumn_ = -1;
    int markedRow_ = -1;
};

}  // namespace quorvel
