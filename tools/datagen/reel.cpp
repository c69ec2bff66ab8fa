// The extra reel's pictures besides its cards: the workshop and the dance pavilion its objects
// turn in front of, and the striped cloth of the dancer's coat.
#include <cmath>

#include "painters.h"

namespace {

// Boards running away from the viewer below `top`, towards a vanishing point at (160, vy).
float Boards(float x, float y, float top, float vy, float width, int seed) {
  float u = (x - 160) / (y - vy) * (top - vy);
  float seam = 1.1f * (top - vy) / (y - vy);
  float board = std::fmod(u + 1400, width) < seam ? -0.14f : 0;
  return board + 0.07f * (Noise(u * 0.2f, y * 0.5f, seed) - 0.5f) + 0.05f * (Hash(int((u + 1400) / width), 0, seed) - 0.5f);
}

}  // namespace

Image PaintPaja() {
  // Father's workshop: a wall of dark planks with tools hanging on it, a pool of lamplight in
  // the middle, and the top of the workbench below.
  Canvas c(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      float dx = (x - 160) / 170.0f, dy = (y - 70) / 110.0f;
      float pool = std::exp(-(dx * dx + dy * dy) * 2.2f);
      float v;
      if (y < 118) {
        float plank = std::fmod(x + 3.0f * std::floor(y / 40.0f), 23.0f) < 1.2f ? -0.08f : 0;
        v = 0.1f + 0.22f * pool + plank + 0.06f * (Fbm(x * 0.05f, y * 0.012f, 301, 3) - 0.5f);
      } else {
        v = 0.24f + 0.22f * pool + 0.1f * (y - 118) / 42 + Boards(x, y, 118, 60, 26, 302);
      }
      c.at(x, y) = Ink{kFilm, Clamp01(v)};
    }
  Box all{0, 0, 320, 200};
  // The bench's front edge and the shadow under its top.
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 160, 118, 160, 1.2f); }, Ink{kFilm, 0.06f});
  // Tools hanging on nails: a saw, a hammer, a pair of pincers, a coil of rope.
  FillLit(c, all, [&](float x, float y) {
    float blade[] = {24, 30, 70, 36, 70, 52, 24, 44};
    return sdf::Union(sdf::Polygon(x, y, blade, 4), sdf::Rect(x, y, 80, 42, 10, 7, 3));
  }, kFilm, 0.1f, 0.35f, 3);
  FillLit(c, all, [&](float x, float y) {
    return sdf::Union(sdf::Segment(x, y, 262, 24, 262, 72, 2.2f), sdf::Rect(x, y, 262, 24, 11, 4, 1.5f));
  }, kFilm, 0.08f, 0.32f, 2);
  FillLit(c, all, [&](float x, float y) {
    return sdf::Union(sdf::Segment(x, y, 290, 26, 284, 70, 1.6f), sdf::Segment(x, y, 290, 26, 298, 70, 1.6f));
  }, kFilm, 0.08f, 0.3f, 1.5f);
  FillFlat(c, all, [&](float x, float y) { return std::fabs(sdf::Circle(x, y, 44, 86, 11)) - 2.0f; }, Ink{kFilm, 0.2f});
  FillFlat(c, all, [&](float x, float y) { return std::fabs(sdf::Circle(x, y, 44, 86, 6)) - 1.8f; }, Ink{kFilm, 0.18f});
  return Quantize(c, 0, 31);
}

Image PaintLava() {
  // A dance pavilion at night: a curtain of heavy folds behind, a string of lamps along its
  // top, and the dance floor's boards in front.
  Canvas c(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      float v;
      if (y < 104) {
        float fold = std::sin(x * 0.21f + 0.6f * std::sin(y * 0.05f + x * 0.01f));
        v = 0.14f + 0.09f * fold + 0.06f * (y / 104.0f) + 0.04f * (Fbm(x * 0.04f, y * 0.04f, 311, 3) - 0.5f);
      } else {
        float dx = (x - 160) / 150.0f, dy = (y - 140) / 60.0f;
        v = 0.22f + 0.2f * std::exp(-(dx * dx + dy * dy) * 1.5f) + Boards(x, y, 104, 40, 18, 312);
      }
      c.at(x, y) = Ink{kFilm, Clamp01(v)};
    }
  Box all{0, 0, 320, 200};
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 160, 104, 160, 1.5f); }, Ink{kFilm, 0.06f});
  // The string of lamps sags between five hooks.
  auto wire = [](float x) { float t = std::fmod(x, 80.0f) / 80; return 10 + 14 * 4 * t * (1 - t); };
  FillFlat(c, all, [&](float x, float y) { return std::fabs(y - wire(x)) - 0.5f; }, Ink{kFilm, 0.05f});
  for (int k = 0; k < 16; ++k) {
    float lx = 10 + k * 20.0f, ly = wire(lx) + 4;
    FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, lx, ly, 6); }, Ink{kFilm, 0.3f});
    FillLit(c, all, [&](float x, float y) { return sdf::Circle(x, y, lx, ly, 2.6f); }, kFilm, 0.7f, 1.0f, 2);
  }
  return Quantize(c, 0, 31);
}

Image PaintKangas() {
  // Homespun cloth for the dancer's coat: broad stripes of two shades with a thin pale line
  // between them, and the weave showing through.
  Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int band = (x / 8) % 2;
      float v = band ? 0.55f : 0.35f;
      if (x % 8 == 0) v = 0.8f;
      float weave = ((x + y) % 2 ? 0.04f : -0.04f) + 0.06f * (Noise(x * 0.7f, y * 0.7f, 321) - 0.5f);
      if (y % 16 == 8 && band == 0) v += 0.2f;  // a row of stitches across the dark stripes
      c.at(x, y) = Ink{kFilm, Clamp01(v + weave)};
    }
  return Quantize(c, 1, 31);
}
