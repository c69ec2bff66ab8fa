// The page's deterministic mode: another backend (the virtual machine's simulated clock)
// played in the page, its screen on the canvas, keys from the page, and every line of the
// headless runner's trace told to the page, frame hashes included. The viewer's player works
// on it as on the real-time page: a pause holds the simulated clock, a seek replays.
#pragma once
#include "platform/machine.h"
#include "platform/playback.h"

class PublishedBackend : public LiveBackend {
public:
  // `speed`: simulated seconds per second of the page's clock; 0 plays as fast as it goes.
  PublishedBackend(LiveBackend& clock, double speed);

  void Idle() override;
  void Poll() override { clock_.Poll(); }
  void Changed(char what, int rows) override;
  bool WaitRefresh() override;
  void WaitKey() override;
  long Clock() override { return clock_.Clock(); }
  int Ticks() override { return clock_.Ticks(); }
  void StartTick(unsigned millihertz, void (*callback)()) override { clock_.StartTick(millihertz, callback); }
  void StartSound(MusicPlayer* player) override { clock_.StartSound(player); }
  void StopSound() override { clock_.StopSound(); }
  void StartAllegro() override { clock_.StartAllegro(); }
  void Finish(int status) override;
  void TraceLine(const char* line) override;
  // A seek's hand-over also tells the page "seek TICK": the trace from there on is an
  // unbroken run's from that tick.
  void Suspend() override { clock_.Suspend(); }
  void Resume(const Handover& handover) override;

  // The viewer paused or resumed (the player's state is already set).
  void Paused(bool paused);

private:
  // Lets the page draw and take keys every so often, and holds back to `speed`.
  void Pace();
  // Every wait begins here: held while paused, abandoned for a waiting seek.
  void Hold();

  LiveBackend& clock_;
  double speed_;
  double start_;
  double lastYield_;
  bool dirty_ = true;
  double pausedAt_ = -1;  // when the pause began on the page's clock; -1 while playing
};
