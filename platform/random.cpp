// The shared generator: minimal standard, default seed, so every run draws the same values.
#include "platform/random.h"

#include <random>

static std::minstd_rand generator;

int NextRandom() { return static_cast<int>(generator()); }

void ResetRandom() { generator = std::minstd_rand(); }
