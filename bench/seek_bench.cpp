// The viewer's seek as the live programs make it: the show run again from its start on the
// simulated clock up to the target, music mixed, and handed to the live backend there. The
// time is from the seek's request to the hand-over, for each scene's start and the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/timeline.h"
#include "platform/player.h"
#include "platform/virtual/replay.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"
#include "show/show.h"
#include "tests/support/fresh_player.h"
#include "tests/support/tick_hook.h"

namespace {

using Clock = std::chrono::steady_clock;

// Thrown by the live backend once it has taken the run over: the seek is done, and the rest of
// the show is not wanted.
struct Arrived {};

// The live backend of the benchmark: the virtual machine, the viewer's player on, no outputs
// (a window mixes its own sound). It asks for the seek at its first tick and notes when the
// replay hands over.
class Live : public VirtualBackend {
public:
  void Resume(const Handover& h) override {
    VirtualBackend::Resume(h);
    arrived = Clock::now();
    throw Arrived();
  }
  Clock::time_point asked, arrived;
};

struct Sequence {
  const SequenceCalls& calls;
  bool reel;
};

// One seek to `target` per iteration, from the first tick of a fresh run.
void Seek(benchmark::State& state, Sequence sequence, int target) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(HUMPPA_DATA_DIR);
  double total = 0;
  for (auto _ : state) {
    Live live;
    VirtualBackend::Options options;
    options.viewerDrives = true;
    options.echo = false;
    TickHook viewer([&live, target](int tick) {
      if (tick != 1 || ThePlayer().SeekWaiting()) return;
      live.asked = Clock::now();
      ThePlayer().Seek(target);
    });
    UseBackend(&live);
    live.Configure(options);
    live.Attach(viewer);
    const FreshPlayer player;
    UseTimeline(sequence.reel);
    sequence.calls.reset();
    try {
      PlayShow(live, sequence.calls);
      state.SkipWithError("the show ended before the seek's target");
    } catch (const Arrived&) {
    }
    sequence.calls.reset();
    UseBackend(&DefaultVirtualBackend());
    const double seconds = std::chrono::duration<double>(live.arrived - live.asked).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  // How many times faster than the show plays the replay ran (24 ticks a second).
  state.counters["x_real_time"] = target / 24.0 / (total / static_cast<double>(state.iterations()));
  std::filesystem::current_path(before);
}

const Sequence kShow{show::kCalls, false};
const Sequence kReel{reel::kCalls, true};

// Every scene's start of the show and of the reel, and their ends.
[[maybe_unused]] const bool kRegistered = [] {
  auto add = [](const std::string& name, const Sequence& sequence, int target) {
    benchmark::RegisterBenchmark(name.c_str(), Seek, sequence, target)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  };
  for (const auto& mark : kShowMarks)
    if (mark.tick > 1) add("Seek/show/" + mark.name + "/" + std::to_string(mark.tick), kShow, mark.tick);
  add("Seek/show/the end/" + std::to_string(kShowLength), kShow, kShowLength);
  for (const auto& mark : kReelMarks)
    if (mark.tick > 1) add("Seek/reel/" + mark.name + "/" + std::to_string(mark.tick), kReel, mark.tick);
  add("Seek/reel/the end/" + std::to_string(kReelLength), kReel, kReelLength);
  return true;
}();

}  // namespace
