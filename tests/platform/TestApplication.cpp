// Every platform test runs with the application started headless, on Qt's
// offscreen platform, as the headless driver runs it.
#include <gtest/gtest.h>

#include "platform/Application.h"

namespace {

class HeadlessApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        platform::initializeApplication(argc, argv, true);
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new HeadlessApplication);

}  // namespace
