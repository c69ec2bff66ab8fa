// The gestures: the gesturing picture, then a mosaic of cells that turns once about the corner.
#include "scenes/gestures.h"

#include <cmath>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/console.h"
#include "scenes/filters.h"
#include "scenes/frame.h"
#include "scenes/scenes.h"
#include "scenes/sizecheck.h"

const int osa1pit = 240;
const int osa2pit = 160;
const int osa3pit = 120;

void MosaicSteps(int f, std::int16_t& sx, std::int16_t& sy) {
  // 3.1415926 is the constant of the turn: at f = 40 the sine stays short of 1 (sy 2047).
  const double a = f / (osa2pit / 2.0) * 3.1415926;
  sy = static_cast<std::int16_t>(static_cast<int>(std::sin(a) * 256 * 8));
  sx = static_cast<std::int16_t>(static_cast<int>(std::cos(a) * 256 * 8));
}

void Rotoz(const std::uint8_t* data, std::int16_t sx, std::int16_t sy, std::int8_t rotoz[1600]) {
  const std::uint16_t hx = static_cast<std::uint16_t>(sx / 2);
  const std::uint16_t hy = static_cast<std::uint16_t>(sy / 2);
  std::uint16_t x = 0, y = 0;
  for (int r = 0; r < 20; r++) {
    const std::uint16_t x0 = x, y0 = y;
    for (int c = 0; c < 80; c++) {
      // Only the low five bits of a texel count: colours 0..31 give the cells in pairs.
      rotoz[r * 80 + c] = static_cast<std::int8_t>((data[(y & 0xFF00) + (x >> 8)] & 0x1F) >> 1);
      x = static_cast<std::uint16_t>(x + hx);
      y = static_cast<std::uint16_t>(y + hy);
    }
    x = static_cast<std::uint16_t>(x0 - sy);
    y = static_cast<std::uint16_t>(y0 + sx);
  }
}

void PiirraMosaiikki(const std::uint8_t* data, int f) {
  std::int8_t rotoz[1600];
  std::int16_t sx, sy;
  MosaicSteps(f, sx, sy);
  Rotoz(data, sx, sy, rotoz);
  for (int r = 0; r < 20; r++)
    for (int c = 0; c < 80; c++) raster[rotoz[r * 80 + c]]->Ruudulle(4 * c, 8 * r, puskuri, -1);
  // The caption's scale spans 40 frames more than the phase: it runs on into phase 3.
  DrawText(2, f * 1000 / (osa2pit + 40), puskuri);
}

namespace {

// The frame of phases 1 and 3: the picture, a caption, the filters.
void Kuva(int teksti, int perc, int n) {
  eleett->Ruudulle(0, 0, puskuri, -1);
  DrawText(teksti, perc, puskuri);
  LisaaNoiseVert(puskuri, frameja);
  Soft(puskuri, puskuri);
  LisaaNoise(puskuri, frameja);
  siivu->Ruudulle(0, siivunk, puskuri, 0);
  Quake(4, n);
  SmallPuskuri();
}

// The mosaic frame: cells over rows 0..159, no background and no filters.
void Mosaiikki(const std::uint8_t* data, int f, int n) {
  PiirraMosaiikki(data, f);
  siivu->Ruudulle(0, siivunk, puskuri, 0);
  Quake(4, n);
  SmallPuskuri();
}

}  // namespace

bool Eleet(EleetState& s) {
  RESUME(s);
  NeedPicturePixels(eleet, "ELEET.PCX", 65536);  // the mosaic reads 65536 bytes of it
  SceneBegins("Eleet");
  for (s.f = 0; s.f < osa1pit && !KeyWaiting(); s.f++) {
    {
      const bool drawn = !NeedSkip();
      if (drawn) Kuva(1, s.f * 1000 / osa1pit, s.f);
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 1);
  }
  for (s.f = 0; s.f < osa2pit && !KeyWaiting(); s.f++) {
    {
      const std::uint8_t* data = eleet->buf;  // read as 256 x 256, stride 256
      const bool drawn = !NeedSkip();
      if (drawn) Mosaiikki(data, s.f, osa1pit + s.f);
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 2);
  }
  for (s.g = osa2pit; s.g < osa2pit + osa3pit && !KeyWaiting(); s.g++) {
    {
      const bool drawn = !NeedSkip();
      // From g = 200 on the caption's value is 1000 or more and nothing of it is drawn.
      if (drawn) Kuva(2, s.g * 1000 / (osa2pit + 40), osa1pit + s.g);
      SceneFrame(drawn);
    }
    WAIT_ONE(s, 3);
  }
  SceneEnds();
  if (KeyWaiting()) Nappi();
  RESUME_END(s);
}

void Eleet() {
  EleetState s;
  RunToEnd([&] { return Eleet(s); });
}
