set(DEALS_SOURCES deals/Dealing.cpp deals/Replay.cpp)
