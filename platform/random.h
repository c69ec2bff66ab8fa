// The one shared pseudo-random generator of the show: never seeded, the same sequence every run.
#pragma once

// The next draw: a non-negative 31-bit value.
int NextRandom();

// Restarts the sequence from its first draw: for a run of the show started again in one
// process (a seek, the tests); the show itself never does.
void ResetRandom();
