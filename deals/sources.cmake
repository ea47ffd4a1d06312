set(DEALS_CORE_SOURCES deals/DealTables.cpp deals/LayoutTable5.cpp deals/SizeSetup.cpp
  deals/DealGenerator.cpp deals/DealSequence.cpp deals/DealSearch.cpp)
set(DEALS_WINDOW_SOURCES deals/Dealing.cpp deals/Replay.cpp)
