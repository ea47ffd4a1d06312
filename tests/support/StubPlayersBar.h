#pragma once
// A stand-in for the game behind the player's bar: it notes every call, and
// answers as the game would, pushing the bar's next state after each.
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/PlayersBar.h"

namespace quorvel::test {

// The state a bar shows in its tests and pictures.
inline platform::PlayersBarState sampleBarState() {
    platform::PlayersBarState state;
    state.canUndo = true;
    state.canRedo = false;
    state.dealCode = "4ABCDEFGH";
    state.light = platform::SolverLight::Winnable;
    state.fewestMoves = 7;
    state.canShowMove = true;
    state.canContinue = true;
    return state;
}

class StubPlayersBar : public platform::PlayersBarHandler {
    platform::TForm& form_;

public:
    // A code the stub refuses, and what it says of it.
    static constexpr const char* kRefusedCode = "BAD";
    static constexpr const char* kRefusal = "A code has 9 letters and digits; BAD has 3.";

    explicit StubPlayersBar(platform::TForm& form, platform::PlayersBarState state = sampleBarState())
        : form_(form), state(state) {}
    ~StubPlayersBar() override { platform::showPlayersBar(form_, nullptr, state); }

    void push() { platform::showPlayersBar(form_, this, state); }

    void undo() override { note("undo"); }
    void redo() override { note("redo"); }
    std::string playCode(const std::string& code) override {
        note("playCode " + code);
        if (code == kRefusedCode) return kRefusal;
        state.dealCode = code;
        push();
        return std::string();
    }
    void showMove() override { note("showMove"); }
    void continueGame() override { note("continue"); }
    platform::PlayersBarStatistics statistics() override {
        note("statistics");
        platform::PlayersBarStatistics s;
        s.rows = {{3, 12, 9, 2, 3, 5, 14, 4}, {4, 5, 2, 0, 0, 1, 31, 11}, {5, 1, 0, 0, 0, 0, -1, 0}};
        return s;
    }
    void setBarHidden(bool hidden) override {
        note(hidden ? "hide" : "show");
        state.hidden = hidden;
        push();
    }

    std::vector<std::string> calls;
    platform::PlayersBarState state;

private:
    void note(const std::string& call) { calls.push_back(call); }
};

}  // namespace quorvel::test
