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

constexpr int kKasvu = 120;    // frames of the wireframe, while the mesh grows
constexpr int kValo = 204;     // the lit faces until this frame, then the texture
constexpr int kJakoMax = 8;    // each side cut into 8 x 8 small triangles at most
constexpr Kohta kHuippu{0, -44, 0};
// It stands on the meadow left of the sauna, where the cow's scene has it.
constexpr std::int32_t kPaikkaX = -76 * kYksikko;
constexpr Kohta kSisus{0, 10, 0};  // a point inside the pyramid
constexpr float kPuoli = 42, kPohja = 30;  // half the base's side, the base's height

Object* pyramidi = nullptr;
int jako = 0;
float kuhmu = -1;
const Bitmap* tausta = nullptr;
const Bitmap* kapy = nullptr;

// The pyramid with each side cut `n` times, its inner points pushed out by up to `k` pixels.
Object* Pyramidi(int n, float k) {
  Object* o = AddObject(kPaikkaX, 0, 0);
  const Kohta kulmat[4] = {{-kPuoli, kPohja, -kPuoli}, {kPuoli, kPohja, -kPuoli}, {kPuoli, kPohja, kPuoli},
                           {-kPuoli, kPohja, kPuoli}};
  for (int s = 0; s < 4; s++) {
    const Kohta P = kulmat[s], Q = kulmat[(s + 1) % 4];
    // The side's outward direction, for the knobs.
    const float ux = P.x - kHuippu.x, uy = P.y - kHuippu.y, uz = P.z - kHuippu.z;
    const float vx = Q.x - kHuippu.x, vy = Q.y - kHuippu.y, vz = Q.z - kHuippu.z;
    float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const float mx = (P.x + Q.x) / 2 - kSisus.x, my = (P.y + Q.y) / 2 - kSisus.y, mz = (P.z + Q.z) / 2 - kSisus.z;
    if (nx * mx + ny * my + nz * mz < 0) nx = -nx, ny = -ny, nz = -nz;
    const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= l, ny /= l, nz /= l;
    int p[kJakoMax + 1][kJakoMax + 1];
    for (int i = 0; i <= n; i++)
      for (int j = 0; i + j <= n; j++) {
        const float a = float(i) / n, b = float(j) / n;
        const bool reuna = i == 0 || j == 0 || i + j == n;
        // Knobs in rows, like a cone's scales: every other one stands out further.
        const float h = reuna ? 0 : k * (0.65f + 0.35f * std::cos(2.6f * i + 1.7f * j));
        p[i][j] = Piste(o, {kHuippu.x + a * ux + b * vx + h * nx, kHuippu.y + a * uy + b * vy + h * ny,
                            kHuippu.z + a * uz + b * vz + h * nz}, 0);
      }
    for (int i = 0; i < n; i++)
      for (int j = 0; i + j < n; j++) {
        Kolmio(o, p[i][j], p[i + 1][j], p[i][j + 1], kSisus);
        if (i + j + 2 <= n) Kolmio(o, p[i + 1][j], p[i + 1][j + 1], p[i][j + 1], kSisus);
      }
  }
  int c[4];
  for (int s = 0; s < 4; s++) c[s] = Piste(o, kulmat[s], 0);
  Kolmio(o, c[0], c[1], c[2], kSisus);
  Kolmio(o, c[0], c[2], c[3], kSisus);
  return o;
}

void Kasvata(int n, float k) {
  if (pyramidi && n == jako && k == kuhmu) return;
  delete pyramidi;
  pyramidi = Pyramidi(n, k);
  jako = n;
  kuhmu = k;
}

}  // namespace

void PyramidiAlku(const Bitmap* sauna, const Bitmap* kuva) {
  tausta = sauna;
  kapy = kuva;
  Kamera(20, kEtaisyys);
}

void PyramidiLiike(int n) {
  if (n < kKasvu) {
    const float t = std::fmin(1.0f, std::fmax(0.0f, (n - 30) / 80.0f));
    Kasvata(std::min(kJakoMax, 1 + n / 14), std::round(9 * t * t * (3 - 2 * t) * 4) / 4);
    pyramidi->ChooseFillMeshonly(2, kalvo, paletti);
  } else if (n == kKasvu) {
    Kasvata(kJakoMax, 9);
    pyramidi->ChooseFillShadedLambert(4, 29, -60, -80, 100);
  } else if (n == kValo) {
    // The scales are mapped on as the camera sees the pyramid now; from here it only sways,
    // so that they stay on its sides as a cone's scales.
    pyramidi->ChooseFillTexture(kapy, 0, Kulma(1.5 * kValo), 0);
  }
  // The light sweeps from the left to the right in front of the pyramid and back while its
  // faces are lit.
  if (n >= kKasvu && n < kValo) {
    const double a = 1.3 * std::sin((n - kKasvu) / 84.0 * 6.2831853);
    pyramidi->LightSource(static_cast<int>(100 * std::sin(a)), -60, static_cast<int>(100 * std::cos(a)), 16384);
  }
  pyramidi->y[0] = n < kValo ? Kulma(1.5 * n) : Kulma(1.5 * kValo + 36 * std::sin((n - kValo) / 20.0));
  pyramidi->x[0] = 0;
}

void PyramidiPiirra(int) { Kuvaa(tausta, &pyramidi, 1); }

void PyramidiLoppu() {
  delete pyramidi;
  pyramidi = nullptr;
}

void PyramidiEfu(const Bitmap* sauna, const Bitmap* kuva) {
  PyramidiAlku(sauna, kuva);
  Osa("Pyramidi", kPyramidiRuutuja, PyramidiLiike, PyramidiPiirra);
  PyramidiLoppu();
}
