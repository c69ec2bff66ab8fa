// The viewer's seek: the show run again from its start on the simulated clock, without output,
// to the target tick, and handed to the live backend there.
#pragma once

#include "platform/playback.h"

// Plays the show on `live` with the viewer's player (Player()): `run` is the show's main and
// `reset` gives the show the state of a fresh program. At every seek the live backend throws
// ShowRestart out of a wait; the show is then reset and run again from its start on a simulated
// machine with the player's keys before the target at their ticks, with no output (no trace,
// no echo, no sound), up to the target tick, where `live` takes it over (LiveBackend::Resume).
// Returns what `run` returns; the show's other ends exit as they always do.
int PlayShow(LiveBackend& live, int (*run)(), void (*reset)());
