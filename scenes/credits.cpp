// The end credits: the producer picture, one row down, with the pig of scene 8.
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

bool EndCredit(EndCreditState& s) {
  RESUME(s);
  SceneBegins("EndCredit");
  s.tekijat = new Bitmap("TEKMOR.PCX", 0);
  SetSceneWindow();
  for (s.i = 0; s.i < 150 && !KeyWaiting(); s.i++) {
    {
      const bool drawn = !NeedSkip();
      if (drawn) {
        for (int x = 0; x < 320; x++) puskuri[x] = 0;
        // One row down: the picture's row 199 falls to the blit's row clipping.
        s.tekijat->Ruudulle(0, 1, puskuri, -1);
        LisaaNoiseVert(puskuri, frameja);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, frameja);
        Quake(8, s.i);
        // Here the slice comes after the decoration and covers it where they overlap.
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        SmallPuskuri();
      }
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 1);
  }
  SceneEnds();
  if (KeyWaiting()) Nappi();
  delete s.tekijat;
  s.tekijat = nullptr;
  RESUME_END(s);
}

void EndCredit() {
  EndCreditState s;
  RunToEnd([&] { return EndCredit(s); });
}
