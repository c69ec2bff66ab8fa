// The viewer's seek: the machine brought to the target on the simulated clock, then handed over.
#include "platform/virtual/replay.h"

#include "platform/virtual/timeline.h"
#include "platform/virtual/virtual.h"

int PlayShow(LiveBackend& live, const SequenceCalls& calls) {
  Timeline timeline(calls);
  UseBackend(&live);
  for (;;) {
    try {
      if (const std::optional<int> target = Player().TakeSeek()) {
        live.Suspend();
        int status = 0;
        const bool there = timeline.RunTo(*target, Player().Keys(), &status);
        const Handover handover = timeline.Machine()->HandOver();
        UseBackend(&live);
        live.Resume(handover);
        if (!there) return status;
        continue;
      }
      if (calls.step()) return 0;
      if (Player().SeekWaiting()) continue;
      PassTime();
    } catch (const ShowRestart&) {
      // The live backend's wait gave way to a seek: it is taken at the top.
    }
  }
}
