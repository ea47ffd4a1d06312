#pragma once
// tests/support/ owns what the test binaries and benchmarks share: the
// fixtures (DealFixture.h without Qt, GameFixture.h, ScreenFixture.h), the
// hand-made board, the counting allocator and this headless start; all in
// namespace quorvel::test. Helpers used by core tests include no Qt.
//
// The one way tests and benchmarks start the application, once per process:
// on a front end without windows. Which one is the binary's choice: it links
// StartHeadless.cpp (headless/, no Qt: the rules) or StartOffscreen.cpp (the
// desktop's offscreen drawing, as quorvel-cli runs it: the pixels).
#include "headless/Recorders.h"
#include "platform/Application.h"

namespace quorvel::test {

// Defined by StartHeadless.cpp or StartOffscreen.cpp.
void startTestFrontEnd(int& argc, char** argv);

inline void startHeadless() {
    static bool started = false;
    if (started) return;
    started = true;
    static int argc = 1;
    static char name[] = "quorvel_tests";
    static char* argv[] = {name, nullptr};
    startTestFrontEnd(argc, argv);
}

// Nothing is heard and no message box waits for a person: sounds are
// recorded (played from `wavesDir` when given, so that the calls succeed)
// and message boxes too.
inline void recordSoundsAndMessages(const char* wavesDir = nullptr) {
    platform::setSoundRecorder(true, wavesDir);
    platform::setMessageRecorder(true);
}

}  // namespace quorvel::test
