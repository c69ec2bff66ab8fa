// The show's tick counted from the audio frames played, the same for every live backend.
#pragma once
#include <cstdint>

// A tick of `millihertz` is due every frameRate * 1000 / millihertz frames. The period is kept
// in thousandths of a frame (rounded down), so that a rate that does not divide the frame rate
// (the show's rates are in millihertz) does not round each tick to a whole frame and drift
// from the music: the n-th tick after the start comes with the frame that reaches
// n * period / 1000 frames, rounded up.
class TickCounter {
public:
  explicit TickCounter(int frameRate) : frameRate_(frameRate) {}

  // The tick starts at `frame` of the backend's frame count, with a tick just arrived there:
  // the next is due a whole period later. A start, and a seek's hand-over, are the same.
  // 0 millihertz: no tick.
  void Start(unsigned millihertz, std::int64_t frame);
  void Stop() { periodMilli_ = 0; }
  bool Counting() const { return periodMilli_ != 0; }

  // The frames played have reached `frame` (counted as Start's): the ticks due by then that
  // had not come yet.
  int PlayedTo(std::int64_t frame);

private:
  int frameRate_;
  std::int64_t periodMilli_ = 0;  // frames per tick, times 1000; 0: no tick
  std::int64_t startFrame_ = 0;   // where the tick started
  std::int64_t nextMilli_ = 0;    // the next tick's place after the start, times 1000
};
