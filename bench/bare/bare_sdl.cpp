// The floor of live playback: a bare SDL program that does the window program's outward work
// and nothing else, a 640 x 480 window whose whole picture changes and is presented 24 times
// a second, and an audio device of 256-frame buffers at 48 kHz fed silence, or with a module
// named the module mixed by libxmp as it plays. bench/live-cpu --beside runs it beside the
// show, each on a display of its own.
// Usage: humppa_bare_sdl SECONDS [MODULE]
#include <SDL.h>
#include <xmp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<std::size_t>(len)); }

void Mix(void* context, Uint8* stream, int len) {
  if (xmp_play_buffer(static_cast<xmp_context>(context), stream, len, 0) < 0) Silence(nullptr, stream, len);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
  if (argc < 2 || argc > 3 || seconds <= 0) {
    std::fprintf(stderr, "usage: humppa_bare_sdl SECONDS [MODULE]\n");
    return 2;
  }
  xmp_context music = nullptr;
  if (argc == 3) {
    music = xmp_create_context();
    if (xmp_load_module(music, argv[2]) != 0 || xmp_start_player(music, 48000, 0) != 0) {
      std::fprintf(stderr, "humppa_bare_sdl: cannot play %s\n", argv[2]);
      return 1;
    }
  }
  // As the window program opens its window and its sound.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "humppa_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 256;
  want.callback = music ? Mix : Silence;
  want.userdata = music;
  const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!surface || !audio) {
    std::fprintf(stderr, "humppa_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_PauseAudioDevice(audio, 0);

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 24));
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto next = Clock::now();
  for (int picture = 0; Clock::now() < end; picture++) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++)
      std::memset(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, picture * 7 + y, surface->w * 4);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    next += period;
    // Sleeps in the event queue until the next picture, as the window program does.
    for (SDL_Event e;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
      if (left <= 0) break;
      if (SDL_WaitEventTimeout(&e, static_cast<int>(left)) && e.type == SDL_QUIT) return 0;
    }
  }
  SDL_CloseAudioDevice(audio);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
