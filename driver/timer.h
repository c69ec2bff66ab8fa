// The 24 Hz tick and the frame schedule every scene keeps to.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/resume.h"

// Ticks since InitTimer; written only by the tick, read afresh at every test.
extern std::atomic<std::int32_t> Counter;
// Frame waits since the program started; never reset, also the show's animation clock.
extern std::int32_t frameja;
// Counter at the first frame wait: the origin of the schedule.
extern std::int32_t timer;

void TimerCallback();
// Sets Counter to 0 and registers TimerCallback at `tickspersecond` Hz with the sound kit.
void InitTimer(int tickspersecond);
void DeinitTimer();
int Count();
// A second tick handler; nothing registers or calls it.
void TimerHandler(...);
void TimerHandler_end();

// The frame wait: returns when frame number frameja + 1 is due, and counts it.
void WaitOne();
// The frame wait in the halves a resumable routine takes it in (WAIT_ONE): count the frame,
// wait until WaitOneOver(), then trace it.
void WaitOneBegin();
bool WaitOneOver();
void WaitOneEnd();
#define WAIT_ONE(s, n)                  \
  do {                                  \
    WaitOneBegin();                     \
    YIELD_UNTIL(s, n, WaitOneOver());   \
    WaitOneEnd();                       \
  } while (0)
// 1 when the coming frame's tick is already over and it is to be skipped.
int NeedSkip();
