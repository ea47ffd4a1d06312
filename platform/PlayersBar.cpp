// The player's bar goes to the front end in use.
#include "platform/PlayersBar.h"

#include "platform/FrontEnd.h"

namespace platform {

void showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state) {
    frontEnd().showPlayersBar(form, handler, state);
}

std::string playersBarLightText(const PlayersBarState& state) {
    switch (state.light) {
        case SolverLight::Off: break;
        case SolverLight::Thinking: return "thinking...";
        case SolverLight::Winnable:
            // Whether it can be won is known before how few moves it takes.
            return state.fewestMoves < 0 ? "winnable" : "winnable in " + std::to_string(state.fewestMoves);
        case SolverLight::Lost: return "can no longer be won";
    }
    return std::string();
}

}  // namespace platform
