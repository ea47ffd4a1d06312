set(SCREEN_CORE_SOURCES screen/ShapeGeometry.cpp screen/FrameGeometry.cpp)
set(SCREEN_WINDOW_SOURCES screen/Layout.cpp screen/Regions.cpp screen/BoardDrawing.cpp
  screen/CylinderDrawing.cpp)
