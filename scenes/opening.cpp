// The opening pictures: the presenting picture for 80 frames, then the title for 160.
#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/console.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"
#include "scenes/window.h"

bool AlkuKuvat(AlkuKuvatState& s) {
  RESUME(s);
  // The later scenes find the line drawer's window so unless they set their own.
  SetSceneWindow();
  SceneBegins("AlkuKuvat");
  for (s.i = 0; s.i < 240 && !KeyWaiting(); s.i++) {
    {
      const int i = s.i;
      const bool drawn = !NeedSkip();
      if (drawn) {
        const bool first = i < 80;
        alku[first ? 0 : 1]->Ruudulle(0, 0, puskuri, -1);
        LisaaNoiseVert(puskuri, frameja);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, frameja);
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        Quake(first ? 1 : 2, first ? i : i - 80);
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

void AlkuKuvat() {
  AlkuKuvatState s;
  RunToEnd([&] { return AlkuKuvat(s); });
}
