// The shared generator: minimal standard, default seed, so every run draws the same values.
#include "platform/random.h"

#include <random>
#include <sstream>

static std::minstd_rand generator;

int NextRandom() { return static_cast<int>(generator()); }

void ResetRandom() { generator = std::minstd_rand(); }

std::uint32_t RandomState() {
  // The engine's whole state is its last value, which the library writes as one number.
  std::ostringstream out;
  out << generator;
  return static_cast<std::uint32_t>(std::stoul(out.str()));
}

bool ValidRandomState(std::uint32_t state) { return state >= 1 && state < std::minstd_rand::modulus; }

bool SetRandomState(std::uint32_t state) {
  if (!ValidRandomState(state)) return false;
  generator.seed(state);
  return true;
}
