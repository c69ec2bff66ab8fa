// The viewer's player over a live backend: the sequence stepped on the live clock, and a seek
// as the timeline's run to its target (a keyframe restored, then at most a second of steps) on
// the simulated clock, handed to the live backend there.
#pragma once

#include "platform/playback.h"
#include "platform/sequence.h"

// Plays `calls` on `live` with the viewer's player (Player()). At every seek the live backend
// suspends, the timeline brings the machine to the target with the player's keys before it,
// without output (no trace, no echo, no sound), and `live` takes it over (LiveBackend::Resume).
// Returns 0 at the sequence's normal end; its other ends exit as they always do.
int PlayShow(LiveBackend& live, const SequenceCalls& calls);
