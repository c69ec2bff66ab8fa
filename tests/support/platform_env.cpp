// The test program's platform, set before any test runs: the virtual machine as the backend
// and the show's fatal stops for the picture layer's failures, as show::main has them.
#include <gtest/gtest.h>

#include "driver/fatal.h"
#include "platform/machine.h"
#include "platform/virtual/virtual.h"

namespace {

class ShowPlatform : public ::testing::Environment {
public:
  void SetUp() override {
    UseBackend(&DefaultVirtualBackend());
    UseFatalStops();
  }
};

[[maybe_unused]] ::testing::Environment* const kShowPlatform =
    ::testing::AddGlobalTestEnvironment(new ShowPlatform);

}  // namespace
