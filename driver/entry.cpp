// The show's shared tables and the key check of the scenes: BuildTables, Nappi and friends.
#include "driver/entry.h"

#include <cmath>

#include "driver/assets.h"
#include "driver/music.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/vga.h"

int Sin[1024];
int nk[30];

void BuildTables() {
  for (int i = 0; i < 30; i++) nk[i] = (NextRandom() % 160) * 320;
  // The argument is a double; the sine and its scaling are extended precision, which leaves
  // the peaks one short of full scale: Sin[256] = 255, Sin[768] = -255.
  for (int i = 0; i < 1024; i++) {
    double angle = i / 512.0 * 3.141592653;
    Sin[i] = static_cast<int>(sinl(static_cast<long double>(angle)) * 256.0L);
  }
}

void Nappi() {
  int key = BiosReadKey() & 0xFF;
  if (key != 27) return;
  EnaaEiSoitellaEdesMidaksella();
  deletememory();
  SetVideoMode(MODE_TEXT);
  ClearScreen();
  PrintText("Coitus Interruptus...");
  ExitProgram(0);
}

int GetKey() { return BiosReadKey(); }

std::int32_t random(std::int32_t i) { return NextRandom() % i; }
