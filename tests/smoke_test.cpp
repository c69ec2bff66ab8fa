// The build's own first check: the show's tables and the virtual machine are there.
#include <gtest/gtest.h>

#include "driver/entry.h"

TEST(Tables, SinPeaksFallShort) {
  BuildTables();
  EXPECT_EQ(Sin[256], 255);
  EXPECT_EQ(Sin[768], -255);
}
