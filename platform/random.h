// The one shared pseudo-random generator of the show: never seeded, the same sequence every run.
#pragma once

// The next draw: a non-negative 31-bit value.
int NextRandom();

// Restarts the sequence from its first draw. Only tests call it; the show never does.
void ResetRandom();
