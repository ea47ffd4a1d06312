#pragma once
// The first picture of the game needs the font database, which fontconfig
// fills from the machine's font configuration: read on the game's thread
// after the window system has started, it delays the first paint. So it is
// read on a second thread while the window system starts, and the canvas's
// memory for a window the size of the screen is made ready there after it.
#include <cstddef>

namespace platform {

// Before the application object is made; the second thread goes on to
// fill Qt's font database once fontWarmUpMayUseQt() says it exists, then
// makes `canvasPixels` pixels ready for the first canvas.
void startFontWarmUp();
void fontWarmUpMayUseQt(std::size_t canvasPixels);
// Waits for the second thread. Qt's font database dies with the program's
// statics, and those made while the thread fills it go before anything
// registered at the start: so whoever ends the program calls this first
// (the event loop's return, a test run's end).
void finishFontWarmUp();

}  // namespace platform
