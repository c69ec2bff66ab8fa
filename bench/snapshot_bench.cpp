// What moving in time costs: a snapshot taken and restored anywhere in the show, and a seek to
// the end from its start with the keyframes a run keeps, side by side with the whole show run
// headless (no outputs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "app/timeline.h"
#include "platform/virtual/timeline.h"
#include "platform/virtual/virtual.h"
#include "show/show.h"

namespace {

using Clock = std::chrono::steady_clock;

// The show played once headless with its keyframes kept; the time it took.
struct Played {
  Timeline timeline{show::kCalls};
  double seconds = 0;
};

Played& Once() {
  static Played played = [] {
    Played p;
    std::filesystem::current_path(HUMPPA_DATA_DIR);
    show::Reset();
    VirtualBackend vm;
    VirtualBackend::Options options;
    options.echo = false;
    vm.Configure(options);
    UseBackend(&vm);
    p.timeline.KeepKeyframes(vm, {});
    const auto start = Clock::now();
    while (!show::Step()) PassTime();
    p.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    p.timeline.KeepNoKeyframes(vm);
    show::Reset();
    return p;
  }();
  return played;
}

// A fresh machine restored from one keyframe and then another: each restore changes scenes.
void Restore(benchmark::State& state) {
  Played& p = Once();
  const int a = static_cast<int>(state.range(0)), b = static_cast<int>(state.range(1));
  VirtualBackend vm;
  VirtualBackend::Options options;
  options.echo = false;
  vm.Configure(options);
  UseBackend(&vm);
  std::vector<std::uint8_t> first, second;
  {
    // The keyframes nearest the two ticks, taken out of the timeline by running to them.
    int status = 0;
    p.timeline.RunTo(a, {}, &status);
    first = p.timeline.Snapshot(*p.timeline.Machine());
    p.timeline.RunTo(b, {}, &status);
    second = p.timeline.Snapshot(*p.timeline.Machine());
  }
  UseBackend(&vm);
  bool flip = false;
  for (auto _ : state) {
    const std::vector<std::uint8_t>& s = flip ? first : second;
    flip = !flip;
    if (!p.timeline.Restore(vm, s.data(), s.size()).empty()) state.SkipWithError("refused");
  }
  state.counters["bytes"] = static_cast<double>(first.size());
  show::Reset();
}

// A seek to the end from the start with the keyframes of a run: a keyframe restored and at most
// a second of steps, against the whole show headless.
void SeekToTheEnd(benchmark::State& state) {
  Played& p = Once();
  for (auto _ : state) {
    state.PauseTiming();
    show::Reset();
    state.ResumeTiming();
    int status = 0;
    p.timeline.RunTo(kShowLength, {}, &status);
  }
  state.counters["whole_show_ms"] = p.seconds * 1000;
  state.counters["keyframes"] = static_cast<double>(p.timeline.Keyframes());
  show::Reset();
}

void Snapshot(benchmark::State& state) {
  Played& p = Once();
  int status = 0;
  p.timeline.RunTo(static_cast<int>(state.range(0)), {}, &status);
  for (auto _ : state) benchmark::DoNotOptimize(p.timeline.Snapshot(*p.timeline.Machine()));
  show::Reset();
}

}  // namespace

// Ticks in the tunnel, the loading, the journey, the gestures, the cow, the machine, the plasma,
// the credits and the final wait.
BENCHMARK(Restore)->Args({20, 1300})->Args({1300, 1900})->Args({600, 2200})->Args({60, 2460})->Args({2540, 900})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Snapshot)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(SeekToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(5);
