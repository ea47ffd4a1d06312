// The play actions TJForm makes for its handlers and tests: a column chosen
// and the animation clock's tick. The play model does the rest.
#include "game/QuorvelUnit.h"

namespace quorvel {

void TJForm::clickColumn(int column) { play.apply({PlayActionKind::kChooseColumn, column}); }

void TJForm::Timer1Timer() { play.apply({PlayActionKind::kTick}); }

}  // namespace quorvel
