set(SCREEN_SOURCES screen/Layout.cpp screen/Regions.cpp screen/BoardDrawing.cpp
  screen/CylinderDrawing.cpp)
