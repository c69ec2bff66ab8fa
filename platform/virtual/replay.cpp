// The viewer's seek: the machine brought to the target on the simulated clock, then handed over.
#include "platform/virtual/replay.h"

#include "platform/resume.h"
#include "platform/virtual/virtual.h"

ShowPlayer::ShowPlayer(LiveBackend& live, const SequenceCalls& calls) : live_(live), calls_(calls), timeline_(calls) {
  UseBackend(&live_);
}

std::optional<int> ShowPlayer::Round() {
  for (;;) {
    if (const std::optional<int> target = ThePlayer().TakeSeek()) {
      live_.Suspend();
      int status = 0;
      const bool there = timeline_.RunTo(*target, ThePlayer().Keys(), &status);
      const Handover handover = timeline_.Machine()->HandOver();
      UseBackend(&live_);
      live_.Resume(handover);
      if (!there) return status;
      continue;
    }
    if (const std::optional<int> end = StepToWait(calls_.step)) return end;
    // A seek asked while the sequence stepped (a key of the viewer's controls) is taken before
    // any time passes.
    if (!ThePlayer().SeekWaiting()) return std::nullopt;
  }
}

int PlayShow(LiveBackend& live, const SequenceCalls& calls) {
  ShowPlayer player(live, calls);
  for (;;) {
    if (const std::optional<int> end = player.Round()) return *end;
    PassTime();
  }
}
