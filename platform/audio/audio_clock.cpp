// The audio device's mixer and the tick counted from its frames, or a steady-clock ticker.
#include "platform/backend.h"
#include "platform/audio/audio_clock.h"

#include <algorithm>
#include <cstdio>

#include "platform/controls.h"
#include "platform/player.h"
#include "platform/music.h"

namespace {
using Clock = std::chrono::steady_clock;
// The most of a timeline whose music is rendered ahead, an hour: more would be memory spent on
// a timeline nobody plays through.
constexpr int kRenderAheadTicks = 60 * 60 * kTicksPerSecond;
}  // namespace

bool AudioClock::Open(void (*wake)()) {
  wake_ = wake;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "humppa: no sound (%s); the show keeps time by the clock\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 256;  // 5.3 ms: the tick's jitter stays well under a quarter tick
  want.callback = AudioCallback;
  want.userdata = this;
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!audio_) std::fprintf(stderr, "humppa: no sound (%s); the show keeps time by the clock\n", SDL_GetError());
  return audio_ != 0;
}

void AudioClock::AudioCallback(void* self, Uint8* stream, int len) {
  static_cast<AudioClock*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

// The audio thread: mixes the module and counts the tick from the frames it hands out.
void AudioClock::Mix(std::int16_t* out, int frames) {
  if (music_)
    music_->Render(out, frames);
  else
    std::fill(out, out + 2 * frames, 0);
  mixed_ += frames;
  for (int came = tick_.PlayedTo(mixed_); came > 0; came--) {
    ticks_++;
    if (callback_) callback_();
    if (wake_) wake_();
  }
}

void AudioClock::SteadyTicks() {
  while (tickerRuns_) {
    std::this_thread::sleep_until(tickerNext_);
    if (!tickerRuns_) break;
    tickerNext_ += tickPeriod_;
    ticks_++;
    if (callback_) callback_();
    if (wake_) wake_();
  }
}

void AudioClock::StartTicker(Clock::duration first) {
  tickerNext_ = Clock::now() + first;
  tickerRuns_ = true;
  ticker_ = std::thread(&AudioClock::SteadyTicks, this);
}

// The device plays while there is a tick or music to play, and the player is not paused.
void AudioClock::RunDevice(bool run) {
  running_ = run;
  if (!paused_) SDL_PauseAudioDevice(audio_, run ? 0 : 1);
}

void AudioClock::StopTicker() {
  if (ticker_.joinable()) {
    tickerRuns_ = false;
    ticker_.join();
  }
}

void AudioClock::StartTick(unsigned millihertz, void (*callback)()) {
  if (audio_) {
    SDL_LockAudioDevice(audio_);
    callback_ = millihertz ? callback : nullptr;
    tick_.Start(millihertz, mixed_);
    ticks_ = 0;
    SDL_UnlockAudioDevice(audio_);
    RunDevice(millihertz != 0);
    return;
  }
  StopTicker();
  tickPeriod_ = {};
  if (!millihertz) return;
  callback_ = callback;
  ticks_ = 0;
  tickPeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000000LL / millihertz));
  if (paused_)
    tickerLeft_ = tickPeriod_;
  else
    StartTicker(tickPeriod_);
}

void AudioClock::StartSound(Music* music) {
  if (!audio_ || !music) return;
  SDL_LockAudioDevice(audio_);
  music->Start();
  music_ = music;
  SDL_UnlockAudioDevice(audio_);
  // The whole timeline's music rendered on a thread of its own from here: a seek forward then
  // finds its samples ready instead of the device's thread rendering up to them.
  music->RenderAhead(std::min(ThePlayer().Length(), kRenderAheadTicks) / static_cast<double>(kTicksPerSecond) + 1);
  RunDevice(true);
}

void AudioClock::StopSound() {
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  if (music_) music_->Stop();
  music_ = nullptr;
  SDL_UnlockAudioDevice(audio_);
}

void AudioClock::Suspend() {
  if (audio_) {
    SDL_LockAudioDevice(audio_);
    music_ = nullptr;
    callback_ = nullptr;
    tick_.Stop();
    SDL_UnlockAudioDevice(audio_);
    RunDevice(false);
    return;
  }
  StopTicker();
  callback_ = nullptr;
  tickPeriod_ = {};
}

void AudioClock::Resume(const Handover& h) {
  if (audio_) {
    SDL_LockAudioDevice(audio_);
    music_ = h.music;
    callback_ = h.millihertz ? h.callback : nullptr;
    tick_.Start(h.millihertz, mixed_);
    ticks_ = h.ticks;
    SDL_UnlockAudioDevice(audio_);
    RunDevice(h.millihertz != 0 || h.music);
    return;
  }
  StopTicker();
  ticks_ = h.ticks;
  callback_ = h.millihertz ? h.callback : nullptr;
  tickPeriod_ = {};
  if (!h.millihertz) return;
  tickPeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000000LL / h.millihertz));
  if (paused_)
    tickerLeft_ = tickPeriod_;
  else
    StartTicker(tickPeriod_);
}

void AudioClock::Pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (audio_) {
    // SDL's own pause keeps the device's thread writing silence a few hundred times a second;
    // held at the mixer's lock instead, it waits for nothing. Its next mix is the very frame
    // where it stopped.
    if (paused) {
      SDL_LockAudioDevice(audio_);
      SDL_PauseAudioDevice(audio_, 0);
    } else {
      SDL_PauseAudioDevice(audio_, running_ ? 0 : 1);
      SDL_UnlockAudioDevice(audio_);
    }
    return;
  }
  if (paused) {
    if (ticker_.joinable()) {
      StopTicker();
      tickerLeft_ = std::max(tickerNext_ - Clock::now(), Clock::duration::zero());
    }
  } else if (tickPeriod_ != Clock::duration::zero()) {
    StartTicker(tickerLeft_);
  }
}

void AudioClock::Close() {
  Pause(false);  // the device's thread ends only when it can take the lock
  StopTicker();
  if (audio_) {
    StopSound();
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
  }
}
