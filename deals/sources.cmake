set(DEALS_SOURCES deals/DealActions.cpp)
