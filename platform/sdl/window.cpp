// The window backend: the show's screen in an SDL2 window, its keys from SDL's keyboard, its
// music on the audio device, and its tick counted from the audio device's sample clock.
#include "platform/sdl/window.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/allegro.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/render.h"
#include "platform/vga.h"

namespace {

constexpr int kAudioRate = 48000;
std::atomic<int> quitStatus{-1};  // set by Ctrl-C (130), a kill (143) or the close button (0)

void OnInterrupt(int signal) { quitStatus = 128 + signal; }

using Clock = std::chrono::steady_clock;

class WindowBackend : public Backend {
public:
  bool Open();

  void Poll() override;
  void Idle() override;
  void Changed(char what, int rows) override;
  void WaitRefresh() override;
  void WaitKey() override { Idle(); }
  long Clock() override;
  int Ticks() override { return ticks_; }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(MusicPlayer* player) override;
  void StopSound() override;
  void StartAllegro() override { StartAllegroLibrary(); }
  void Finish(int status) override;

private:
  static void AudioCallback(void* self, Uint8* stream, int len);
  void Mix(std::int16_t* out, int frames);
  void SteadyTicks();
  void Present();
  void PumpEvents();
  void CheckQuit();
  void SleepUntilNextTick();
  void KeyDown(const SDL_KeyboardEvent& key);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
  SDL_AudioDeviceID audio_ = 0;
  bool dirty_ = true;
  int refreshHz_ = 60;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastRefresh_ = Clock::now();
  Clock::time_point refreshDue_ = Clock::now();  // when the last paced refresh was due

  // Written by the audio thread (or the steady ticker), read by the main flow.
  std::atomic<int> ticks_{0};
  MusicPlayer* player_ = nullptr;        // guarded by the audio device's lock
  void (*callback_)() = nullptr;         // guarded by the audio device's lock
  std::int64_t framesPerTickMilli_ = 0;  // audio frames per tick, times 1000; 0: no tick
  std::int64_t framePosMilli_ = 0;       // frames mixed since the tick started, times 1000
  std::int64_t nextTickMilli_ = 0;
  std::atomic<bool> tickerRuns_{false};
  std::thread ticker_;                   // the steady-clock tick when there is no audio device
  Clock::duration tickPeriod_{};
};

bool WindowBackend::Open() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "humppa: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  window_ = SDL_CreateWindow("humppa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
  if (!texture_) {
    std::fprintf(stderr, "humppa: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // Every mode is 400 scan lines shown at 4:3, letterboxed in whatever the window's shape is.
  SDL_RenderSetLogicalSize(renderer_, 640, 480);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refreshHz_ = mode.refresh_rate;

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 256;  // 5.3 ms: the tick's jitter stays well under a quarter tick
    want.callback = AudioCallback;
    want.userdata = this;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) std::fprintf(stderr, "humppa: no sound (%s); the show keeps time by the clock\n", SDL_GetError());
  }
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  Present();
  return true;
}

void WindowBackend::AudioCallback(void* self, Uint8* stream, int len) {
  static_cast<WindowBackend*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

// The audio thread: mixes the module and counts the tick from the frames it hands out, so
// the pictures and the music run on one clock.
void WindowBackend::Mix(std::int16_t* out, int frames) {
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
  }
}

void WindowBackend::SteadyTicks() {
  auto next = Clock::now() + tickPeriod_;
  while (tickerRuns_) {
    std::this_thread::sleep_until(next);
    if (!tickerRuns_) break;
    next += tickPeriod_;
    ticks_++;
    if (callback_) callback_();
  }
}

void WindowBackend::StartTick(unsigned millihertz, void (*callback)()) {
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
  if (ticker_.joinable()) {
    tickerRuns_ = false;
    ticker_.join();
  }
  if (!millihertz) return;
  callback_ = callback;
  ticks_ = 0;
  tickPeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000000LL / millihertz));
  tickerRuns_ = true;
  ticker_ = std::thread(&WindowBackend::SteadyTicks, this);
}

void WindowBackend::StartSound(MusicPlayer* player) {
  if (!audio_ || !player) return;
  SDL_LockAudioDevice(audio_);
  player->Start(kAudioRate);
  player_ = player;
  SDL_UnlockAudioDevice(audio_);
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowBackend::StopSound() {
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  if (player_) player_->Stop();
  player_ = nullptr;
  SDL_UnlockAudioDevice(audio_);
}

void WindowBackend::Present() {
  RenderScreen(machine, pixels_.data());
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  dirty_ = false;
  lastRefresh_ = Clock::now();
}

void WindowBackend::KeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  // Alt+Enter and F11 belong to the window, never to the show.
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    if (!key.repeat) {
      const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      dirty_ = true;
    }
    return;
  }
  std::uint16_t word = 0;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    word = KeyWordOfChar(static_cast<char>(upper ? sym - SDLK_a + 'A' : sym));
  } else if (sym >= SDLK_0 && sym <= SDLK_9) {
    word = KeyWordOfChar(static_cast<char>(sym));
  } else if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    word = static_cast<std::uint16_t>((0x3B + sym - SDLK_F1) << 8);
  } else {
    switch (sym) {
      case SDLK_ESCAPE: word = 0x011B; break;
      case SDLK_SPACE: word = 0x3920; break;
      case SDLK_RETURN: case SDLK_KP_ENTER: word = 0x1C0D; break;
      case SDLK_TAB: word = 0x0F09; break;
      case SDLK_BACKSPACE: word = 0x0E08; break;
      case SDLK_F12: word = 0x8600; break;
      case SDLK_UP: word = 0x4800; break;
      case SDLK_DOWN: word = 0x5000; break;
      case SDLK_LEFT: word = 0x4B00; break;
      case SDLK_RIGHT: word = 0x4D00; break;
      case SDLK_HOME: word = 0x4700; break;
      case SDLK_END: word = 0x4F00; break;
      case SDLK_PAGEUP: word = 0x4900; break;
      case SDLK_PAGEDOWN: word = 0x5100; break;
      case SDLK_INSERT: word = 0x5200; break;
      case SDLK_DELETE: word = 0x5300; break;
      default: break;
    }
  }
  if (word) machine.PushKey(word);
}

void WindowBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      if (quitStatus < 0) quitStatus = 0;
    } else if (e.type == SDL_KEYDOWN) {
      KeyDown(e.key);
    } else if (e.type == SDL_WINDOWEVENT) {
      dirty_ = true;
    }
  }
  CheckQuit();
}

void WindowBackend::CheckQuit() {
  if (quitStatus >= 0) ExitProgram(quitStatus);
}

void WindowBackend::Poll() { PumpEvents(); }

void WindowBackend::SleepUntilNextTick() {
  // Sleep in short steps: the tick comes from another thread, and a key or the close button
  // should be seen within a few milliseconds.
  SDL_WaitEventTimeout(nullptr, 4);
}

void WindowBackend::Idle() {
  PumpEvents();
  const auto refresh = std::chrono::microseconds(1000000 / refreshHz_);
  if (dirty_ && Clock::now() - lastRefresh_ >= refresh) Present();
  SleepUntilNextTick();
}

void WindowBackend::WaitRefresh() {
  // The display's next refresh: paced by the steady clock at the display's rate.
  PumpEvents();
  const auto refresh = std::chrono::microseconds(1000000 / refreshHz_);
  auto due = refreshDue_ + refresh;
  if (due < Clock::now()) due = Clock::now();
  std::this_thread::sleep_until(due);
  refreshDue_ = due;
  Present();
}

void WindowBackend::Changed(char what, int) {
  dirty_ = true;
  if (what == 'p') {
    // Printing does not wait; the screen follows at most once a refresh.
    const auto refresh = std::chrono::microseconds(1000000 / refreshHz_);
    if (Clock::now() - lastRefresh_ >= refresh) {
      PumpEvents();
      Present();
    }
  } else if (what == 'f') {
    PumpEvents();
  }
}

long WindowBackend::Clock() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count() *
                           91 / 1000000);
}

void WindowBackend::Finish(int) {
  if (ticker_.joinable()) {
    tickerRuns_ = false;
    ticker_.join();
  }
  if (audio_) {
    StopSound();
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

}  // namespace

void StartWindowBackend() {
  static WindowBackend backend;
  if (!backend.Open()) std::exit(1);
  UseBackend(&backend);
}
