// The null backend: a simulated tick and 70 Hz refresh, a space for every key read, nothing shown.
#include "platform/null/null.h"

#include <utility>

#include "platform/keys.h"
#include "platform/music.h"
#include "platform/player.h"

namespace {
constexpr std::int64_t kRefreshPeriod = kClockUnitsPerSecond / 70;
constexpr std::int64_t kUnitsPerAudioFrame = kClockUnitsPerSecond / kAudioRate;
}  // namespace

// A window reads its events here (keys, the close button); the null backend has none.
void NullBackend::Poll() {}

// Every wait passes the player's gate first (platform/player.h): it returns at once while a seek
// waits, for the player takes it between two steps of the show; and while paused a window holds
// there with PassPlayerGate(stay), its `stay` showing the picture and sleeping for the viewer's
// next event. The null backend has no viewer to unpause it, so a pause does not hold it.
bool NullBackend::PassGate() { return PlayerGateNow() != PlayerGate::kSeek; }

// A window sleeps here until the next tick, a key or a refresh is due.
void NullBackend::Idle() {
  if (PassGate()) NextEvent();
}

void NullBackend::NextEvent() {
  const std::int64_t next = tickPeriod_ && nextTick_ < nextRefresh_ ? nextTick_ : nextRefresh_;
  // An audio device plays the music on by the frames of that time; here it only moves on.
  if (music_) music_->SetPosition(music_->Position() + next / kUnitsPerAudioFrame - now_ / kUnitsPerAudioFrame);
  now_ = next;
  if (now_ == nextRefresh_) nextRefresh_ += kRefreshPeriod;
  if (tickPeriod_ && now_ == nextTick_) {
    nextTick_ += tickPeriod_;
    ticks_++;
    if (callback_) callback_();
  }
}

// A window presents the frame here (at most once a refresh); the null backend has no screen.
void NullBackend::Changed(ScreenChange, int) {}

// A window sleeps to the display's next refresh and presents the text copy there.
bool NullBackend::WaitRefresh() {
  if (!PassGate()) return false;
  const std::int64_t refresh = nextRefresh_;
  while (now_ < refresh) NextEvent();
  return true;
}

// A window waits for the viewer's key here; the null backend presses space at once. A key goes
// through the player, which keeps it for the replays of a seek; one it refuses (its log is
// full) is lost, and then time passes as a viewer's would.
void NullBackend::WaitKey() {
  if (!PassGate()) return;
  if (!ThePlayer().GiveKey(ticks_, KeyWordOfName("space"))) NextEvent();
}

// The C library's clock of 91 Hz, from the backend's own time (a window's steady clock).
long NullBackend::Clock() { return static_cast<long>(now_ * 91 / kClockUnitsPerSecond); }

// The sound kit's tick: a window counts it from the frames its audio device has played. Once
// started, the ticks go on being counted after the kit is closed (rate 0), calling nobody, so
// that the viewer's keys keep their ticks.
void NullBackend::StartTick(unsigned millihertz, void (*callback)()) {
  callback_ = millihertz ? callback : nullptr;
  if (millihertz) {
    ticks_ = 0;
    SetTickRate(millihertz);
  }
}

void NullBackend::SetTickRate(unsigned millihertz) {
  tickPeriod_ = millihertz ? kClockUnitsPerSecond * 1000 / millihertz : 0;
  nextTick_ = now_ + tickPeriod_;
}

// A window starts mixing `music` on its audio device here; the null backend keeps its place.
void NullBackend::StartSound(Music* music) {
  if (music) music->Start();
  music_ = music;
}

void NullBackend::StopSound() {
  if (Music* playing = std::exchange(music_, nullptr)) playing->Stop();
}

// A window closes its trace, its audio device and itself here, and a failed close turns a
// status of 0 into 1; the null backend has nothing to close.
int NullBackend::Finish(int status) {
  StopSound();
  return status;
}

// A seek begins: the show's state, its module included, is about to be freed, so the music and
// the tick are dropped, not stopped; the picture stays on the screen as it is.
void NullBackend::Suspend() {
  music_ = nullptr;
  callback_ = nullptr;
  tickPeriod_ = 0;
}

// The replay reached its target: time goes on from its moment, the tick that arrived there
// counted and the next a whole period later, the music at the replay's sample. A window shows
// the machine's screen here, paused or playing as the player says.
void NullBackend::Resume(const Handover& h) {
  now_ = h.at;
  nextRefresh_ = (now_ / kRefreshPeriod + 1) * kRefreshPeriod;
  ticks_ = h.ticks;
  SetTickRate(h.millihertz);
  callback_ = h.callback;
  music_ = h.music;
}
