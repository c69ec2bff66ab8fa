// The father's journey: a father and his flying machine, two textured rectangles, cross the barn.
#include "scenes/journey.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/console.h"
#include "raster/polytext.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"
#include "scenes/window.h"

void FaijanLiike(int fr, int faija[3], int kone[3], int& tky, int& sy) {
  if (fr <= 119) {
    // fr >= -30, so every index below is positive and % is the plain remainder.
    faija[0] = fr;
    faija[1] = 80 + std::abs((fr + 100) % 8 - 4);
    faija[2] = Sin[(20 * (fr + 100)) % 1024] >> 3;
    kone[0] = fr + 20 + (Sin[(3 * (fr + 100)) % 1024] >> 5);
    kone[1] = faija[1] - 25 + (Sin[(6 * (fr + 100)) % 1024] >> 3);
    kone[2] = fr + (Sin[(25 * fr + 4000) % 1024] >> 2);
    return;
  }
  if (fr == 120) {
    tky = kone[1] * 256;
    sy = -1024;
  }
  kone[2] += 2;
  faija[2] += 2;
  sy += 40;
  tky += sy;
  kone[1] = tky >> 8;
  kone[0] += 2;
  faija[1] += 2;
  faija[0] += 1;
}

void KaannaKulmat(int xt[4], int yt[4], int kulma, int kx, int ky) {
  // The angle is held in single precision: at kulma 0 it lies just above two pi, and the
  // truncation then moves single corners by a pixel. That is the figures' look, kept.
  const float ang = static_cast<float>((kulma + 256) * 3.141592653 / 128);
  const double c = std::cos(static_cast<double>(ang));
  const double s = std::sin(static_cast<double>(ang));
  for (int i = 0; i < 4; i++) {
    const double x = xt[i], y = yt[i];
    xt[i] = static_cast<int>(x * c + y * s) + kx;
    yt[i] = static_cast<int>(y * c - x * s) + ky;
  }
}

namespace {

// A figure as two textured triangles over the corners 0-1-3 and 3-1-2, texel value 0 clear.
// tw and th are the last texel column and row.
void Hahmo(Bitmap* kuva, int puolix, int ylos, int alas, int tw, int th, int kulma, int kx,
           int ky) {
  int xt[4] = {-puolix, puolix, puolix, -puolix};
  int yt[4] = {-ylos, -ylos, alas, alas};
  KaannaKulmat(xt, yt, kulma, kx, ky);
  DrawPolyText(xt[0], yt[0], 0, 0, xt[1], yt[1], tw, 0, xt[3], yt[3], 0, th, puskuri, kuva, 0,
               nullptr, 0, 0, 0);
  DrawPolyText(xt[3], yt[3], 0, th, xt[1], yt[1], tw, 0, xt[2], yt[2], tw, th, puskuri, kuva, 0,
               nullptr, 0, 0, 0);
}

}  // namespace

void PiirraMatka(int fr, const int faija[3], const int kone[3]) {
  riihi->Ruudulle(0, 0, puskuri, -1);
  Hahmo(faijab, 30, 60, 20, 59, 79, faija[2], faija[0], faija[1]);
  Hahmo(koneb, 25, 25, 25, 49, 49, kone[2], kone[0], kone[1]);  // over the father
  DrawText(0, 4 * fr + 120, puskuri);
}

bool FaijanMatka(FaijanMatkaState& s) {
  RESUME(s);
  SetSceneWindow();  // the gestures and the cow inherit it
  SceneBegins("FaijanMatka");
  for (s.fr = -30; s.fr < 220 && !KeyWaiting(); s.fr++) {
    {
      FaijanLiike(s.fr, s.faija, s.kone, s.tky, s.sy);
      const bool drawn = !NeedSkip();
      if (drawn) {
        PiirraMatka(s.fr, s.faija, s.kone);
        LisaaNoiseVert(puskuri, frameja);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, frameja);
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        Quake(3, s.fr);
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

void FaijanMatka() {
  FaijanMatkaState s;
  RunToEnd([&] { return FaijanMatka(s); });
}
