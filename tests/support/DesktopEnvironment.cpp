// The desktop front end's tests start it before their first test, on Qt's
// offscreen platform (the tests' environment names it).
#include <gtest/gtest.h>

#include "desktop/DesktopFrontEnd.h"
#include "desktop/StartUpWarmUp.h"

namespace quorvel::test {
namespace {

class DesktopApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quorvel_desktop_tests";
        static char* argv[] = {name, nullptr};
        platform::startDesktop(argc, argv);
    }
    void TearDown() override { platform::finishFontWarmUp(); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new DesktopApplication);

}  // namespace
}  // namespace quorvel::test
