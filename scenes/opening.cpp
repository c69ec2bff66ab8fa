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

void AlkuKuvat() {
  // The later scenes find the line drawer's window so unless they set their own.
  SetSceneWindow();
  SceneBegins("AlkuKuvat");
  for (int i = 0; i < 240 && !KeyWaiting(); i++) {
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
    WaitOne();
  }
  SceneEnds();
  if (KeyWaiting()) Nappi();
}
