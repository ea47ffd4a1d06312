// The rules' binaries run on the headless front end: no Qt, no SDL.
#include "headless/HeadlessFrontEnd.h"
#include "support/HeadlessApplication.h"

void quorvel::test::startTestFrontEnd(int& argc, char** argv) {
    (void)argc, (void)argv;
    platform::startHeadlessFrontEnd();
}
