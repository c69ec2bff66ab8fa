// Speed of the scenes: one drawn frame of each (its drawing, the filters, the slice, the
// decoration and the copy to the virtual screen), and the whole headless show's wall time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/timer.h"
#include "scenes/scenes.h"

namespace {

// The pictures, the tables and the tick, once per program: the scenes then run on the
// virtual machine's simulated clock, where drawing takes no time, so every frame is drawn.
void LoadOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  if (chdir(HUMPPA_DATA_DIR) != 0) std::abort();
  BuildTables();
  InitTimer(24);
  alkuload();
}

// A whole scene per iteration; the time reported is per frame. The cow's and the end
// credits' own pictures are loaded once per scene and so spread over its frames.
void Scene(benchmark::State& state, void (*scene)(), int frames) {
  LoadOnce();
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    scene();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count() / frames);
  }
}

BENCHMARK_CAPTURE(Scene, AlkuKuvat, AlkuKuvat, 240)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, FaijanMatka, FaijanMatka, 250)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, Eleet, Eleet, 520)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, LehmaEfu, LehmaEfu, 600)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, KoneEfu, KoneEfu, 400)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, PlasmaEfu, PlasmaEfu, 300)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(Scene, EndCredit, EndCredit, 150)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// The whole show headless, music rendered: wall seconds, and how many times faster than
// the show's 104.6 s it runs.
void WholeShow(benchmark::State& state) {
  const std::string command =
      std::string(HUMPPA_RUNNER) + " --data " + HUMPPA_DATA_DIR + " > /dev/null 2>&1";
  double seconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the show did not end with 0");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count());
    seconds += took.count();
  }
  state.counters["faster_than_real_time"] = 104.6 / (seconds / state.iterations());
}
BENCHMARK(WholeShow)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
