// Painting in shades: a canvas of (ramp, lightness) pixels, shapes from signed distance
// functions, noise, lighting, and ordered dithering into palette indices.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "palette.h"
#include "pcx.h"

// One painted pixel: which ramp, and how light (0 = the ramp's darkest, 1 = its lightest).
struct Ink {
  int ramp = kNone;
  float v = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Ink fill = {}) : w(width), h(height), ink(std::size_t(width) * height, fill) {}
  int w, h;
  std::vector<Ink> ink;
  Ink& at(int x, int y) { return ink[std::size_t(y) * w + x]; }
  const Ink& at(int x, int y) const { return ink[std::size_t(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

  // Lays `paint` over pixel (x, y) with the given coverage (0..1). Within one ramp the
  // lightness is blended; across ramps the new ramp takes the pixel from half coverage on.
  void Blend(int x, int y, Ink paint, float coverage) {
    if (!inside(x, y) || coverage <= 0) return;
    Ink& p = at(x, y);
    coverage = std::min(coverage, 1.0f);
    if (paint.ramp == kNone) {
      if (coverage >= 0.5f) p = paint;
    } else if (p.ramp == paint.ramp || p.ramp == kNone) {
      if (p.ramp == kNone) {
        if (coverage < 0.5f) return;
        p = paint;
        return;
      }
      p.v += (paint.v - p.v) * coverage;
    } else {
      float v = p.v + (paint.v - p.v) * coverage;
      if (coverage >= 0.5f) p.ramp = paint.ramp;
      p.v = v;
    }
  }
};

// Rectangle of pixels to visit: x0..x1-1, y0..y1-1.
struct Box {
  int x0, y0, x1, y1;
};

// Fills the shape `sdf(x, y)` (negative inside, in pixels) over `box` with `shade(x, y, d)`,
// anti-aliased by the distance at the pixel centre.
template <class Sdf, class Shade>
void Fill(Canvas& c, Box b, Sdf sdf, Shade shade) {
  b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
  b.x1 = std::min(b.x1, c.w), b.y1 = std::min(b.y1, c.h);
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = sdf(px, py);
      if (d >= 0.5f) continue;
      c.Blend(x, y, shade(px, py, d), 0.5f - d);
    }
}

// Same, with one ink for the whole shape.
template <class Sdf>
void FillFlat(Canvas& c, Box b, Sdf sdf, Ink ink) {
  Fill(c, b, sdf, [&](float, float, float) { return ink; });
}

// The ordered-dither threshold of pixel (x, y), 0..1 (8x8 Bayer).
float BayerThreshold(int x, int y);

// Turns the canvas into palette indices with an 8x8 Bayer threshold. The film ramp maps onto
// film_lo..film_hi; the colour ramps onto their own 24 shades; kNone onto 0.
Image Quantize(const Canvas& c, int film_lo = 0, int film_hi = 31);

// ---- distance functions (negative inside) ----
namespace sdf {
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }
inline float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }
// An ellipse, approximately (exact on the axes, good enough for drawing).
inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  float k = Length(dx, dy);
  return (k - 1) * std::min(rx, ry) * (k < 1 ? 1.0f : std::min(1.0f, k));
}
inline float Rect(float x, float y, float cx, float cy, float hw, float hh, float round = 0) {
  float qx = std::fabs(x - cx) - hw + round, qy = std::fabs(y - cy) - hh + round;
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}
// A capsule: the segment a-b thickened to radius r.
inline float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
  float hl = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay + 1e-9f), 0.0f, 1.0f);
  return Length(pax - bax * hl, pay - bay * hl) - r;
}
// A segment whose radius goes from ra at a to rb at b.
inline float Taper(float x, float y, float ax, float ay, float bx, float by, float ra, float rb) {
  float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
  float hl = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay + 1e-9f), 0.0f, 1.0f);
  return Length(pax - bax * hl, pay - bay * hl) - (ra + (rb - ra) * hl);
}
// Convex or concave polygon with n corners (even-odd rule for the sign).
float Polygon(float x, float y, const float* xy, int n);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }
inline float Smooth(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}
}  // namespace sdf

// ---- noise ----
// Hash of a lattice point to 0..1, the same on every run.
float Hash(int x, int y, int seed);
// Smooth value noise, 0..1, lattice spacing 1; `period` > 0 makes it tile every `period` cells.
float Noise(float x, float y, int seed, int period = 0);
// Fractal sum of `octaves` layers of Noise, 0..1.
float Fbm(float x, float y, int seed, int octaves, int period = 0);

// ---- light ----
// Lightness of a rounded body whose outline is `d` and whose slope near the rim is `grad`
// (the unit outward direction), lit from the upper left. `depth` is how far in from the rim
// the surface reaches its top.
float Dome(float d, float gx, float gy, float depth, float ambient = 0.25f, float diffuse = 0.75f);

// Numeric outward direction of a distance function at (x, y).
template <class Sdf>
void Gradient(Sdf f, float x, float y, float& gx, float& gy) {
  gx = f(x + 0.5f, y) - f(x - 0.5f, y);
  gy = f(x, y + 0.5f) - f(x, y - 0.5f);
  float l = std::sqrt(gx * gx + gy * gy) + 1e-6f;
  gx /= l, gy /= l;
}

// Fills `f` as a lit, rounded body: lightness from lo to hi, with a little noise texture.
template <class Sdf>
void FillLit(Canvas& c, Box b, Sdf f, int ramp, float lo, float hi, float depth, float grain = 0, int seed = 1) {
  Fill(c, b, f, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(f, x, y, gx, gy);
    float l = Dome(d, gx, gy, depth);
    if (grain > 0) l += (Noise(x * 0.35f, y * 0.35f, seed) - 0.5f) * grain;
    return Ink{ramp, lo + (hi - lo) * std::clamp(l, 0.0f, 1.0f)};
  });
}

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
