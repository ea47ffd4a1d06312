#pragma once
// The player's bar: undo, redo, the deal's code, the solver's light and the
// statistics, beside the window design (below the game's window on the
// desktop, in the page's bar in the browser). The game pushes what the bar
// shows; the front end shows it in its own widgets and calls the game's
// handler, on the game's thread and between two events, when the player
// uses the bar. No Qt here: the game and every front end share this seam.
//
// A window without a handler has no bar: the window is exactly its design.
#include <string>
#include <vector>

namespace platform {

class TForm;

// One size's figures in the statistics box; -1: none yet.
struct PlayersBarStatisticsRow {
    int size = 3;
    int played = 0;
    int won = 0;
    int sweepWins = 0;
    int streak = 0;
    int bestStreak = 0;
    int fewestMoves = -1;
    int undos = 0;
};

struct PlayersBarStatistics {
    std::vector<PlayersBarStatisticsRow> rows;  // one a size, smallest first
};

enum class SolverLight {
    Off,       // nothing to say (no deal yet, a game won)
    Thinking,  // the solver is at work on this position
    Winnable,
    Lost,      // can no longer be won
};

struct PlayersBarState {
    bool canUndo = false;
    bool canRedo = false;
    std::string dealCode;  // empty before the first deal
    // The solver's light (its words: playersBarLightText).
    SolverLight light = SolverLight::Off;
    int fewestMoves = -1;  // with a Winnable light: the fewest moves to a win, -1 not known yet
    // Said once, after the move that lost a winnable game ("That move lost
    // the game: U undoes it."); empty shows none.
    std::string warning;
    bool canShowMove = false;
    bool canContinue = false;  // a game kept at the last quit can come back
    bool hidden = false;       // the player's kept choice
    bool operator==(const PlayersBarState&) const = default;
};

// What the player asked for on the bar. Each call comes on the game's
// thread; the game pushes the bar's new state as it does after any action.
class PlayersBarHandler {
public:
    virtual ~PlayersBarHandler() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // Plays the deal of that code; the text says why a code was refused
    // (empty: played).
    virtual std::string playCode(const std::string& code) = 0;
    virtual void showMove() = 0;
    virtual void continueGame() = 0;
    virtual PlayersBarStatistics statistics() = 0;
    // The player hid the bar or brought it back: the choice to keep.
    virtual void setBarHidden(bool hidden) = 0;
};

// "thinking...", "winnable", "winnable in 7", "can no longer be won"; empty
// with the light off. Both front ends say it in these words.
std::string playersBarLightText(const PlayersBarState& state);

// The bar of `form`'s window shows `state` and calls `handler` (which must
// outlive the bar, or be replaced by null first). A null handler takes the
// bar away. Call it whenever the state changes.
void showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state);

}  // namespace platform
