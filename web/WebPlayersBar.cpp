// The player's bar in the page's bar: the page shows what the game pushed,
// and its buttons come back through the input queue, so the game answers
// them between two events as it answers a key.
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/PlayersBar.h"
#include "web/WebFrontEnd.h"
#include "web/quorvel_web.h"

namespace platform {

namespace {

int lightKind(SolverLight light) {
    switch (light) {
        case SolverLight::Off: return 0;
        case SolverLight::Thinking: return 1;
        case SolverLight::Winnable: return 2;
        case SolverLight::Lost: return 3;
    }
    return 0;
}

// The text the page sent with the bar's last event (a code to play).
std::string eventText() {
    const int length = qweb_players_bar_text(nullptr, 0);
    if (length <= 0) return std::string();
    std::string text(std::size_t(length) + 1, '\0');
    qweb_players_bar_text(text.data(), length + 1);
    text.resize(std::size_t(length));
    return text;
}

void showStatistics(const PlayersBarStatistics& statistics) {
    std::vector<int> values;
    for (const PlayersBarStatisticsRow& r : statistics.rows)
        values.insert(values.end(), {r.size, r.played, r.won, r.sweepWins, r.streak, r.bestStreak, r.fewestMoves,
                                     r.undos});
    qweb_players_bar_statistics(values.data(), int(statistics.rows.size()));
}

}  // namespace

void WebFrontEnd::showPlayersBar(TForm& form, PlayersBarHandler* handler, const PlayersBarState& state) {
    if (handler == nullptr && barForm_ != &form) return;
    barForm_ = handler ? &form : nullptr;
    barHandler_ = handler;
    barState_ = state;
    showBarOnPage();
}

void WebFrontEnd::showBarOnPage() {
    const PlayersBarState& s = barState_;
    const int flags = (barHandler_ ? QWEB_BAR_SHOWN : 0) | (s.canUndo ? QWEB_BAR_CAN_UNDO : 0) |
                      (s.canRedo ? QWEB_BAR_CAN_REDO : 0) | (s.canShowMove ? QWEB_BAR_CAN_SHOW_MOVE : 0) |
                      (s.canContinue ? QWEB_BAR_CAN_CONTINUE : 0) | (s.hidden ? QWEB_BAR_HIDDEN : 0);
    qweb_players_bar(flags, s.dealCode.c_str(), playersBarLightText(s).c_str(), lightKind(s.light),
                     s.warning.c_str());
}

// A page without a game behind its bar (none offered yet, or gone) drops
// the request, as a click on nothing.
void WebFrontEnd::playersBarAsked(int action) {
    PlayersBarHandler* handler = barHandler_;
    if (handler == nullptr) return;
    switch (action) {
        case QWEB_BAR_UNDO: handler->undo(); break;
        case QWEB_BAR_REDO: handler->redo(); break;
        case QWEB_BAR_PLAY_CODE: {
            const std::string code = eventText();
            if (code.empty()) break;
            const std::string refused = handler->playCode(code);
            if (!refused.empty()) qweb_players_bar_refused(code.c_str(), refused.c_str());
            break;
        }
        case QWEB_BAR_SHOW_MOVE: handler->showMove(); break;
        case QWEB_BAR_CONTINUE: handler->continueGame(); break;
        case QWEB_BAR_STATISTICS: showStatistics(handler->statistics()); break;
        case QWEB_BAR_HIDE:
        case QWEB_BAR_SHOW:
            // Shown at once as chosen; the game keeps the choice.
            barState_.hidden = action == QWEB_BAR_HIDE;
            showBarOnPage();
            handler->setBarHidden(barState_.hidden);
            break;
        default: break;
    }
}

}  // namespace platform
