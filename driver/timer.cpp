// The 24 Hz tick and the frame schedule: Counter, frameja, timer, WaitOne and NeedSkip.
#include "driver/timer.h"

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/sound.h"
#include "platform/trace.h"

// Frames are held to ticks counted from one fixed origin, so a late frame does not shift the ones
// after it.
std::atomic<std::int32_t> Counter{0};
std::int32_t frameja = 0;
std::int32_t timer = 0;

void TimerCallback() { Counter.store(Counter.load() + 1); }

void InitTimer(int tickspersecond) {
  Counter = 0;
  MIDASsetTimerCallbacks(static_cast<unsigned>(tickspersecond) * 1000, 0, TimerCallback, nullptr, nullptr);
}

void DeinitTimer() {}

int Count() { return Counter; }

void TimerHandler(...) { Counter.store(Counter.load() + 1); }

void TimerHandler_end() {}

void WaitOneBegin() {
  machine.waiting = Waiting::kTime;
  // Must come before the increment, because a zero count marks the first wait.
  if (frameja == 0) timer = Counter;
  frameja++;
}

// With timer 100, the third wait ends at tick 103, or at once if Counter is already past it.
bool WaitOneOver() { return Counter - timer >= frameja; }

void WaitOneEnd() { Trace("wait %d %d", frameja, Counter - timer); }

void WaitOne() {
  WaitOneBegin();
  while (!WaitOneOver()) Idle();
  WaitOneEnd();
}

// After that third wait, tick 103 gives 0 and tick 104 gives 1.
int NeedSkip() { return frameja < Counter - timer ? 1 : 0; }
