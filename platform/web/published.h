// The page's deterministic mode: another backend (the virtual machine's simulated clock)
// played in the page, its screen on the canvas, keys from the page, and every line of the
// headless runner's trace told to the page, frame hashes included. The viewer's player works
// on it as on the real-time page: a pause holds the simulated clock, a seek is the timeline's.
#pragma once
#include <memory>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/sequence.h"

class ShowPlayer;

class PublishedBackend : public LiveBackend {
public:
  // `speed`: simulated seconds per second of the page's clock; 0 plays as fast as it goes.
  PublishedBackend(LiveBackend& clock, double speed);
  ~PublishedBackend() override;

  // Plays `calls` with the viewer's player in the rounds the browser calls from now on.
  void Play(const SequenceCalls& calls);

  // The simulated clock's time passes in the round, as the runner's does in its loop.
  void Idle() override { clock_.Idle(); }
  void Poll() override { clock_.Poll(); }
  void Changed(ScreenChange what, int rows) override;
  bool WaitRefresh() override { return clock_.WaitRefresh(); }
  void WaitKey() override { clock_.WaitKey(); }
  long Clock() override { return clock_.Clock(); }
  int Ticks() override { return clock_.Ticks(); }
  std::optional<int> Stopped() override { return clock_.Stopped(); }
  void StartTick(unsigned millihertz, void (*callback)()) override { clock_.StartTick(millihertz, callback); }
  void StartSound(Music* music) override { clock_.StartSound(music); }
  void StopSound() override { clock_.StopSound(); }
  int Finish(int status) override;
  void TraceLine(const char* line) override;
  // A seek's hand-over also tells the page "seek TICK": the trace from there on is an
  // unbroken run's from that tick.
  void Suspend() override { clock_.Suspend(); }
  void Resume(const Handover& handover) override;

  // The viewer paused or resumed (the player's state is already set).
  void Paused(bool paused);
  // The browser's call: the show stepped and its simulated time let pass for about 15 ms of
  // the page's (or up to where `speed` holds it back), then the canvas drawn.
  void Round();

private:
  // When the simulated moment now is due on the page's clock at `speed`.
  double Due() const;
  // The page's milliseconds that `clock` units of the 91 Hz clock take at `speed` (as fast as it
  // goes: at 1).
  double PageSpan(long clock) const;

  LiveBackend& clock_;
  double speed_;
  double start_;
  bool dirty_ = true;
  double pausedAt_ = -1;  // when the pause began on the page's clock; -1 while playing
  std::unique_ptr<ShowPlayer> show_;
};
