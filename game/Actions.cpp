// The play actions TJForm makes for its handlers and tests: a column chosen,
// the animation clock's tick, undo and redo. The play model does the rest.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::clickColumn(int column) { play.apply({PlayActionKind::kChooseColumn, column}); }

void TJForm::Timer1Timer() { play.apply({PlayActionKind::kTick}); }

// A position put back is not an action of the model: the live solver and
// the bar are told of it here.
void TJForm::undo() {
    if (history.undo()) records.undoUsed();
    live.positionRestored();
}

void TJForm::redo() {
    history.redo();
    live.positionRestored();
}

}  // namespace quorvel
