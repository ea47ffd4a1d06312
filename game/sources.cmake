set(GAME_SOURCES game/MoveUp.cpp game/StackMoves.cpp game/PlayAids.cpp)
