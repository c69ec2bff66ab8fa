// Speed of the live picture: one Present of the window backend (the changed rows of the
// screen scaled into a 640 x 480 window, the backend's first size, or 960 x 720, and sent), beside what SDL's own scaling costs for
// the same frame. Runs on the X display when DISPLAY is set (then the X server's copy is
// part of the time), else on SDL's dummy video driver (drawing only).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/sdl/present.h"
#include "platform/vga.h"

namespace {

// A 4:3 window `width` wide, opened once per size and reused.
SDL_Window* Window(int width) {
  static const bool video = [] {
    if (!std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  static std::map<int, SDL_Window*> windows;
  if (!video) return nullptr;
  SDL_Window*& window = windows[width];
  if (!window)
    window = SDL_CreateWindow("humppa bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, width * 3 / 4, 0);
  return window;
}

// A mode 13h screen like a scene's: a palette ramp and a frame of many colours.
void SceneScreen(Machine& m) {
  m = Machine();
  m.mode = MODE_13H;
  for (int i = 0; i < 768; i++) m.dac[i] = static_cast<std::uint8_t>((i * 5) & 63);
  for (int i = 0; i < 64000; i++) m.frame[i] = static_cast<std::uint8_t>((i * 7 + i / 320) & 31);
}

// The worn film changes the 160 rows of the scene area on every frame; the strip stays.
void NextSceneFrame(Machine& m, int n) {
  for (int i = 0; i < 51200; i += 61) m.frame[i] = static_cast<std::uint8_t>(m.frame[i] + n);
}

// The window of the benchmark's width, or null with the benchmark skipped.
SDL_Window* Ready(benchmark::State& state) {
  SDL_Window* window = Window(static_cast<int>(state.range(0)));
  if (!window) state.SkipWithError(SDL_GetError());
  return window;
}

void Label(benchmark::State& state) { state.SetLabel(SDL_GetCurrentVideoDriver()); }

// The backend's Present of a scene frame: 160 changed rows drawn and sent.
void PresentSceneFrame(benchmark::State& state) {
  SDL_Window* window = Ready(state);
  if (!window) return;
  Machine& m = machine;
  SceneScreen(m);
  ScreenPresenter presenter;
  presenter.Present(window, m);
  int n = 0;
  for (auto _ : state) {
    NextSceneFrame(m, ++n);
    benchmark::DoNotOptimize(presenter.Present(window, m));
  }
  Label(state);
}
BENCHMARK(PresentSceneFrame)->ArgName("width")->Arg(640)->Arg(960)->Unit(benchmark::kMicrosecond);

// A refresh with nothing new on the screen: a comparison, nothing drawn or sent.
void PresentUnchanged(benchmark::State& state) {
  SDL_Window* window = Ready(state);
  if (!window) return;
  Machine& m = machine;
  SceneScreen(m);
  ScreenPresenter presenter;
  presenter.Present(window, m);
  for (auto _ : state) benchmark::DoNotOptimize(presenter.Present(window, m));
  Label(state);
}
BENCHMARK(PresentUnchanged)->ArgName("width")->Arg(640)->Arg(960)->Unit(benchmark::kMicrosecond);

// A whole text screen changed (the tunnel): rendered through the font and scaled.
void PresentTextScreen(benchmark::State& state) {
  SDL_Window* window = Ready(state);
  if (!window) return;
  Machine& m = machine;
  m = Machine();
  m.mode = MODE_TEXT50;
  m.rows = 50;
  ScreenPresenter presenter;
  int n = 0;
  for (auto _ : state) {
    n++;
    for (int i = 0; i < 4000; i++) {
      m.text[2 * i] = static_cast<std::uint8_t>(176 + (i + n) % 3);
      m.text[2 * i + 1] = static_cast<std::uint8_t>(0x10 + (i + n) % 7);
    }
    benchmark::DoNotOptimize(presenter.Present(window, m));
  }
  Label(state);
}
BENCHMARK(PresentTextScreen)->ArgName("width")->Arg(640)->Arg(960)->Unit(benchmark::kMicrosecond);

// For comparison, SDL doing the scaling of the same scene frame: the frame through the DAC
// into a 320 x 200 surface, SDL_BlitScaled (nearest) into the window surface, all sent.
void SdlBlitScaledSceneFrame(benchmark::State& state) {
  SDL_Window* window = Ready(state);
  if (!window) return;
  Machine& m = machine;
  SceneScreen(m);
  std::vector<std::uint32_t> pixels(64000);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 320, 200, 32, 320 * 4,
                                                           SDL_PIXELFORMAT_RGB888);
  SDL_Rect view{0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(0) * 3 / 4)};
  int n = 0;
  for (auto _ : state) {
    NextSceneFrame(m, ++n);
    std::uint32_t colours[256];
    DacColours(m, colours);
    for (int i = 0; i < 64000; i++) pixels[i] = colours[m.frame[i]];
    SDL_BlitScaled(source, nullptr, SDL_GetWindowSurface(window), &view);
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(source);
  Label(state);
}
BENCHMARK(SdlBlitScaledSceneFrame)->ArgName("width")->Arg(640)->Arg(960)->Unit(benchmark::kMicrosecond);

// And SDL's software renderer: a streaming texture of 320 x 200, copied with nearest
// scaling into the window and presented.
void SdlRendererSceneFrame(benchmark::State& state) {
  SDL_Window* window = Ready(state);
  if (!window) return;
  Machine& m = machine;
  SceneScreen(m);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 320, 200) : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
    if (renderer) SDL_DestroyRenderer(renderer);
    return;
  }
  int n = 0;
  for (auto _ : state) {
    NextSceneFrame(m, ++n);
    std::uint32_t colours[256];
    DacColours(m, colours);
    void* out;
    int pitch;
    SDL_LockTexture(texture, nullptr, &out, &pitch);
    for (int y = 0; y < 200; y++) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) + y * pitch);
      for (int x = 0; x < 320; x++) row[x] = colours[m.frame[y * 320 + x]];
    }
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  Label(state);
}
BENCHMARK(SdlRendererSceneFrame)->ArgName("width")->Arg(640)->Arg(960)->Unit(benchmark::kMicrosecond);

}  // namespace
