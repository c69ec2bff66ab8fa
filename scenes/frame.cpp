// The scene frame: figure, flicker sprite, bubbles, strip characters, the throw, the pig;
// and the caption scroller.
#include "scenes/frame.h"

#include <algorithm>
#include <cstdlib>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/random.h"

int efk = 0, efx = 0, efy = 0, eft = 0;
int popx = -1, popy = 0, popsx = 0, popsy = 0, popz = 0;
int cornx[4], corny[4], cornsx[4], cornsy[4];

const int text_scene[10] = {2, 5, 7, 6, 6, 6, 6, 4, 4, 8};
const int text_beg[10] = {10, 450, 10, 35, 85, 150, 182, 440, 482, 30};
const int text_end[10] = {40, 530, 30, 50, 140, 180, 200, 480, 512, 110};
const int text_x[10] = {140, 70, 130, 130, 90, 120, 120, 80, 130, 70};
const int text_y[10] = {110, 100, 120, 124, 100, 100, 100, 100, 100, 100};

namespace {

constexpr int kFix = 65536;  // 1.0 in 16.16

// A character over the lower strip: the strip is drawn clean under it, and the next two
// presentations copy all 200 rows.
void StripCharacter(Bitmap* who) {
  alasiivu->Ruudulle(0, 160, puskuri, -1);
  who->Ruudulle(120, 161, puskuri, 0);
  fullpuskuri = 2;
}

void Throw() {
  const bool ends = (popy >> 16) > 159;
  if (ends) {
    popx = -1;
  } else {
    popx += popsx;
    popy += popsy;
    popsy += 8192;  // 0.125 pixel per frame, each frame
  }
  // On the call on which the throw ends the object lies below row 159 and its column is
  // gone; it is not drawn there.
  if (!ends) (popz != 0 ? aijat[15] : aijat[14])->Ruudulle(popx >> 16, popy >> 16, puskuri, 0);

  if (popz == 0) {
    for (int i = 0; i < 4; i++) {
      if ((corny[i] >> 16) > 159) continue;  // a piece below the scene area stays put
      cornsy[i] += 12288;                    // 0.1875 pixel per frame, each frame
      cornx[i] += cornsx[i];
      corny[i] += cornsy[i];
    }
    for (int i = 0; i < 4; i++) aijat[16 + i % 2]->Ruudulle(cornx[i] >> 16, corny[i] >> 16, puskuri, 0);
  } else if (++popz == 0) {
    popsx = popsy = 0;
    for (int i = 0; i < 4; i++) {
      cornx[i] = popx;
      corny[i] = popy;
      cornsx[i] = ((NextRandom() % 128) - 64) << 8;
      cornsy[i] = ((NextRandom() % 32) - 64) << 8;
    }
  }
}

}  // namespace

void Quake(int scene, int sincebeg) {
  if (--efk < -3) {
    efk = NextRandom() % 10 + 5;
    efx = NextRandom() % 30 + 10;
    efy = NextRandom() % 20 + 120;
    eft = NextRandom() % 6 + 8;
  }
  // The division truncates toward zero: -1, 0 or +1 with weights 2 : 3 : 2.
  efx += (NextRandom() % 7 - 3) / 2;
  efy += (NextRandom() % 7 - 3) / 2;

  const int k = (frameja / 2) % 9;
  aijat[3 + std::abs(k - 4)]->Ruudulle(0, 140, puskuri, 0);
  if (efk > 0) aijat[eft]->Ruudulle(efx, efy, puskuri, 0);

  for (int i = 0; i < 10; i++) {
    if (scene != text_scene[i] || sincebeg < text_beg[i] || sincebeg > text_end[i]) continue;
    if (i == 3) StripCharacter(aijat[1]);
    if (i == 2) {
      StripCharacter(aijat[2]);
      if (popx == -1) {
        popx = 150 * kFix;
        popy = 145 * kFix;
        popsy = -4 * kFix;
        popsx = kFix / 4;
        popz = -30;
      }
    }
    kuplat[i]->Ruudulle(text_x[i], text_y[i], puskuri, 0);
  }

  if (popx != -1) Throw();

  // The frame after the strip rows: the clean strip goes into the last full-frame copy.
  if (fullpuskuri == 1) alasiivu->Ruudulle(0, 160, puskuri, -1);

  if (scene == 8) {
    const int g = std::min(20, 30 - std::abs(90 - sincebeg));
    if (g > 0) sika->Ruudulle(245, 160 - g, puskuri, 0);
    if (g == 20) nof->Ruudulle(255, 120, puskuri, 0);
  }
}

void DrawText(int tnum, int perc, std::uint8_t* puskuri) {
  const Bitmap* P = textit[tnum];
  const int W = P->w;
  const int H = std::min(P->h, 200);  // a taller picture would run past the frame
  const int p = (W + 320) * perc / 1000;

  // The column range of the picture and where its column c lands: at c + shift.
  int first, last, shift;
  if (p <= 319) {
    // The left edge stands at 319 - p, so column 319 stays untouched in this phase.
    first = 0;
    last = std::min(p, W) - 1;
    shift = 319 - p;
  } else if (p > W) {
    // The last picture column is left out on purpose: the step from 319 to 320 keeps the
    // picture where it was, and nothing is left to draw from p = W + 319 on.
    first = p - 320;
    last = W - 2;
    shift = 320 - p;
  } else {
    first = p - 320;
    last = p - 1;
    shift = 320 - p;
  }
  for (int y = 0; y < H; y++) {
    const std::uint8_t* src = P->buf + y * W;
    std::uint8_t* dst = puskuri + y * 320 + shift;
    if (last >= first) CopyNonZero(src + first, dst + first, last - first + 1);
  }
}
