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
#include "platform/resume.h"
#include "platform/vga.h"
#include "scenes/cow.h"
#include "scenes/fresh.h"
#include "scenes/gestures.h"
#include "scenes/journey.h"
#include "scenes/machine.h"
#include "scenes/plasma.h"
#include "scenes/scenes.h"
#include "scenes/tunnel.h"

// The start picture: from its load until just before the first scene.
Bitmap* paska = nullptr;

namespace show {

namespace {
Sequence sequence;
}  // namespace

Sequence& State() { return sequence; }

bool Step() {
  Sequence& s = sequence;
  RESUME(s);
  UseFatalStops();
  BuildTables();
  StartAllegro();
  SoitaNeAanetSillaMidaksella();
  InitTimer(24);
  WAIT_ONE(s, 1);
  YIELD_UNTIL(s, 2, tunn(s.tunnel));
  paska = new Bitmap("PASKA.PCX", 0);
  alkuload();
  std::memset(puskuri, 0, 64000);
  paska->Ruudulle(0, 0, puskuri, -1);
  FullPuskuri();
  for (s.i = 0; s.i < 50; s.i++) WAIT_ONE(s, 3);
  delete paska;
  paska = nullptr;
  alasiivu->Ruudulle(0, 160, puskuri, -1);
  FullPuskuri();
  YIELD_UNTIL(s, 4, AlkuKuvat(s.alku));
  YIELD_UNTIL(s, 5, FaijanMatka(s.matka));
  YIELD_UNTIL(s, 6, Eleet(s.eleet));
  YIELD_UNTIL(s, 7, LehmaEfu(s.lehma));
  YIELD_UNTIL(s, 8, KoneEfu(s.kone));
  YIELD_UNTIL(s, 9, PlasmaEfu(s.plasma));
  YIELD_UNTIL(s, 10, EndCredit(s.credit));
  EnaaEiSoitellaEdesMidaksella();
  READ_CHAR(s, 11);
  READ_CHAR(s, 12);
  deletememory();
  SetVideoMode(MODE_TEXT);
  ClearScreen();
  RESUME_END(s);
}

int main() { return RunToEnd(Step); }

void Reset() {
  // What the scenes held when the run was left (their pictures, the plasma's tables) goes with
  // it: a run left in a scene holds them in its state, nowhere else.
  delete sequence.lehma.leh1;
  delete sequence.lehma.leh2;
  delete sequence.lehma.kapy;
  delete sequence.plasma.p;
  delete sequence.credit.tekijat;
  sequence = Sequence();
  FreshDriver();
  FreshScenes();
  delete paska;
  paska = nullptr;
  machine = Machine();
  ResetRandom();
}

}  // namespace show
