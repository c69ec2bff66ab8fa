// The driver's globals back to their start values, for the show run again in one process.
#include "driver/fresh.h"

#include <cstring>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/music.h"
#include "driver/screen.h"
#include "driver/timer.h"

void FreshDriver() {
  deletememory();
  if (module) MIDASfreeModule(module);
  module = nullptr;
  playHandle = 0;
  siivunk = 0;
  fullpuskuri = 0;
  std::memset(paletti, 0, sizeof paletti);
  std::memset(Sin, 0, sizeof Sin);
  std::memset(nk, 0, sizeof nk);
  Counter = 0;
  frameja = 0;
  timer = 0;
  BytesReserved = 0;
  LargestReserved = 0;
}
