// The scenes' frame cost from one source in both builds, natively (build/bench/frames/
// humppa_frame_cost DATA_DIR) and in the page (build-web/frame-cost/frames.html), so the two
// figures compare the same code. Each scene is played whole on the virtual machine's
// simulated clock, where drawing takes no time and so every frame is drawn, three times
// after a first round untimed; the best time per frame is printed as "SCENE MICROSECONDS".
// In the page, --page plays them through the page's deterministic backend in rounds the
// browser calls, as the page plays the show: each round steps for about 15 ms, then draws the
// canvas and returns to the browser; the time between rounds is not counted.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/fatal.h"
#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/virtual/virtual.h"
#include "scenes/cow.h"
#include "scenes/gestures.h"
#include "scenes/journey.h"
#include "scenes/machine.h"
#include "scenes/plasma.h"
#include "scenes/scenes.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#include "platform/web/published.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A scene from its start: its step, with a fresh state of its own.
template <typename State, bool (*Scene)(State&)>
std::function<bool()> Fresh() {
  auto state = std::make_shared<State>();
  return [state] { return Scene(*state); };
}

const struct {
  const char* name;
  std::function<bool()> (*start)();
  int frames;
} kScenes[] = {{"AlkuKuvat", Fresh<AlkuKuvatState, AlkuKuvat>, 240},
               {"FaijanMatka", Fresh<FaijanMatkaState, FaijanMatka>, 250},
               {"Eleet", Fresh<EleetState, Eleet>, 520},
               {"LehmaEfu", Fresh<LehmaEfuState, LehmaEfu>, 600},
               {"KoneEfu", Fresh<KoneEfuState, KoneEfu>, 400},
               {"PlasmaEfu", Fresh<PlasmaEfuState, PlasmaEfu>, 300},
               {"EndCredit", Fresh<EndCreditState, EndCredit>, 150}};
constexpr int kScenesCount = sizeof kScenes / sizeof kScenes[0];
constexpr int kRuns = 3;

// The runs in their order: every scene once untimed (the browser runs a page's code on its
// baseline compiler until the code has run hot and its optimised compile is done, and the
// first scene timed would pay for that: it showed as a first scene two to three times slower
// than the rest), then each scene kRuns times.
class Runs {
public:
  // Steps the current run, and the next, for up to `budgetMs`, then calls `draw` (its time
  // counted as the run's); false once all are done and printed.
  bool Go(double budgetMs, const std::function<void()>& draw = nullptr) {
    double used = 0;
    while (run_ < kScenesCount * (1 + kRuns) && used < budgetMs * 1000) {
      const auto begin = Clock::now();
      if (!step_) step_ = kScenes[Scene()].start();
      const bool over = step_();
      if (!over) PassTime();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
      spent_ += us;
      used += us;
      if (over) Ended();
    }
    if (draw) {
      const auto begin = Clock::now();
      draw();
      spent_ += std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
    }
    return run_ < kScenesCount * (1 + kRuns);
  }

private:
  int Scene() const { return run_ < kScenesCount ? run_ : (run_ - kScenesCount) / kRuns; }
  void Ended() {
    step_ = nullptr;
    if (run_ >= kScenesCount) {
      const int scene = Scene();
      if (spent_ < best_) best_ = spent_;
      if ((run_ - kScenesCount) % kRuns == kRuns - 1) {
        std::printf("%s %.1f\n", kScenes[scene].name, best_ / kScenes[scene].frames);
        best_ = 1e30;
      }
    }
    spent_ = 0;
    run_++;
    if (run_ == kScenesCount * (1 + kRuns)) std::printf("done\n");
  }

  int run_ = 0;
  std::function<bool()> step_;
  double spent_ = 0;  // microseconds the current run has taken
  double best_ = 1e30;
};

Runs runs;

}  // namespace

int main(int argc, char** argv) {
  const char* data = argc > 1 && argv[argc - 1][0] != '-' ? argv[argc - 1] : "/data";
  UseBackend(&DefaultVirtualBackend());
#ifdef __EMSCRIPTEN__
  const bool page = argc > 1 && std::strcmp(argv[1], "--page") == 0;
  static PublishedBackend published(DefaultVirtualBackend(), 0);
  if (page) UseBackend(&published);
#endif
  UseFatalStops();
  if (chdir(data) != 0) {
    std::fprintf(stderr, "humppa_frame_cost: no data folder %s\n", data);
    return 2;
  }
  BuildTables();
  InitTimer(24);
  alkuload();
#ifdef __EMSCRIPTEN__
  if (page) {
    OnRound([](bool) {
      if (runs.Go(15, [] { ShowOnCanvas(machine); })) NextRoundIn(0);
    });
    WakePage();
    LeaveToBrowser();
  }
#endif
  runs.Go(1e300);
  return 0;
}
