// The audio device's mixer and the tick counted from its frames, or a steady-clock ticker.
#include "platform/audio/audio_clock.h"

#include <algorithm>
#include <cstdio>

#include "platform/player.h"

namespace {
constexpr int kAudioRate = 48000;
using Clock = std::chrono::steady_clock;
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
  if (player_)
    player_->Render(out, frames);
  else
    std::fill(out, out + 2 * frames, 0);
  if (!framesPerTickMilli_) return;
  framePosMilli_ += static_cast<std::int64_t>(frames) * 1000;
  while (framePosMilli_ >= nextTickMilli_) {
    nextTickMilli_ += framesPerTickMilli_;
    ticks_++;
    if (callback_) callback_();
    if (wake_) wake_();
  }
}

void AudioClock::SteadyTicks() {
  auto next = Clock::now() + tickPeriod_;
  while (tickerRuns_) {
    std::this_thread::sleep_until(next);
    if (!tickerRuns_) break;
    next += tickPeriod_;
    ticks_++;
    if (callback_) callback_();
    if (wake_) wake_();
  }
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
    framesPerTickMilli_ = millihertz ? static_cast<std::int64_t>(kAudioRate) * 1000000 / millihertz : 0;
    framePosMilli_ = 0;
    nextTickMilli_ = framesPerTickMilli_;
    ticks_ = 0;
    SDL_UnlockAudioDevice(audio_);
    SDL_PauseAudioDevice(audio_, millihertz ? 0 : 1);
    return;
  }
  StopTicker();
  if (!millihertz) return;
  callback_ = callback;
  ticks_ = 0;
  tickPeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000000LL / millihertz));
  tickerRuns_ = true;
  ticker_ = std::thread(&AudioClock::SteadyTicks, this);
}

void AudioClock::StartSound(MusicPlayer* player) {
  if (!audio_ || !player) return;
  SDL_LockAudioDevice(audio_);
  player->Start(kAudioRate);
  player_ = player;
  SDL_UnlockAudioDevice(audio_);
  SDL_PauseAudioDevice(audio_, 0);
}

void AudioClock::StopSound() {
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  if (player_) player_->Stop();
  player_ = nullptr;
  SDL_UnlockAudioDevice(audio_);
}

void AudioClock::Close() {
  StopTicker();
  if (audio_) {
    StopSound();
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
  }
}
