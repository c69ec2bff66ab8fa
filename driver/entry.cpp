// The show's entry: the tables, the start-up, the scene sequence, the end; Nappi and friends.
#include "driver/entry.h"

#include <cmath>
#include <cstring>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/music.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/allegro.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/vga.h"
#include "scenes/scenes.h"
#include "scenes/tunnel.h"

int Sin[1024];
int nk[30];
// The start picture: from its load until just before the first scene.
Bitmap* paska = nullptr;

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

namespace show {

int main() {
  BuildTables();
  StartAllegro();
  SoitaNeAanetSillaMidaksella();
  InitTimer(24);
  WaitOne();
  tunn();
  paska = new Bitmap("PASKA.PCX", 0);
  alkuload();
  std::memset(puskuri, 0, 64000);
  paska->Ruudulle(0, 0, puskuri, -1);
  FullPuskuri();
  for (int i = 0; i < 50; i++) WaitOne();
  delete paska;
  alasiivu->Ruudulle(0, 160, puskuri, -1);
  FullPuskuri();
  AlkuKuvat();
  FaijanMatka();
  Eleet();
  LehmaEfu();
  KoneEfu();
  PlasmaEfu();
  EndCredit();
  EnaaEiSoitellaEdesMidaksella();
  ReadChar();
  ReadChar();
  deletememory();
  SetVideoMode(MODE_TEXT);
  ClearScreen();
  return 0;
}

}  // namespace show
