// The plasma: sums of sines over a distance-and-angle field, in blocks of 8 x 4, under a face.
#include "scenes/plasma.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "driver/entry.h"
#include "platform/console.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"

void BuildPlasmaTables(PlasmaTables& p) {
  // The sine and its product are taken at extended precision: the peaks stay one short (254).
  for (int i = 0; i < 512; i++)
    p.Sini[i] = static_cast<int>(std::sin(static_cast<long double>(i * 3.141592653 / 128)) * 255.0L);
  for (int j = 0; j < 40; j++)
    for (int i = 0; i < 41; i++) {
      p.etak[j][i] = static_cast<int>(std::sqrt(64.0 * (j - 20) * (j - 20) + 16.0 * (i - 20) * (i - 20)));
      const int a = static_cast<int>(std::atan((52 + 4 * i) / (104 + 8 * j + 0.1)) * 512 / 3.141592653);
      p.kulma[j][i] = a + 1024 - p.etak[j][i] / 2;
    }
}

namespace {

// The sine at n mod 256 for an n that is never negative, as in every use below: the
// remainder is then the low eight bits.
int SinAt(const int* S, int n) { return S[static_cast<unsigned>(n) % 256u]; }

}  // namespace

int PlasmaColour(const PlasmaTables& p, int t, int j, int i) {
  const int K = p.kulma[j][i], E = p.etak[j][i];
  const int* S = p.Sini;
  // Every remainder is of a non-negative value; the 100000 is part of the phases (160 mod 256).
  const int v = 2 * SinAt(S, K + E - t + 100000) + SinAt(S, t + K) + SinAt(S, (t + 8 * i) >> 2) +
                SinAt(S, ((4 * j - 2 * t) >> 2) + 100000) + SinAt(S, (24 * i + 5 * j + 3 * t) >> 2) +
                SinAt(S, ((20 * j - 7 * t) >> 2) + 100000);
  // The shift rounds toward minus infinity; v >= -7 * 255, so the remainder's value is positive.
  const int c = static_cast<int>(static_cast<unsigned>((v >> 3) + 4096) % 63u);
  return std::abs(c - 31);
}

void DrawPlasma(const PlasmaTables& p, int t, std::uint8_t* kohde) {
  for (int i = 0; i < 41; i++)
    for (int j = 0; j < 40; j++) {
      const std::uint8_t colour = static_cast<std::uint8_t>(PlasmaColour(p, t, j, i));
      // Block row 40 reaches frame row 163, under the strip.
      for (int y = 4 * i; y < 4 * i + 4; y++) std::memset(kohde + y * 320 + 8 * j, colour, 8);
    }
}

bool PlasmaEfu(PlasmaEfuState& s) {
  RESUME(s);
  SceneBegins("PlasmaEfu");
  s.p = new PlasmaTables;
  BuildPlasmaTables(*s.p);
  for (s.t = 0; s.t <= 299 && !KeyWaiting(); s.t++) {
    {
      const int t = s.t;
      const bool drawn = !NeedSkip();
      if (drawn) {
        DrawPlasma(*s.p, t, puskuri);
        ruma->Ruudulle(0, 0, puskuri, 0);
        // This scene hands the filters its own frame number, not frameja.
        LisaaNoiseVert(puskuri, t);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, t);
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        Quake(7, t);
        SmallPuskuri();
      }
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 1);
  }
  SceneEnds();
  delete s.p;
  s.p = nullptr;
  if (KeyWaiting()) Nappi();
  RESUME_END(s);
}

void PlasmaEfu() {
  PlasmaEfuState s;
  RunToEnd([&] { return PlasmaEfu(s); });
}
