// Speed of the terminal's picture: composing a scene frame into 160 x 60 cells and writing the
// changed ones, in 24-bit colour and in the 256-colour palette, and the palette's choice of
// colours when the show fades its DAC on every frame (each colour new to the choice's cache);
// beside them the pixel pictures, sixel and kitty, at scale 1 and 2: a scene frame's changed
// bands, a whole new picture, and the bytes each sends (the "bytes" counter, per picture).
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/kitty.h"
#include "platform/terminal/picture.h"
#include "platform/terminal/sixel.h"
#include "platform/vga.h"

namespace {

// A mode 13h screen like a scene's: the film's 32 colours in a sepia ramp, and the strip's.
void SepiaScreen(Machine& m) {
  m = Machine();
  m.mode = MODE_13H;
  for (int i = 0; i < 256; i++) {
    const int v = i < 32 ? 2 * i : (i * 5) & 63;
    m.dac[3 * i] = static_cast<std::uint8_t>(v);
    m.dac[3 * i + 1] = static_cast<std::uint8_t>(v * 7 / 8);
    m.dac[3 * i + 2] = static_cast<std::uint8_t>(v * 5 / 8);
  }
  for (int i = 0; i < 64000; i++) m.frame[i] = static_cast<std::uint8_t>(i < 51200 ? (i * 7 + i / 320) & 31 : i & 255);
}

// The worn film changes the scene area on every frame.
void NextSceneFrame(Machine& m, int n) {
  for (int i = 0; i < 51200; i += 61) m.frame[i] = static_cast<std::uint8_t>((m.frame[i] + n) & 31);
}

TerminalColours Colours(const benchmark::State& state) {
  return state.range(0) == 24 ? TerminalColours::kTrue : TerminalColours::k256;
}

// One picture of a scene: the cells composed, the changed ones written.
void TerminalSceneFrame(benchmark::State& state) {
  Machine m;
  SepiaScreen(m);
  TerminalPicture picture;
  picture.Resize(160, 60, Colours(state));
  std::string out;
  picture.Draw(m, out);
  int n = 0;
  double bytes = 0;
  for (auto _ : state) {
    NextSceneFrame(m, ++n);
    out.clear();
    picture.Draw(m, out);
    bytes += static_cast<double>(out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(TerminalSceneFrame)->ArgName("bits")->Arg(24)->Arg(8)->Unit(benchmark::kMicrosecond);

// A fade: the DAC's 256 colours all change before every picture, through colours the cache has
// not kept, so each picture chooses 256 palette entries afresh.
void TerminalFade256(benchmark::State& state) {
  Machine m;
  SepiaScreen(m);
  TerminalPicture picture;
  picture.Resize(160, 60, TerminalColours::k256);
  std::string out;
  unsigned n = 0;
  for (auto _ : state) {
    ++n;
    for (int i = 0; i < 768; i++) m.dac[i] = static_cast<std::uint8_t>((i * 5 + n * 11 + i / 3 * n) & 63);
    out.clear();
    picture.Draw(m, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(TerminalFade256)->Unit(benchmark::kMicrosecond);

// One pixel picture of a scene frame, sixel or kitty, at scale 1 (320 x 240) or 2 (640 x
// 480): with range(1) 0 the worn film's changes over the last picture, with 1 every picture
// whole (a fade, a new scene).
template <class Writer>
void PixelSceneFrame(benchmark::State& state) {
  Machine m;
  SepiaScreen(m);
  const PixelScale scale{static_cast<int>(state.range(0)), 240 * static_cast<int>(state.range(0))};
  const bool whole = state.range(1) != 0;
  Writer writer;
  std::uint32_t colours[256];
  std::string out;
  auto write = [&] {
    DacColours(m, colours);
    if constexpr (std::is_same_v<Writer, SixelWriter>)
      writer.Write(m.frame, colours, scale, 16, 0, 0, out);
    else
      writer.Write(m.frame, colours, scale, 0, 0, out);
  };
  write();
  int n = 0;
  double bytes = 0;
  for (auto _ : state) {
    NextSceneFrame(m, ++n);
    if (whole) writer.Reset();
    out.clear();
    write();
    bytes += static_cast<double>(out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK_TEMPLATE(PixelSceneFrame, SixelWriter)->ArgNames({"scale", "whole"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PixelSceneFrame, KittyWriter)->ArgNames({"scale", "whole"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
