#pragma once
// Steps a test takes on whatever board the game dealt.
#include "game/QuorvelUnit.h"

namespace quorvel::test {

// A run move: the first column whose top is not next to move up, onto the
// first column its run fits on. False when the board has none.
inline bool moveSomeRun(TJForm& game) {
    const Board& b = game.board;
    for (int s = 0; s < b.columnCount; ++s)
        for (int t = 0; t < b.columnCount; ++t)
            if (s != t && b.columnTop[s] >= 0 && !b.topIsNextUp(s) && b.fittingRunLength(s, t) > 0) {
                game.clickColumn(s);
                game.clickColumn(t);
                return true;
            }
    return false;
}

}  // namespace quorvel::test
