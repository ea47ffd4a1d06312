// Every test binary that needs the window system starts the application
// headless before its first test.
#include <gtest/gtest.h>

#include "support/HeadlessApplication.h"

namespace quorvel::test {
namespace {

class HeadlessApplication : public ::testing::Environment {
public:
    void SetUp() override { startHeadless(); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new HeadlessApplication);

}  // namespace
}  // namespace quorvel::test
