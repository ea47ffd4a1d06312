set(GAME_SOURCES game/FormView.cpp game/Actions.cpp)
