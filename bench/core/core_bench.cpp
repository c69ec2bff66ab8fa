// What the RetroArch core costs a frontend: retro_unserialize and retro_serialize anywhere in the
// show, and a retro_run against a trivial core's (the same frontend, picture and sound taken).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <vector>

#include "frontend.h"

namespace {

using Clock = std::chrono::steady_clock;

// The refreshes at which states are taken: the tunnel, the start picture, the journey, the
// gestures, the cow, the machine, the plasma, the credits and the final wait.
const long kAt[] = {200, 1000, 1900, 2600, 3300, 4000, 4700, 5400, 6100, 7000};

// The show's core loaded once, with a state at each of kAt.
struct Loaded {
  Frontend f;
  std::map<long, std::vector<unsigned char>> states;
};

Loaded& Core() {
  static Loaded* loaded = [] {
    auto* l = new Loaded;
    if (!l->f.Load(HUMPPA_CORE)) return l;
    for (long r : kAt) {
      l->f.RunTo(r);
      l->states[r] = l->f.Save();
    }
    return l;
  }();
  return *loaded;
}

// A state loaded after another of another scene, turn about, each followed by the refresh that
// shows it (not timed): every load moves the machine far in the show.
void Unserialize(benchmark::State& state) {
  Loaded& l = Core();
  const auto& a = l.states[state.range(0)];
  const auto& b = l.states[state.range(1)];
  if (a.empty() || b.empty()) state.SkipWithError("the core did not load");
  bool flip = false;
  for (auto _ : state) {
    if (!l.f.Restore(flip ? a : b, 0)) state.SkipWithError("refused");
    flip = !flip;
    state.PauseTiming();
    l.f.Run();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(a.size());
}

void Serialize(benchmark::State& state) {
  Loaded& l = Core();
  if (!l.f.Restore(l.states[state.range(0)], 0)) state.SkipWithError("refused");
  for (auto _ : state) benchmark::DoNotOptimize(l.f.Save());
}

// A frontend's rewind late in the show (the credits): each frame back loads the state of the
// frame before and runs it to show its picture.
void RewindStep(benchmark::State& state) {
  constexpr long kFrom = 6200, kFrames = 140;
  Frontend f;
  if (!f.Load(HUMPPA_CORE)) state.SkipWithError("the core did not load");
  f.RunTo(kFrom);
  std::vector<std::vector<unsigned char>> states;
  for (long i = 0; i < kFrames; i++) {
    states.push_back(f.Save());
    f.Run();
  }
  std::size_t back = states.size();
  for (auto _ : state) {
    back = back == 0 ? states.size() - 1 : back - 1;
    if (!f.Restore(states[back], 0)) state.SkipWithError("refused");
    f.Run();
  }
}

// The show's whole run to its last picture, a retro_run a refresh, against the trivial core's as
// many refreshes: microseconds a refresh for each, and their ratio.
void CostPerRefresh(benchmark::State& state) {
  constexpr long kRefreshes = 7300;
  auto perRefresh = [](const char* core) {
    Frontend f;
    if (!f.Load(core)) return -1.0;
    const auto start = Clock::now();
    f.RunTo(kRefreshes);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRefreshes;
  };
  double ours = 0, trivial = 0;
  for (auto _ : state) {
    ours = perRefresh(HUMPPA_CORE);
    trivial = perRefresh(TRIVIAL_CORE);
  }
  if (ours < 0 || trivial < 0) state.SkipWithError("a core did not load");
  state.counters["humppa_us"] = ours;
  state.counters["trivial_us"] = trivial;
  state.counters["ratio"] = ours / trivial;
}

}  // namespace

BENCHMARK(Unserialize)->Args({200, 3300})->Args({1000, 4000})->Args({1900, 4700})->Args({2600, 5400})
    ->Args({6100, 7000})->Args({7000, 200})->Unit(benchmark::kMicrosecond);
BENCHMARK(Serialize)->Arg(200)->Arg(3300)->Arg(7000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RewindStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(CostPerRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);
