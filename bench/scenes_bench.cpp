// Speed of the scenes: one drawn frame of each (its drawing, the filters, the slice, the
// decoration and the copy to the virtual screen) against eight memcpy passes over the frame
// measured in the same run, the filters alone, and the whole headless show's wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scenes/filters.h"
#include "scenes/plasma.h"
#include "scenes/scenes.h"
#include "tests/show/fresh_show.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds of eight memcpy passes over a 64000-byte frame: the memory traffic of a frame
// of the scenes is held against this, measured afresh beside each scene.
double EightCopiesNs() {
  static std::vector<std::uint8_t> from(64000, 1), to(64000);
  const int reps = 4000;
  const auto begin = Clock::now();
  for (int r = 0; r < reps; r++)
    for (int pass = 0; pass < 8; pass++) {
      std::memcpy(to.data(), from.data(), 64000);
      benchmark::ClobberMemory();
    }
  return std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / reps;
}

void EightCopies(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(EightCopiesNs() * 1e-9);
}
BENCHMARK(EightCopies)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// A whole scene per iteration, each from a fresh start of the show (its own simulated
// machine and clock, the pictures loaded anew, outside the time); the time reported is per
// frame, and x_memcpy8 is that time over the eight copies. The cow's and the end credits' own
// pictures are loaded in the scene and so spread over its frames.
void Scene(benchmark::State& state, void (*scene)(), int frames) {
  const double reference = EightCopiesNs();
  double total = 0;
  for (auto _ : state) {
    VirtualBackend vm;
    FreshShow fresh(vm, HUMPPA_DATA_DIR);
    const auto begin = Clock::now();
    scene();
    const std::chrono::duration<double> took = Clock::now() - begin;
    state.SetIterationTime(took.count() / frames);
    total += took.count() / frames;
  }
  state.counters["memcpy8_us"] = reference * 1e-3;
  state.counters["x_memcpy8"] = total / state.iterations() / (reference * 1e-9);
}

BENCHMARK_CAPTURE(Scene, AlkuKuvat, AlkuKuvat, 240)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, FaijanMatka, FaijanMatka, 250)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, Eleet, Eleet, 520)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, LehmaEfu, LehmaEfu, 600)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, KoneEfu, KoneEfu, 400)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, PlasmaEfu, PlasmaEfu, 300)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, EndCredit, EndCredit, 150)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// A frame of the show's colours for the filters.
std::vector<std::uint8_t> FilmFrame() {
  std::vector<std::uint8_t> f(64000);
  for (int i = 0; i < 64000; i++) f[i] = static_cast<std::uint8_t>((i * 7 + i / 320) % 32);
  return f;
}

void SoftInPlace(benchmark::State& state) {
  std::vector<std::uint8_t> f = FilmFrame();
  for (auto _ : state) {
    Soft(f.data(), f.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SoftInPlace)->Unit(benchmark::kMicrosecond);

void Plasma(benchmark::State& state) {
  std::vector<std::uint8_t> f(64000);
  static PlasmaTables tables;
  BuildPlasmaTables(tables);
  int t = 0;
  for (auto _ : state) {
    DrawPlasma(tables, t++ % 300, f.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Plasma)->Unit(benchmark::kMicrosecond);

// The whole show headless, music rendered: wall seconds, and how many times faster than
// the show's 104.6 s it runs.
void WholeShow(benchmark::State& state) {
  const std::string command =
      std::string(HUMPPA_RUNNER) + " --data " + HUMPPA_DATA_DIR + " > /dev/null 2>&1";
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the show did not end with 0");
    const std::chrono::duration<double> took = Clock::now() - begin;
    state.SetIterationTime(took.count());
    seconds += took.count();
  }
  state.counters["faster_than_real_time"] = 104.6 / (seconds / state.iterations());
}
BENCHMARK(WholeShow)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
