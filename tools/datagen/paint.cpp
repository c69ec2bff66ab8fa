// The non-template parts of the painting kit: quantizing, polygons, noise and the dome light.
#include "paint.h"

namespace {

// The 8x8 Bayer matrix, thresholds (k + 0.5) / 64.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

}  // namespace

// The masks repeat the matrix every 8 pixels, for negative coordinates too. The half step keeps
// the result strictly between 0 and 1.
float BayerThreshold(int x, int y) { return (kBayer[y & 7][x & 7] + 0.5f) / 64; }

Image Quantize(const Canvas& c, int film_lo, int film_hi) {
  Image out(c.w, c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const Ink& p = c.at(x, y);
      if (p.ramp == kNone) continue;
      float t = (kBayer[y & 7][x & 7] + 0.5f) / 64;
      int lo, n;
      if (p.ramp == kFilm) {
        lo = film_lo, n = film_hi - film_lo + 1;
      } else {
        lo = RampBase(Ramp(p.ramp)), n = kRampShades;
      }
      // The threshold decides which of two neighbouring shades a pixel takes. With 24 shades, v =
      // 0.5 gives 11.5, so half the pixels get 11 and half 12; v = 0 and v = 1 stay flat.
      int k = int(std::floor(Clamp01(p.v) * (n - 1) + t));
      out.at(x, y) = std::uint8_t(lo + std::clamp(k, 0, n - 1));
    }
  return out;
}

// Keeps the smallest squared distance to an edge, with one root at the end, and flips the sign for
// each edge that a ray from the point crosses.
float sdf::Polygon(float x, float y, const float* xy, int n) {
  float d = (x - xy[0]) * (x - xy[0]) + (y - xy[1]) * (y - xy[1]);
  float s = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    float ex = xy[2 * j] - xy[2 * i], ey = xy[2 * j + 1] - xy[2 * i + 1];
    float wx = x - xy[2 * i], wy = y - xy[2 * i + 1];
    // The small term avoids 0 / 0 when two corners coincide.
    float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
    float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    // One comparison includes its end and the other doesn't, so a corner shared by two edges isn't
    // counted twice.
    bool c1 = y >= xy[2 * i + 1], c2 = y < xy[2 * j + 1], c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Hash(int x, int y, int seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
  return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float Noise(float x, float y, int seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  // The eased weights have zero slope at lattice points, which hides the cell borders.
  tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int a, int b) {
    // The second modulo handles negative cells: -1 with period 4 becomes 3.
    if (period > 0) a = ((a % period) + period) % period, b = ((b % period) + period) % period;
    return Hash(a, b, seed);
  };
  float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}

float Fbm(float x, float y, int seed, int octaves, int period) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(x, y, seed + 17 * o, period);
    norm += amp;
    x *= 2, y *= 2, amp *= 0.5f;
    // The coordinates double with each octave, so the period must too, or the sum would not tile.
    if (period > 0) period *= 2;
  }
  // Dividing by the weights used, 0.875 for three octaves, keeps the sum in 0..1. `octaves` must
  // be at least 1.
  return sum / norm;
}

float Dome(float d, float gx, float gy, float depth, float ambient, float diffuse) {
  float t = Clamp01(-d / depth);           // 0 at the rim, 1 at the top
  float s = 1 - t;                          // how much the surface leans outwards
  // Completes a unit normal, provided (gx, gy) has length 1. At the top s is 0 and the normal
  // faces the viewer.
  float nz = std::sqrt(std::max(0.0f, 1 - s * s));
  float nx = gx * s, ny = gy * s;
  const float lx = -0.48f, ly = -0.56f, lz = 0.67f;  // light from the upper left, in front
  float lambert = std::max(0.0f, nx * lx + ny * ly + nz * lz);
  return ambient + diffuse * lambert;
}
