// The scenes' frame cost from one source in both builds, natively (build/bench/frames/
// humppa_frame_cost DATA_DIR) and in the page (build-web/frame-cost/frames.html), so the two
// figures compare the same code. Each scene is played whole on the virtual machine's
// simulated clock, where drawing takes no time and so every frame is drawn, three times
// after a first round untimed; the best time per frame is printed as "SCENE MICROSECONDS".
// In the page, --page plays them through the page's deterministic backend, which also
// yields to the browser and draws the canvas; its waits are not counted.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/fatal.h"
#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/virtual/virtual.h"
#include "scenes/scenes.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#include "platform/web/published.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

const struct {
  const char* name;
  void (*scene)();
  int frames;
} kScenes[] = {{"AlkuKuvat", AlkuKuvat, 240}, {"FaijanMatka", FaijanMatka, 250}, {"Eleet", Eleet, 520},
               {"LehmaEfu", LehmaEfu, 600},   {"KoneEfu", KoneEfu, 400},         {"PlasmaEfu", PlasmaEfu, 300},
               {"EndCredit", EndCredit, 150}};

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
  PageWaitedMs();
#endif
  // One untimed round first: the browser runs a page's code on its baseline compiler until
  // the code has run hot and its optimised compile is done, and the first scene timed would
  // pay for that (it showed as a first scene two to three times slower than the rest).
  for (const auto& s : kScenes) s.scene();
#ifdef __EMSCRIPTEN__
  PageWaitedMs();
#endif
  for (const auto& s : kScenes) {
    double best = 1e30;
    for (int run = 0; run < 3; run++) {
      const auto begin = Clock::now();
      s.scene();
      double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
#ifdef __EMSCRIPTEN__
      if (page) us -= PageWaitedMs() * 1000;
#endif
      if (us < best) best = us;
    }
    std::printf("%s %.1f\n", s.name, best / s.frames);
  }
  std::printf("done\n");
  return 0;
}
