// A test case of its own player: the viewer's player fresh before it and again after it.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fresh_player.h"

// For every test that touches ThePlayer(): humppa_tests run as one program runs every case in
// one process, where a pause, a seek or keys left by one case would reach the next.
class PlayerTest : public ::testing::Test {
protected:
  void SetUp() override { fresh_.emplace(); }
  void TearDown() override { fresh_.reset(); }

private:
  std::optional<FreshPlayer> fresh_;
};
