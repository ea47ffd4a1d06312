set(GAME_CORE_SOURCES game/Board.cpp game/BoardInvariants.cpp)
set(GAME_WINDOW_SOURCES game/MoveUp.cpp game/StackMoves.cpp game/PlayAids.cpp)
