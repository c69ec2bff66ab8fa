// The show's sequence: the start-up, the scenes in their order, the end. The top of the
// driver: it alone calls the scenes.
#include "show/show.h"

#include <cstring>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/fatal.h"
#include "driver/fresh.h"
#include "driver/music.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/allegro.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/vga.h"
#include "scenes/fresh.h"
#include "scenes/scenes.h"
#include "scenes/tunnel.h"

// The start picture: from its load until just before the first scene.
Bitmap* paska = nullptr;

namespace show {

int main() {
  UseFatalStops();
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
  paska = nullptr;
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

void Reset() {
  FreshDriver();
  FreshScenes();
  delete paska;
  paska = nullptr;
  machine = Machine();
  ResetRandom();
}

}  // namespace show
