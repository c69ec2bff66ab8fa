// The reel's frames: one drawn frame of each filmed part, the backdrop, the depth reset and the
// engine's transform and drawing, and with the film filters after it, as the reel draws it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "reel/parts.h"
#include "reel/stage.h"
#include "scenes/filters.h"
#include "scenes/window.h"
#include "tests/reel/reel_parts.h"

namespace {

std::unique_ptr<Bitmap> Load(const char* name) {
  return name ? std::make_unique<Bitmap>((std::string(HUMPPA_DATA_DIR) + "/" + name).c_str(), 0) : nullptr;
}

// Arg 0: the part; arg 1: 1 with the film filters.
void BM_ReelFrame(benchmark::State& state) {
  const ReelPart& part = kReelParts[state.range(0)];
  const bool film = state.range(1);
  std::vector<std::uint8_t> frame(64000);
  puskuri = frame.data();
  Paletti((std::string(HUMPPA_DATA_DIR) + "/AIJAT.PCX").c_str());  // the show's palette, for filmColours
  BuildTables();
  SetSceneWindow();
  OpenStudio();
  const auto backdrop = Load(part.backdrop), texture = Load(part.texture);
  part.start(backdrop.get(), texture.get());
  int n = 0;
  for (auto _ : state) {
    part.move(n);
    part.draw(n);
    if (film) {
      LisaaNoiseVert(puskuri, n);
      Soft(puskuri, puskuri);
      LisaaNoise(puskuri, n);
    }
    benchmark::DoNotOptimize(frame.data());
    // The pyramid's motion changes its fills in order: it runs from frame 0 again at the end.
    if (++n == part.frames) n = 0;
  }
  part.end();
  CloseStudio();
  puskuri = nullptr;
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReelFrame)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"part", "film"})->Unit(benchmark::kMicrosecond);

}  // namespace
