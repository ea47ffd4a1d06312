// The play actions TJForm makes for its handlers and tests: a column chosen,
// the animation clock's tick, undo and redo. The play model does the rest.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::clickColumn(int column) { play.apply({PlayActionKind::kChooseColumn, column}); }

void TJForm::Timer1Timer() { play.apply({PlayActionKind::kTick}); }

void TJForm::undo() {
    if (history.undo()) records.undoUsed();
}

void TJForm::redo() { history.redo(); }

}  // namespace quorvel
