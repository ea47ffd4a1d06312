# The window-system model: no Qt, no SDL (platform/FrontEnd.h is its seam).
set(PLATFORM_SOURCES platform/FrontEnd.cpp platform/Application.cpp platform/Canvas.cpp platform/CanvasMemory.cpp
  platform/Controls.cpp platform/Form.cpp platform/Timer.cpp platform/Region.cpp
  platform/Sound.cpp platform/Dialogs.cpp platform/IniFile.cpp platform/Zoom.cpp
  platform/PlayersBar.cpp platform/WaveFile.cpp platform/ControlFace.cpp
  platform/LabelBackdrops.cpp)
