// Benchmarks of the spine: one tunnel frame, one presentation, one rendering of the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "driver/screen.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/vga.h"
#include "scenes/tunnel.h"

namespace {

void TunnelFrame(benchmark::State& state) {
  BuildTunnelTables();
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");  // the rays' progress counter
  CastRays();
  std::fclose(stdout);
  stdout = saved;
  int frame = 0;
  for (auto _ : state) {
    DrawTunnelFrame(frame++ % 100);
    benchmark::DoNotOptimize(uusipuku);
  }
}
BENCHMARK(TunnelFrame);

// SmallPuskuri's copy of the scene area to the visible frame (160 rows) or of all 200.
void Presentation(benchmark::State& state) {
  std::vector<std::uint8_t> frame(64000, 7);
  puskuri = frame.data();
  SetVideoMode(MODE_13H);
  for (auto _ : state) {
    fullpuskuri = static_cast<int>(state.range(0));
    SmallPuskuri();
    benchmark::DoNotOptimize(machine.frame);
  }
  puskuri = nullptr;
}
BENCHMARK(Presentation)->Arg(0)->Arg(1);

// What the window does at a refresh: the screen as 640 x 400 pixels.
void RenderGraphicsScreen(benchmark::State& state) {
  SetVideoMode(static_cast<int>(state.range(0)));
  std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    RenderScreen(machine, pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(RenderGraphicsScreen)->Arg(MODE_13H)->Arg(MODE_TEXT50);

}  // namespace
