// The web backend: the window backend's behaviour on the browser's terms. The show runs on
// the page's main thread and yields to the browser in every wait (ASYNCIFY); libxmp mixes
// there too, in chunks the page queues to its audio worklet, and each tick is counted when
// the worklet has played its frames, so the pictures follow the music heard. It is the live
// backend of the viewer's player: a pause holds the show in its wait with the audio context
// suspended, a seek abandons the show there (ShowRestart) and takes the replay's hand-over.
#include "platform/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/machine.h"
#include "platform/player.h"
#include "platform/playback.h"
#include "platform/web/page.h"

extern "C" {
// library.js
int humppa_audio_open();
void humppa_audio_run(int on);
void humppa_audio_pause(int on);
}

namespace {

constexpr int kAudioRate = 48000;
constexpr double kRefreshMs = 1000.0 / 60;

class WebBackend : public LiveBackend {
public:
  void Open();

  void Poll() override { SteadyTicks(); }
  void Idle() override;
  void Changed(char what, int rows) override;
  bool WaitRefresh() override;
  void WaitKey() override { Idle(); }
  long Clock() override {
    const double now = pausedAt_ >= 0 ? pausedAt_ : PageNow();
    return static_cast<long>((now - start_) * 91 / 1000);
  }
  int Ticks() override { return ticks_; }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(MusicPlayer* player) override;
  void StopSound() override;
  void StartAllegro() override {}
  void Finish(int status) override;
  // The show's trace lines go to the page too (window.humppa.trace), as in the deterministic mode.
  void TraceLine(const char* line) override { PublishLine(line); }
  void Suspend() override;
  void Resume(const Handover& handover) override;

  // The viewer paused or resumed (the player's state is already set).
  void Paused(bool paused);

  // The page's audio side (library.js): mix the next chunk; the worklet has played `played`
  // frames in all. Played returns whether a tick came.
  const std::int16_t* Mix(int frames);
  bool Played(int played);

private:
  void SteadyTicks();
  void Present();
  // Every wait begins here: while paused the show is held (no tick, no picture, the page
  // asleep until the viewer acts); a waiting seek abandons it.
  void Hold();

  bool audio_ = false;
  bool dirty_ = true;
  double start_ = 0;
  double lastPresent_ = 0;
  double lastYield_ = 0;
  int ticks_ = 0;
  void (*callback_)() = nullptr;
  MusicPlayer* player_ = nullptr;
  std::vector<std::int16_t> chunk_;
  // The tick from the audio: frames per tick times 1000 (0: no tick), the frames mixed when
  // the tick started, and where the next tick falls after them.
  std::int64_t framesPerTickMilli_ = 0;
  std::int64_t mixed_ = 0;
  std::int64_t tickBase_ = 0;
  std::int64_t nextTickMilli_ = 0;
  // The tick from the browser's clock when there is no sound.
  double tickPeriodMs_ = 0;
  double nextTickMs_ = 0;
  // When the pause began on the page's clock; -1 while playing.
  double pausedAt_ = -1;
};

WebBackend backend;

void WebBackend::Open() {
  start_ = lastPresent_ = lastYield_ = PageNow();
  audio_ = humppa_audio_open() != 0;
  ListenToKeys();
  OnPause([this](bool paused) { Paused(paused); });
  Present();
}

const std::int16_t* WebBackend::Mix(int frames) {
  chunk_.resize(static_cast<std::size_t>(frames) * 2);
  if (player_)
    player_->Render(chunk_.data(), frames);
  else
    std::fill(chunk_.begin(), chunk_.end(), 0);
  mixed_ += frames;
  return chunk_.data();
}

bool WebBackend::Played(int played) {
  if (!framesPerTickMilli_) return false;
  bool ticked = false;
  while ((played - tickBase_) * 1000 >= nextTickMilli_) {
    nextTickMilli_ += framesPerTickMilli_;
    ticks_++;
    if (callback_) callback_();
    ticked = true;
  }
  return ticked;
}

void WebBackend::SteadyTicks() {
  if (audio_ || tickPeriodMs_ <= 0) return;
  const double now = PageNow();
  while (now >= nextTickMs_) {
    nextTickMs_ += tickPeriodMs_;
    ticks_++;
    if (callback_) callback_();
  }
}

void WebBackend::StartTick(unsigned millihertz, void (*callback)()) {
  callback_ = millihertz ? callback : nullptr;
  // The kit's close keeps the count, as the virtual machine does: the viewer's keys in the
  // show's last wait keep their ticks for a seek's replay.
  if (millihertz) ticks_ = 0;
  if (audio_) {
    framesPerTickMilli_ = millihertz ? static_cast<std::int64_t>(kAudioRate) * 1000000 / millihertz : 0;
    tickBase_ = mixed_;
    nextTickMilli_ = framesPerTickMilli_;
    humppa_audio_run(millihertz || player_ ? 1 : 0);
    return;
  }
  tickPeriodMs_ = millihertz ? 1000000.0 / millihertz : 0;
  nextTickMs_ = PageNow() + tickPeriodMs_;
}

void WebBackend::StartSound(MusicPlayer* player) {
  if (!audio_ || !player) return;
  player->Start(kAudioRate);
  player_ = player;
  humppa_audio_run(1);
}

void WebBackend::StopSound() {
  if (player_) player_->Stop();
  player_ = nullptr;
}

void WebBackend::Present() {
  dirty_ = false;
  lastPresent_ = PageNow();
  ShowOnCanvas(machine);
}

void WebBackend::Hold() {
  HoldForPlayer([this] {
    if (dirty_) Present();
  });
}

void WebBackend::Paused(bool paused) {
  if (paused == (pausedAt_ >= 0)) return;
  if (paused) {
    pausedAt_ = PageNow();
  } else {
    // The clocks go on from where they stopped: the pause never happened for the show.
    const double held = PageNow() - pausedAt_;
    start_ += held;
    nextTickMs_ += held;
    pausedAt_ = -1;
  }
  if (audio_) humppa_audio_pause(paused ? 1 : 0);
  WakePage();
}

void WebBackend::Suspend() {
  // The show's module is about to be freed: the music is dropped, not stopped.
  player_ = nullptr;
  callback_ = nullptr;
  framesPerTickMilli_ = 0;
  tickPeriodMs_ = 0;
  if (audio_) humppa_audio_run(0);
}

void WebBackend::Resume(const Handover& h) {
  ticks_ = h.ticks;
  callback_ = h.millihertz ? h.callback : nullptr;
  player_ = h.music;
  // The clock of 91 Hz goes on from the replay's moment.
  const double now = pausedAt_ >= 0 ? pausedAt_ : PageNow();
  start_ = now - static_cast<double>(h.at) * 1000 / 336000;
  if (audio_) {
    // The tick that arrived at the hand-over is counted; the next comes a period of music later.
    framesPerTickMilli_ = h.millihertz ? static_cast<std::int64_t>(kAudioRate) * 1000000 / h.millihertz : 0;
    tickBase_ = mixed_;
    nextTickMilli_ = framesPerTickMilli_;
    if (h.millihertz || player_) humppa_audio_run(1);
  } else {
    player_ = nullptr;
    tickPeriodMs_ = h.millihertz ? 1000000.0 / h.millihertz : 0;
    nextTickMs_ = now + tickPeriodMs_;
  }
  Present();
  char line[32];
  std::snprintf(line, sizeof line, "seek %d", h.ticks);
  PublishLine(line);
}

void WebBackend::Idle() {
  Hold();
  SteadyTicks();
  if (dirty_) Present();
  // Until the next tick (it wakes the page), a key, or a while: nothing else changes.
  int ms = 50;
  if (!audio_ && tickPeriodMs_ > 0) ms = std::clamp(static_cast<int>(nextTickMs_ - PageNow()) + 1, 0, 50);
  WaitInPage(ms);
  lastYield_ = PageNow();
  SteadyTicks();
}

bool WebBackend::WaitRefresh() {
  Hold();
  WaitForRefresh();
  lastYield_ = PageNow();
  SteadyTicks();
  Present();
  return true;
}

void WebBackend::Changed(char what, int) {
  dirty_ = true;
  if (what == 'p') {
    // Printing does not wait, but the page shows it at most once a refresh, as the window
    // does, and lets the browser draw it.
    if (PageNow() - lastYield_ >= kRefreshMs) {
      Present();
      WaitInPage(0);
      lastYield_ = PageNow();
    }
  }
}

void WebBackend::Finish(int status) {
  StopSound();
  if (audio_) humppa_audio_run(0);
  framesPerTickMilli_ = 0;
  tickPeriodMs_ = 0;
  Present();
  PublishExit(status);
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const std::int16_t* humppa_web_mix(int frames) { return backend.Mix(frames); }
EMSCRIPTEN_KEEPALIVE int humppa_web_played(int played) { return backend.Played(played) ? 1 : 0; }
}

LiveBackend& StartWebBackend() {
  backend.Open();
  UseBackend(&backend);
  return backend;
}
