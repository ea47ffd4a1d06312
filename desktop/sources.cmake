# The Qt Widgets front end: windows, Qt drawing, SDL2 audio.
set(DESKTOP_SOURCES desktop/DesktopFrontEnd.cpp desktop/QtDrawing.cpp desktop/SdlSound.cpp
  desktop/SessionEnd.cpp desktop/StartUpWarmUp.cpp desktop/PlayersBar.cpp
  desktop/PictureWarmUp.cpp desktop/SdlLibrary.cpp desktop/TextWarmUp.cpp)
# The headless front end drawing as the desktop does (quorvel-cli, pixel
# tests, benchmarks).
set(OFFSCREEN_SOURCES desktop/OffscreenFrontEnd.cpp)
