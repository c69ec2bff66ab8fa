// The cow: a cow at the sauna beside a turning pyramid, flat faces first, then pinecone scales.
#include "scenes/cow.h"

#include <cmath>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/console.h"
#include "raster/poly.h"
#include "raster/polytext.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"
#include "scenes/sizecheck.h"

void PohjanKulmat(int fr, int x[4], int y[4]) {
  for (int i = 0; i < 4; i++) {
    // 3.1415926 is the constant of the turn, not pi: corner 3 comes out a pixel short of
    // corner 0 (column 119 at frame 0, where pi would give 120).
    const double a = ((100 * i + 2 * fr) / 150.0) * 3.1415926;
    x[i] = 70 + static_cast<int>(std::cos(a) * 50.0);
    y[i] = 90 + static_cast<int>(std::sin(a) * 20.0);
  }
}

int Puoli(int bx, int by, int cx, int cy) {
  return (bx - kApexX) * (cy - kApexY) - (by - kApexY) * (cx - kApexX);
}

void PiirraLehma(int fr, Bitmap* leh1, Bitmap* leh2, Bitmap* kapy) {
  int x[4], y[4];
  sauna->Ruudulle(0, 0, puskuri, -1);
  PohjanKulmat(fr, x, y);
  (fr <= 299 ? leh1 : leh2)->Ruudulle(0, 0, puskuri, 0);
  for (int i = 0; i < 3; i++) {
    if (Puoli(x[i], y[i], x[i + 1], y[i + 1]) <= 0) continue;
    if (fr <= 299)
      DrawPoly(kApexX, kApexY, x[i], y[i], x[i + 1], y[i + 1], 10 + 7 * i, puskuri, nullptr, 0, 0,
               0);
    else
      DrawPolyText(kApexX, kApexY, 50, 10, x[i], y[i], 10, 80, x[i + 1], y[i + 1], 90, 80, puskuri,
                   kapy, -1, nullptr, 0, 0, 0);
  }
}

void LehmaKuvat(LehmaEfuState& s) {
  s.leh1 = new Bitmap("LEHMA1.PCX", 0);
  s.leh2 = new Bitmap("LEHMA2.PCX", 0);
  s.kapy = new Bitmap("KAPY.PCX", 0);
  NeedPictureSize(s.kapy, "KAPY.PCX", 91, 81);  // texels up to column 90 and row 80 are read
}

bool LehmaEfu(LehmaEfuState& s) {
  RESUME(s);
  SceneBegins("LehmaEfu");
  LehmaKuvat(s);
  // The clip window is the one the earlier scenes left: columns 0..319, rows 1..159.
  for (s.fr = 0; s.fr < 600 && !KeyWaiting(); s.fr++) {
    {
      const bool drawn = !NeedSkip();
      if (drawn) {
        PiirraLehma(s.fr, s.leh1, s.leh2, s.kapy);
        // This scene hands the filters its own frame number, not frameja.
        LisaaNoiseVert(puskuri, s.fr);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, s.fr);
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        Quake(5, s.fr);
        SmallPuskuri();
      }
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 1);
  }
  SceneEnds();
  if (KeyWaiting()) Nappi();  // on Esc the show ends here, without these three deletes
  delete s.leh1;
  delete s.leh2;
  delete s.kapy;
  s.leh1 = s.leh2 = s.kapy = nullptr;
  RESUME_END(s);
}

void LehmaEfu() {
  LehmaEfuState s;
  RunToEnd([&] { return LehmaEfu(s); });
}
