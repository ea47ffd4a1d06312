// The pixels' binaries (and the benchmarks) run on the desktop's offscreen
// front end, as quorvel-cli does: Qt's text and pictures, no window.
#include "desktop/OffscreenFrontEnd.h"
#include "support/HeadlessApplication.h"

void quorvel::test::startTestFrontEnd(int& argc, char** argv) { platform::startOffscreenFrontEnd(argc, argv); }
