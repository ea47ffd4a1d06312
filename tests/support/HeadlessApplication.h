#pragma once
// tests/support/ owns what the test binaries and benchmarks share: the
// fixtures (DealFixture.h without Qt, GameFixture.h, ScreenFixture.h), the
// hand-made board, the counting allocator and this headless start; all in
// namespace quorvel::test. Helpers used by core tests include no Qt.
//
// The one way tests and benchmarks start the application: on the headless
// front end (Qt's offscreen platform), as quorvel-cli runs it; once per
// process.
#include <QCoreApplication>

#include "headless/Recorders.h"
#include "platform/Application.h"

namespace quorvel::test {

inline void startHeadless() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quorvel_tests";
    static char* argv[] = {name, nullptr};
    platform::initializeApplication(argc, argv, true);
}

// Nothing is heard and no message box waits for a person: sounds are
// recorded (played from `wavesDir` when given, so that the calls succeed)
// and message boxes too.
inline void recordSoundsAndMessages(const char* wavesDir = nullptr) {
    platform::setSoundRecorder(true, wavesDir);
    platform::setMessageRecorder(true);
}

}  // namespace quorvel::test
