// The show's tick counted from the audio frames played.
#include "platform/tick_counter.h"

void TickCounter::Start(unsigned millihertz, std::int64_t frame) {
  // Widened before multiplying, since 48000 * 1000000 overflows a 32-bit int; at 70000 millihertz
  // the period is 685714.
  periodMilli_ = millihertz ? static_cast<std::int64_t>(frameRate_) * 1000000 / millihertz : 0;
  startFrame_ = frame;
  nextMilli_ = periodMilli_;
}

int TickCounter::PlayedTo(std::int64_t frame) {
  if (!periodMilli_) return 0;
  int came = 0;
  // With period 685714, frame 685 brings no tick and 686 the first; a call that first comes at
  // 1372 returns 2.
  while ((frame - startFrame_) * 1000 >= nextMilli_) {
    nextMilli_ += periodMilli_;
    came++;
  }
  return came;
}
