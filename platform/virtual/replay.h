// The viewer's player over a live backend: the sequence stepped on the live clock, and a seek
// as the timeline's run to its target (a keyframe restored, then at most a second of steps) on
// the simulated clock, handed to the live backend there.
#pragma once

#include <optional>

#include "platform/backend.h"
#include "platform/player.h"
#include "platform/sequence.h"
#include "platform/virtual/timeline.h"

// Plays `calls` on `live` with the viewer's player (ThePlayer()), a round at a time, so that a
// program whose time passes between its own calls (a page, called back by the browser) plays
// and seeks exactly as one that lets time pass in a loop (PlayShow). At every seek the live
// backend suspends, the timeline brings the machine to the target with the player's keys before
// it, without output (no trace, no echo, no sound), and `live` takes it over
// (LiveBackend::Resume).
class ShowPlayer {
public:
  ShowPlayer(LiveBackend& live, const SequenceCalls& calls);

  // Takes a waiting seek and steps the sequence, until it waits with no seek waiting: then the
  // live backend's time is to pass before the next round. Returns the sequence's end status
  // when it has ended (0: its normal end, also reached on the way to a seek's target; or the
  // status the backend stopped the run with).
  std::optional<int> Round();

private:
  LiveBackend& live_;
  const SequenceCalls& calls_;
  Timeline timeline_;
};

// The player's rounds with the live backend's time passing between them (PassTime). Returns 0
// at the sequence's normal end, or the status the backend stopped the run with; the show's
// other ends throw ProgramExit (ExitProgram).
int PlayShow(LiveBackend& live, const SequenceCalls& calls);
