// Until the pictures arrive: the frame buffer alone, and mode 13h with a black palette.
#include "driver/assets.h"

#include <cstring>
#include <new>

#include "driver/fatal.h"
#include "driver/screen.h"
#include "platform/vga.h"

void alkuload() {
  puskuri = new (std::nothrow) std::uint8_t[64000];
  if (!puskuri) StopOutOfMemory();
  SetVideoMode(MODE_13H);
  std::memset(puskuri, 0, 64000);
  FullPuskuri();
}

void deletememory() { delete[] puskuri; }
