// The one shared pseudo-random generator of the show: never seeded, the same sequence every run.
#pragma once
#include <cstdint>

// The next draw: a non-negative 31-bit value.
int NextRandom();

// Restarts the sequence from its first draw: for a run of the show started again in one
// process (a seek, the tests); the show itself never does.
void ResetRandom();

// The generator's state as a number (1 .. 2^31 - 2), and back: a snapshot keeps it. False, and
// nothing changed, for a number that is no state of the generator.
std::uint32_t RandomState();
bool SetRandomState(std::uint32_t state);
bool ValidRandomState(std::uint32_t state);
