// The player's gate before a live backend's wait: a seek waiting returns it, a pause holds it
// with the backend's own step, else it goes on.
#include <gtest/gtest.h>

#include "platform/player.h"
#include "tests/support/player_test.h"

namespace {

// The player as the program starts: playing, no seek.
using PlayerGateTest = PlayerTest;

TEST_F(PlayerGateTest, ASeekComesBeforeAPause) {
  const struct {
    bool paused, seek;  // the player's state
    PlayerGate gate;
    const char* name;
  } cases[] = {
      {false, false, PlayerGate::kOpen, "playing"},
      {true, false, PlayerGate::kHeld, "paused"},
      {false, true, PlayerGate::kSeek, "a seek waits"},
      {true, true, PlayerGate::kSeek, "a seek waits while paused (a step)"},
  };
  for (const auto& c : cases) {
    const FreshPlayer player;
    ThePlayer().SetPaused(c.paused);
    if (c.seek) ThePlayer().Seek(100);
    EXPECT_EQ(PlayerGateNow(), c.gate) << c.name;
  }
}

TEST_F(PlayerGateTest, PlayingTheWaitGoesOnWithoutHolding) {
  int steps = 0;
  EXPECT_TRUE(PassPlayerGate([&] { steps++; }));
  EXPECT_EQ(steps, 0);
}

TEST_F(PlayerGateTest, ASeekWaitingReturnsTheWaitAtOnce) {
  ThePlayer().Seek(100);
  int steps = 0;
  EXPECT_FALSE(PassPlayerGate([&] { steps++; }));
  EXPECT_EQ(steps, 0);
}

TEST_F(PlayerGateTest, PausedTheBackendsStepRunsUntilUnpaused) {
  ThePlayer().SetPaused(true);
  int steps = 0;
  EXPECT_TRUE(PassPlayerGate([&] {
    // The viewer plays on at the third event the backend takes.
    if (++steps == 3) ThePlayer().SetPaused(false);
  }));
  EXPECT_EQ(steps, 3);
}

TEST_F(PlayerGateTest, PausedASeekEndsTheHoldAndReturnsTheWait) {
  ThePlayer().SetPaused(true);
  int steps = 0;
  EXPECT_FALSE(PassPlayerGate([&] {
    // A step of the viewer's: a seek, still paused.
    if (++steps == 2) ThePlayer().Seek(101);
  }));
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(ThePlayer().Paused());
}

}  // namespace
