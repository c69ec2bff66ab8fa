// The viewer's seek on the simulated clock: replay to the target, then hand over.
#include "platform/virtual/replay.h"

#include <memory>

#include "platform/virtual/virtual.h"

namespace {

// The machine a replay runs on: the virtual clock, the player's keys, no outputs. It hands the
// run to the live backend at the target tick, or where the show ends before it.
class ReplayBackend : public VirtualBackend {
public:
  ReplayBackend(LiveBackend& live, int target) : live_(live) {
    Options options;
    options.keys = Player().Keys();
    options.spaceWhenKeysRunOut = false;
    options.stopTick = target;
    options.arrived = [this] { GiveToLive(); };
    Configure(options);
  }
  bool Echoes() override { return false; }
  void Finish(int status) override {
    GiveToLive();
    live_.Finish(status);
  }
  void GiveToLive() {
    if (given_) return;
    given_ = true;
    const Handover handover = HandOver();
    UseBackend(&live_);
    live_.Resume(handover);
  }

private:
  LiveBackend& live_;
  bool given_ = false;
};

}  // namespace

int PlayShow(LiveBackend& live, int (*run)(), void (*reset)()) {
  std::unique_ptr<ReplayBackend> replay;  // kept while the run it began goes on live
  int target = -1;                        // -1: the first run, live from the start
  for (;;) {
    try {
      if (target > 0) {
        auto next = std::make_unique<ReplayBackend>(live, target);
        UseBackend(next.get());
        reset();
        replay = std::move(next);
      } else {
        UseBackend(&live);
        if (target == 0) {
          // From the very start: nothing to replay, the live backend begins again at time 0.
          reset();
          live.Resume(Handover{});
        }
      }
      const int status = run();
      if (replay) replay->GiveToLive();
      return status;
    } catch (const ShowRestart&) {
      UseBackend(&live);
      live.Suspend();
      target = Player().TakeSeek().value_or(0);
    }
  }
}
