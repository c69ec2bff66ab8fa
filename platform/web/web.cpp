// The web backend: the window backend's behaviour on the browser's terms. The show runs on
// the page's main thread in rounds the browser calls (a display refresh, a timer, the audio
// worklet's report of the frames it played, a key): each delivers what has come and steps the
// show until its wait holds, then returns; nothing sleeps. libxmp's music is mixed there too,
// in chunks the page queues to its audio worklet, and each tick is counted when the worklet
// has played its frames, so the pictures follow the music heard. The viewer's player steps
// the show (ShowPlayer): a pause holds it with the audio context closed, a seek is the
// timeline's run to its target, handed over here.
#include "platform/backend.h"
#include "platform/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/machine.h"
#include "platform/music.h"
#include "platform/player.h"
#include "platform/tick_counter.h"
#include "platform/virtual/replay.h"
#include "platform/web/page.h"

extern "C" {
// library.js
int humppa_audio_open();
void humppa_audio_run(int on);
void humppa_audio_pause(int on);
}

namespace {


class WebBackend : public LiveBackend {
public:
  void Open();
  void Play(const SequenceCalls& calls);

  void Poll() override { SteadyTicks(); }
  // The show's waits return to the player, and the page's time passes between rounds: these
  // are never waited in (PassTime is not the page's), and return at once.
  void Idle() override { SteadyTicks(); }
  void Changed(ScreenChange what, int rows) override;
  bool WaitRefresh() override { return false; }
  void WaitKey() override { SteadyTicks(); }
  long Clock() override {
    const double now = pausedAt_ >= 0 ? pausedAt_ : PageNow();
    return static_cast<long>((now - start_) * 91 / 1000);
  }
  int Ticks() override { return ticks_; }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(Music* music) override;
  void StopSound() override;
  int Finish(int status) override;
  // The show's trace lines go to the page too (window.humppa.trace), as in the deterministic mode.
  void TraceLine(const char* line) override { PublishLine(line); }
  void Suspend() override;
  void Resume(const Handover& handover) override;

  // The viewer paused or resumed (the player's state is already set).
  void Paused(bool paused);
  // The browser's call: ticks, the refresh and keys delivered, the show stepped while its wait
  // holds, the screen shown, the next round asked for.
  void Round(bool refresh);

  // The page's audio side (library.js): mix the next chunk; the worklet has played `played`
  // frames in all. Played returns whether a tick came.
  const std::int16_t* Mix(int frames);
  bool Played(int played);

private:
  void SteadyTicks();
  void Present();

  std::unique_ptr<ShowPlayer> show_;
  bool audio_ = false;
  bool dirty_ = true;
  double start_ = 0;
  int ticks_ = 0;
  void (*callback_)() = nullptr;
  Music* music_ = nullptr;
  std::vector<std::int16_t> chunk_;
  // The frames mixed so far, and the tick counted from those the worklet has played: a tick
  // started with the frames mixed by then comes when they and its period have been heard.
  std::int64_t mixed_ = 0;
  TickCounter tick_{kAudioRate};
  // The tick from the browser's clock when there is no sound.
  double tickPeriodMs_ = 0;
  double nextTickMs_ = 0;
  // When the pause began on the page's clock; -1 while playing.
  double pausedAt_ = -1;
};

WebBackend backend;

void WebBackend::Open() {
  start_ = PageNow();
  audio_ = humppa_audio_open() != 0;
  ListenToKeys();
  OnPause([this](bool paused) { Paused(paused); });
  Present();
}

void WebBackend::Play(const SequenceCalls& calls) {
  show_ = PlayInRounds(*this, calls, [this](bool refresh) { Round(refresh); });
}

void WebBackend::Round(bool refresh) {
  // Held by a pause, the round returns to the browser: the show is not stepped.
  const bool held = PlayerGateNow() == PlayerGate::kHeld;
  if (!held) {
    SteadyTicks();
    if (refresh && machine.waiting == Waiting::kRefresh) {
      // The text copy timed to this refresh is what it shows.
      Present();
      machine.refreshed = true;
    }
    StepShow(*show_);
  }
  // A text copy waiting for its refresh shows at that refresh, as the window's does.
  if (dirty_ && (held || machine.waiting != Waiting::kRefresh)) Present();
  // Held, the page sleeps until the viewer acts (a control wakes it).
  if (held) return;
  if (machine.waiting == Waiting::kRefresh) {
    NextRoundAtRefresh();
  } else if (!audio_ && tickPeriodMs_ > 0) {
    // Until the next tick, or a while: nothing else changes but a key, which wakes the page.
    NextRoundIn(std::clamp(static_cast<int>(nextTickMs_ - PageNow()) + 1, 0, 50));
  } else {
    // The ticks come with the audio's reports, each a round.
    NextRoundIn(50);
  }
}

const std::int16_t* WebBackend::Mix(int frames) {
  chunk_.resize(static_cast<std::size_t>(frames) * 2);
  if (music_)
    music_->Render(chunk_.data(), frames);
  else
    std::fill(chunk_.begin(), chunk_.end(), 0);
  mixed_ += frames;
  return chunk_.data();
}

bool WebBackend::Played(int played) {
  const int came = tick_.PlayedTo(played);
  for (int n = 0; n < came; n++) {
    ticks_++;
    if (callback_) callback_();
  }
  return came > 0;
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
    tick_.Start(millihertz, mixed_);
    humppa_audio_run(millihertz || music_ ? 1 : 0);
    return;
  }
  tickPeriodMs_ = millihertz ? 1000000.0 / millihertz : 0;
  nextTickMs_ = PageNow() + tickPeriodMs_;
}

void WebBackend::StartSound(Music* music) {
  if (!audio_ || !music) return;
  music->Start();
  music_ = music;
  humppa_audio_run(1);
}

void WebBackend::StopSound() {
  if (music_) music_->Stop();
  music_ = nullptr;
}

void WebBackend::Present() {
  dirty_ = false;
  ShowOnCanvas(machine);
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
  music_ = nullptr;
  callback_ = nullptr;
  tick_.Stop();
  tickPeriodMs_ = 0;
  if (audio_) humppa_audio_run(0);
}

void WebBackend::Resume(const Handover& h) {
  ticks_ = h.ticks;
  callback_ = h.millihertz ? h.callback : nullptr;
  music_ = h.music;
  // The clock of 91 Hz goes on from the replay's moment.
  const double now = pausedAt_ >= 0 ? pausedAt_ : PageNow();
  start_ = now - static_cast<double>(h.at) * 1000 / kClockUnitsPerSecond;
  if (audio_) {
    // The tick that arrived at the hand-over is counted; the next comes a period of music later.
    tick_.Start(h.millihertz, mixed_);
    if (h.millihertz || music_) humppa_audio_run(1);
  } else {
    music_ = nullptr;
    tickPeriodMs_ = h.millihertz ? 1000000.0 / h.millihertz : 0;
    nextTickMs_ = now + tickPeriodMs_;
  }
  Present();
  char line[32];
  std::snprintf(line, sizeof line, "seek %d", h.ticks);
  PublishLine(line);
}

// Shown when the round returns to the browser: printing does not wait, and what is printed
// in one round (the tunnel's rays counted) shows as it stands at the round's end.
void WebBackend::Changed(ScreenChange, int) { dirty_ = true; }

int WebBackend::Finish(int status) {
  StopSound();
  if (audio_) humppa_audio_run(0);
  tick_.Stop();
  tickPeriodMs_ = 0;
  Present();
  PublishExit(status);
  return status;
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const std::int16_t* humppa_web_mix(int frames) { return backend.Mix(frames); }
EMSCRIPTEN_KEEPALIVE int humppa_web_played(int played) { return backend.Played(played) ? 1 : 0; }
}

void StartWebBackend() {
  backend.Open();
  UseBackend(&backend);
}

void PlayInPage(const SequenceCalls& calls) { backend.Play(calls); }
