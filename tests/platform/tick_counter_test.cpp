// The tick counted from the audio frames played: where each tick falls, at whole and at
// fractional periods, across a restart and a stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/tick_counter.h"

namespace {

constexpr int kRate = 48000;

// The frames (from the start) at which ticks come, playing `chunk` frames at a time up to `end`.
std::vector<std::int64_t> TickFrames(unsigned millihertz, std::int64_t start, int chunk, std::int64_t end) {
  TickCounter counter(kRate);
  counter.Start(millihertz, start);
  std::vector<std::int64_t> frames;
  for (std::int64_t played = start; played < end;) {
    played += chunk;
    for (int came = counter.PlayedTo(played); came > 0; came--) frames.push_back(played - start);
  }
  return frames;
}

TEST(TickCounter, TicksComeAtTheFrameTheyAreDue) {
  const struct {
    const char* name;
    unsigned millihertz;
    std::int64_t played;  // frames since the start
    int ticks;            // that have come by then
  } cases[] = {
      {"24 Hz: a frame short of the first", 24000, 1999, 0},
      {"24 Hz: the first at its very frame", 24000, 2000, 1},
      {"24 Hz: a frame short of the second", 24000, 3999, 1},
      {"24 Hz: the second", 24000, 4000, 2},
      {"24 Hz: a minute", 24000, 60 * kRate, 60 * 24},
      {"70 Hz (685.714 frames): the first not before frame 686", 70000, 685, 0},
      {"70 Hz: the first", 70000, 686, 1},
      {"70 Hz: the second at 1371.43, frame 1372", 70000, 1371, 1},
      {"70 Hz: the second", 70000, 1372, 2},
      {"70 Hz: a minute, no drift", 70000, 60 * kRate, 60 * 70},
      {"7 Hz (6857.142 frames): the seventh at 48000", 7000, 48000, 7},
      {"7 Hz: not at 47999", 7000, 47999, 6},
      {"no tick at 0 millihertz", 0, 10 * kRate, 0},
  };
  for (const auto& c : cases) {
    for (const std::int64_t start : {std::int64_t{0}, std::int64_t{123457}}) {
      TickCounter counter(kRate);
      counter.Start(c.millihertz, start);
      EXPECT_EQ(counter.PlayedTo(start + c.played), c.ticks) << c.name << ", started at " << start;
      EXPECT_EQ(counter.PlayedTo(start + c.played), 0) << c.name << ": a tick comes once";
    }
  }
}

// The n-th tick comes with the frame that reaches n periods (in thousandths of a frame,
// rounded down), however the frames are handed out: a chunk of the device's, a frame at a time.
TEST(TickCounter, TheNthTickFallsAtNPeriodsRoundedUp) {
  for (const unsigned millihertz : {24000u, 70000u, 18200u, 1000u, 23999u}) {
    const std::int64_t periodMilli = std::int64_t{kRate} * 1000000 / millihertz;
    for (const int chunk : {1, 256, 1024}) {
      const std::vector<std::int64_t> frames = TickFrames(millihertz, 5000, chunk, 5000 + 20 * kRate);
      ASSERT_FALSE(frames.empty());
      for (std::size_t i = 0; i < frames.size(); i++) {
        const std::int64_t due = ((static_cast<std::int64_t>(i) + 1) * periodMilli + 999) / 1000;
        // The chunk that reaches the due frame brings the tick.
        EXPECT_GE(frames[i], due) << millihertz << " mHz, chunk " << chunk << ", tick " << i + 1;
        EXPECT_LT(frames[i], due + chunk) << millihertz << " mHz, chunk " << chunk << ", tick " << i + 1;
      }
    }
  }
}

TEST(TickCounter, AHandOverStartsAWholePeriodBeforeTheNextTick) {
  TickCounter counter(kRate);
  counter.Start(24000, 0);
  EXPECT_EQ(counter.PlayedTo(3000), 1);
  // A seek's hand-over at frame 3000: its tick just came there, so the half period already
  // played of the old count is not the new one's.
  counter.Start(24000, 3000);
  EXPECT_EQ(counter.PlayedTo(4000), 0);
  EXPECT_EQ(counter.PlayedTo(4999), 0);
  EXPECT_EQ(counter.PlayedTo(5000), 1);
  // At another rate from there.
  counter.Start(12000, 5000);
  EXPECT_EQ(counter.PlayedTo(8999), 0);
  EXPECT_EQ(counter.PlayedTo(9000), 1);
  // A long silence of the caller brings every tick due at once.
  EXPECT_EQ(counter.PlayedTo(9000 + 10 * 4000), 10);
}

TEST(TickCounter, StoppedCountsNothing) {
  TickCounter counter(kRate);
  EXPECT_FALSE(counter.Counting());
  EXPECT_EQ(counter.PlayedTo(100000), 0);
  counter.Start(24000, 0);
  EXPECT_TRUE(counter.Counting());
  counter.Stop();
  EXPECT_FALSE(counter.Counting());
  EXPECT_EQ(counter.PlayedTo(100000), 0);
  // Started again at a later frame, the frames before do not count.
  counter.Start(24000, 100000);
  EXPECT_EQ(counter.PlayedTo(101999), 0);
  EXPECT_EQ(counter.PlayedTo(102000), 1);
}

}  // namespace
