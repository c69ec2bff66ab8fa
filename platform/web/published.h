// The page's deterministic mode: another backend (the virtual machine's simulated clock)
// played in the page, its screen on the canvas, keys from the page, and every line of the
// headless runner's trace told to the page, frame hashes included.
#pragma once
#include "platform/machine.h"

class PublishedBackend : public Backend {
public:
  // `speed`: simulated seconds per second of the page's clock; 0 plays as fast as it goes.
  PublishedBackend(Backend& clock, double speed);

  void Idle() override;
  void Poll() override { clock_.Poll(); }
  void Changed(char what, int rows) override;
  void WaitRefresh() override;
  void WaitKey() override;
  long Clock() override { return clock_.Clock(); }
  int Ticks() override { return clock_.Ticks(); }
  void StartTick(unsigned millihertz, void (*callback)()) override { clock_.StartTick(millihertz, callback); }
  void StartSound(MusicPlayer* player) override { clock_.StartSound(player); }
  void StopSound() override { clock_.StopSound(); }
  void StartAllegro() override { clock_.StartAllegro(); }
  void Finish(int status) override;
  void TraceLine(const char* line) override;

private:
  // Lets the page draw and take keys every so often, and holds back to `speed`.
  void Pace();

  Backend& clock_;
  double speed_;
  double start_;
  double lastYield_;
  bool dirty_ = true;
};
