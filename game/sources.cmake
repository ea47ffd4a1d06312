set(GAME_SOURCES game/FormView.cpp game/Actions.cpp
  game/LiveSolver.cpp game/PlayersBarPresenter.cpp)
