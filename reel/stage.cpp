// The reel's studio: its frame step, camera, depth buffer and film colour table.
#include "reel/stage.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "engine3d/engine3d.h"
#include "platform/console.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"

std::uint8_t kalvo[32768];
std::int32_t* syvyys = nullptr;

void AvaaStudio() {
  // Packed channels are 5 bits, the palette's 6: a channel c stands for 2c.
  for (int q = 0; q < 32768; q++) {
    const int r = 2 * (q >> 10), g = 2 * ((q >> 5) & 31), b = 2 * (q & 31);
    int paras = 0, etaisyys = INT_MAX;
    for (int i = 0; i < 32; i++) {
      const int dr = paletti[3 * i] - r, dg = paletti[3 * i + 1] - g, db = paletti[3 * i + 2] - b;
      const int e = dr * dr + dg * dg + db * db;
      if (e < etaisyys) etaisyys = e, paras = i;
    }
    kalvo[q] = static_cast<std::uint8_t>(paras);
  }
  syvyys = new std::int32_t[64000];
  _3DInit();
  Kamera(0, kEtaisyys);
}

void SuljeStudio() {
  delete[] syvyys;
  syvyys = nullptr;
}

void Kamera(int kallistus, std::int32_t etaisyys) {
  PlaceCamera(0, 0, -etaisyys);
  TurnCameraAbs(-kallistus, 0, 0);
  MakeCamera();
}

int Kulma(double yksikot) { return static_cast<int>(std::lround(yksikot)) & 511; }

void Kuvaa(const Bitmap* tausta, Object** kappaleet, int maara) {
  tausta->Ruudulle(0, 0, puskuri, -1);
  std::fill(syvyys, syvyys + 64000, INT32_MIN);
  // The window is the scene area the film filters scratch in: columns 0..319, rows 1..159.
  DrawFrame(kappaleet, maara, puskuri, syvyys, nullptr, kOrigoX, kOrigoY, kMittakaava, 0, 1, 319, 159);
}

bool Osa(OsaState& s, const char* nimi, int ruutuja, void (*liike)(int n), void (*piirra)(int n)) {
  RESUME(s);
  SceneBegins(nimi);
  for (s.n = 0; s.n < ruutuja && !KeyWaiting(); s.n++) {
    {
      const int n = s.n;
      if (liike) liike(n);
      const bool drawn = !NeedSkip();
      if (drawn) {
        piirra(n);
        LisaaNoiseVert(puskuri, frameja);
        Soft(puskuri, puskuri);
        LisaaNoise(puskuri, frameja);
        siivu->Ruudulle(0, siivunk, puskuri, 0);
        Quake(kReelScene, n);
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

void Osa(const char* nimi, int ruutuja, void (*liike)(int n), void (*piirra)(int n)) {
  OsaState s;
  RunToEnd([&] { return Osa(s, nimi, ruutuja, liike, piirra); });
}
