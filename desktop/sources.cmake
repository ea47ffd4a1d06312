# The Qt Widgets front end, and the Qt drawing and SDL2 audio it shares with
# the headless front end.
set(DESKTOP_SOURCES desktop/DesktopFrontEnd.cpp desktop/QtDrawing.cpp desktop/SdlSound.cpp
  desktop/SessionEnd.cpp desktop/StartUpWarmUp.cpp desktop/PlayersBar.cpp)
