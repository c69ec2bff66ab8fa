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

// Prepares what the reel's parts draw with, then steps a part frame by frame. OpenStudio derives
// the colour table from paletti and allocates the depth buffer that DrawPicture clears and draws
// through, so pictures can be drawn only between OpenStudio and CloseStudio. FilmPart calls a
// part's motion and drawing and keeps its position in the caller's state between steps.
std::uint8_t filmColours[32768];
std::int32_t* depthBuffer = nullptr;

void OpenStudio() {
  // Packed channels are 5 bits, the palette's 6: a channel c stands for 2c.
  for (int q = 0; q < 32768; q++) {
    // For example, q = 32767 unpacks to 62, 62, 62.
    const int r = 2 * (q >> 10), g = 2 * ((q >> 5) & 31), b = 2 * (q & 31);
    int best = 0, distance = INT_MAX;
    for (int i = 0; i < 32; i++) {
      const int dr = paletti[3 * i] - r, dg = paletti[3 * i + 1] - g, db = paletti[3 * i + 2] - b;
      const int e = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index when two shades are equally near.
      if (e < distance) distance = e, best = i;
    }
    filmColours[q] = static_cast<std::uint8_t>(best);
  }
  depthBuffer = new std::int32_t[64000];
  _3DInit();
  SetCamera(0, kDistance);
}

void CloseStudio() {
  delete[] depthBuffer;
  // Null marks the studio as closed: Keep tests it, and a second CloseStudio deletes nothing.
  depthBuffer = nullptr;
}

void SetCamera(int tilt, std::int32_t distance) {
  PlaceCamera(0, 0, -distance);
  TurnCameraAbs(-tilt, 0, 0);
  MakeCamera();
}

// The mask also wraps negatives: -1 becomes 511, and 511.6 rounds to 512 and becomes 0.
int Angle(double units) { return static_cast<int>(std::lround(units)) & 511; }

void DrawPicture(const Bitmap* backdrop, Object** objects, int count) {
  backdrop->Ruudulle(0, 0, puskuri, -1);
  std::fill(depthBuffer, depthBuffer + 64000, INT32_MIN);
  // The window is the scene area the film filters scratch in: columns 0..319, rows 1..159.
  DrawFrame(objects, count, puskuri, depthBuffer, nullptr, kOriginX, kOriginY, kPerspective, 0, 1, 319, 159);
}

bool FilmPart(FilmPartState& s, const char* name, int frames, void (*move)(int n), void (*draw)(int n)) {
  RESUME(s);
  SceneBegins(name);
  for (s.n = 0; s.n < frames && !KeyWaiting(); s.n++) {
    {
      const int n = s.n;
      // Motion runs on skipped frames too, so Keep can rebuild a pose by replaying every move up
      // to n.
      if (move) move(n);
      const bool drawn = !NeedSkip();
      if (drawn) {
        draw(n);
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
