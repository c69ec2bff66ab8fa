// The null backend: every duty of a backend in the fewest lines, with no screen, no sound device
// and no clock; time is a counter of its own. A new backend starts as a copy of this folder.
#pragma once
#include <cstdint>

#include "platform/backend.h"

class NullBackend : public LiveBackend {
public:

  // Time: the waits, the clocks and the sound kit's tick.
  void Idle() override;
  bool WaitRefresh() override;
  void WaitKey() override;
  void Poll() override;
  long Clock() override;
  int Ticks() override { return ticks_; }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  // The screen, the sound, the start and the end.
  void Changed(ScreenChange what, int rows) override;
  void StartSound(Music* music) override;
  void StopSound() override;
  int Finish(int status) override;
  // The viewer's player: a seek's start and its hand-over.
  void Suspend() override;
  void Resume(const Handover& handover) override;

private:
  // False when the wait is to return at once for a seek.
  bool PassGate();
  // Lets time run on to the next event (a tick or a refresh) and delivers it.
  void NextEvent();
  // The tick at `millihertz` / 1000 a second from now on (0: none), its next a period away.
  void SetTickRate(unsigned millihertz);

  std::int64_t now_ = 0;  // the time gone, in kClockUnitsPerSecond
  std::int64_t nextRefresh_ = kClockUnitsPerSecond / 70;
  std::int64_t tickPeriod_ = 0;  // 0: no tick registered
  std::int64_t nextTick_ = 0;
  int ticks_ = 0;
  void (*callback_)() = nullptr;
  Music* music_ = nullptr;
};
