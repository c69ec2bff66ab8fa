// The machine: a machine with a panel of blinking lamps, and the people in front of it.
#include "scenes/machine.h"

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/console.h"
#include "platform/random.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"

void SytytaLamput(int lamput[5][8]) {
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 8; j++) lamput[i][j] = NextRandom() % 2;
}

void VaihdaLamppu(int lamput[5][8]) {
  const int i = NextRandom() % 5;
  const int j = NextRandom() % 8;
  lamput[i][j] = NextRandom() % 2;
}

void PiirraKone(int n, const int lamput[5][8]) {
  kone->Ruudulle(0, 0, puskuri, -1);
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 8; j++)
      if (lamput[i][j] == 1) hole->Ruudulle(kLamppuX + 10 * i, kLamppuY + 12 * j, puskuri, 0);
  sceneoli[n <= 219 ? 0 : 1]->Ruudulle(0, 0, puskuri, 0);
}

bool KoneEfu(KoneEfuState& s) {
  RESUME(s);
  SceneBegins("KoneEfu");
  SytytaLamput(s.lamput);
  // No clip window of its own: the scratches keep the one the earlier scenes set.
  for (s.n = 0; s.n < 400 && !KeyWaiting(); s.n++) {
    {
      VaihdaLamppu(s.lamput);  // on skipped frames too: the panel keeps the schedule's pace
      const bool drawn = !NeedSkip();
      if (drawn) {
        PiirraKone(s.n, s.lamput);
        LisaaNoiseVert(puskuri, frameja);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, frameja);
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        Quake(6, s.n);
        SmallPuskuri();
      }
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 1);
  }
  SceneEnds();
  if (KeyWaiting()) Nappi();
  RESUME_END(s);
}

void KoneEfu() {
  KoneEfuState s;
  RunToEnd([&] { return KoneEfu(s); });
}
