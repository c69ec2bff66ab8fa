// The pyramid: the cow's four-sided pyramid beside the sauna grows into a mesh of knobbly
// scales, drawn first as a wireframe while it grows, then lit per face under a light that sweeps past it,
// and last covered in the pinecone's scales.
#include <algorithm>
#include <cmath>

#include "driver/screen.h"
#include "engine3d/engine3d.h"
#include "reel/mesh.h"
#include "reel/parts.h"
#include "reel/stage.h"

namespace {

constexpr int kGrowEnd = 120;  // frames of the wireframe, while the mesh grows
constexpr int kLitEnd = 204;   // the lit faces until this frame, then the texture
constexpr int kMaxCuts = 8;    // each side cut into 8 x 8 small triangles at most
constexpr Vec3 kApex{0, -44, 0};
// It stands on the meadow left of the sauna, where the cow's scene has it.
constexpr std::int32_t kPlaceX = -76 * kUnitsPerPixel;
constexpr Vec3 kInside{0, 10, 0};             // a point inside the pyramid
constexpr float kHalfSide = 42, kBaseY = 30;  // half the base's side, the base's height

Object* pyramid = nullptr;
int cuts = 0;
float knob = -1;
const Bitmap* backdrop = nullptr;
const Bitmap* pinecone = nullptr;

// The pyramid with each side cut `n` times, its inner points pushed out by up to `k` pixels.
Object* BuildPyramid(int n, float k) {
  Object* o = AddObject(kPlaceX, 0, 0);
  const Vec3 corners[4] = {{-kHalfSide, kBaseY, -kHalfSide},
                           {kHalfSide, kBaseY, -kHalfSide},
                           {kHalfSide, kBaseY, kHalfSide},
                           {-kHalfSide, kBaseY, kHalfSide}};
  for (int s = 0; s < 4; s++) {
    const Vec3 P = corners[s], Q = corners[(s + 1) % 4];
    // The side's outward direction, for the knobs.
    const float ux = P.x - kApex.x, uy = P.y - kApex.y, uz = P.z - kApex.z;
    const float vx = Q.x - kApex.x, vy = Q.y - kApex.y, vz = Q.z - kApex.z;
    float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const float mx = (P.x + Q.x) / 2 - kInside.x, my = (P.y + Q.y) / 2 - kInside.y, mz = (P.z + Q.z) / 2 - kInside.z;
    if (nx * mx + ny * my + nz * mz < 0) nx = -nx, ny = -ny, nz = -nz;
    const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= l, ny /= l, nz /= l;
    int p[kMaxCuts + 1][kMaxCuts + 1];
    for (int i = 0; i <= n; i++)
      for (int j = 0; i + j <= n; j++) {
        const float a = float(i) / n, b = float(j) / n;
        const bool edge = i == 0 || j == 0 || i + j == n;
        // Knobs in rows, like a cone's scales: every other one stands out further.
        const float h = edge ? 0 : k * (0.65f + 0.35f * std::cos(2.6f * i + 1.7f * j));
        p[i][j] = AddPixelPoint(o,
                                {kApex.x + a * ux + b * vx + h * nx, kApex.y + a * uy + b * vy + h * ny,
                                 kApex.z + a * uz + b * vz + h * nz},
                                0);
      }
    for (int i = 0; i < n; i++)
      for (int j = 0; i + j < n; j++) {
        AddOutwardTriangle(o, p[i][j], p[i + 1][j], p[i][j + 1], kInside);
        if (i + j + 2 <= n) AddOutwardTriangle(o, p[i + 1][j], p[i + 1][j + 1], p[i][j + 1], kInside);
      }
  }
  int c[4];
  for (int s = 0; s < 4; s++) c[s] = AddPixelPoint(o, corners[s], 0);
  AddOutwardTriangle(o, c[0], c[1], c[2], kInside);
  AddOutwardTriangle(o, c[0], c[2], c[3], kInside);
  return o;
}

void Grow(int n, float k) {
  if (pyramid && n == cuts && k == knob) return;
  delete pyramid;
  pyramid = BuildPyramid(n, k);
  cuts = n;
  knob = k;
}

}  // namespace

void PyramidStart(const Bitmap* sauna, const Bitmap* texture) {
  backdrop = sauna;
  pinecone = texture;
  SetCamera(20, kDistance);
}

void PyramidMove(int n) {
  if (n < kGrowEnd) {
    const float t = std::fmin(1.0f, std::fmax(0.0f, (n - 30) / 80.0f));
    Grow(std::min(kMaxCuts, 1 + n / 14), std::round(9 * t * t * (3 - 2 * t) * 4) / 4);
    pyramid->ChooseFillMeshonly(2, filmColours, paletti);
  } else if (n == kGrowEnd) {
    Grow(kMaxCuts, 9);
    pyramid->ChooseFillShadedLambert(4, 29, -60, -80, 100);
  } else if (n == kLitEnd) {
    // The scales are mapped on as the camera sees the pyramid now; from here it only sways,
    // so that they stay on its sides as a cone's scales.
    pyramid->ChooseFillTexture(pinecone, 0, Angle(1.5 * kLitEnd), 0);
  }
  // The light sweeps from the left to the right in front of the pyramid and back while its
  // faces are lit.
  if (n >= kGrowEnd && n < kLitEnd) {
    const double a = 1.3 * std::sin((n - kGrowEnd) / 84.0 * 6.2831853);
    pyramid->LightSource(static_cast<int>(100 * std::sin(a)), -60, static_cast<int>(100 * std::cos(a)), 16384);
  }
  pyramid->y[0] = n < kLitEnd ? Angle(1.5 * n) : Angle(1.5 * kLitEnd + 36 * std::sin((n - kLitEnd) / 20.0));
  pyramid->x[0] = 0;
}

void PyramidDraw(int) { DrawPicture(backdrop, &pyramid, 1); }

void PyramidEnd() {
  delete pyramid;
  pyramid = nullptr;
}
