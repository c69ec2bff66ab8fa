// The band of the module: the synthesized instruments with their envelopes and note ranges.
#pragma once
#include <vector>

#include "xm.h"

namespace band {

// Instrument numbers as the patterns name them (1-based, the file's order).
enum : int {
  kAccordion = 1,
  kClarinet,
  kBanjo,
  kBass,
  kTuba,
  kKick,
  kSnare,
  kHiHat,
  kViolin,
  kBlock,
  kCrash,
  kCount = kCrash
};

// All instruments, in the order of the numbers above.
std::vector<xm::Instrument> Instruments();

}  // namespace band
