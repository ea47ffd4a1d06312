# The core: board and its moves, size set-up and tables, deals, screening,
# search, geometry. Standard library only.
set(CORE_SOURCES core/Board.cpp core/BoardInvariants.cpp
  core/DealTables.cpp core/LayoutTable5.cpp core/SizeSetup.cpp core/DealGenerator.cpp
  core/DealSequence.cpp core/DealSearch.cpp core/DealScreening.cpp
  core/ShapeGeometry.cpp core/FrameGeometry.cpp
  core/PlayModel.cpp core/PlayColumns.cpp core/PlayMoveUps.cpp core/PlaySweep.cpp
  core/PlayDealing.cpp core/PlayHistory.cpp
  core/DealCode.cpp core/FieldReader.cpp core/Statistics.cpp
  core/PositionText.cpp core/KeptGame.cpp
  core/SolverPosition.cpp core/Solver.cpp core/SolverSamples.cpp)
