// Choosing how an object's faces are filled, and the set-up behind it: the light vector, the
// vertex normals, the planar texture mapping and the colour-by-intensity table.
#include <cmath>
#include <cstring>

#include "engine3d/arith.h"
#include "engine3d/engine3d.h"

using namespace engine3d;

void Object::ChooseFillPlain(std::uint8_t c) {
  fillstyle = kFillPlain;
  color = c;
}

void Object::ChooseFillTexture(const Bitmap* kuva, int rx, int ry, int rz) {
  fillstyle = kFillTexture;
  FixTexture(kuva, rx, ry, rz);
}

void Object::ChooseFillMeshonly(std::uint8_t vari, const std::uint8_t* antikristus,
                                const std::uint8_t* pale) {
  fillstyle = kFillMeshonly;
  pal = pale;
  antialia = antikristus;
  color = vari;
}

void Object::ChooseFillShadedGouraud(std::uint8_t g1, std::uint8_t g2, int jeesusx, int jeesusy,
                                     int jeesusz) {
  fillstyle = kFillShadedGouraud;
  // Signed bytes: a colour of 128 or more is a negative ramp end.
  gcolor[0] = static_cast<std::int8_t>(g1);
  gcolor[1] = static_cast<std::int8_t>(g2);
  LightSource(jeesusx, jeesusy, jeesusz, 16384);
}

void Object::ChooseFillShadedLambert(std::uint8_t g1, std::uint8_t g2, int jeesusx, int jeesusy,
                                     int jeesusz) {
  ChooseFillShadedGouraud(g1, g2, jeesusx, jeesusy, jeesusz);
  fillstyle = kFillShadedLambert;
}

void Object::ChooseFillShadedTexture(const Bitmap* kuva, int rx, int ry, int rz,
                                     const std::uint8_t* antikristus, const std::uint8_t* pale,
                                     int jeesusx, int jeesusy, int jeesusz) {
  fillstyle = kFillShadedTexture;
  pic = kuva;
  pal = pale;
  antialia = antikristus;
  FixTexture(kuva, rx, ry, rz);
  LightSource(jeesusx, jeesusy, jeesusz, 16384);
  if (preenv == nullptr) CountPreenv();
}

void Object::LightSource(int jeesusx, int jeesusy, int jeesusz, int intensity) {
  const std::int32_t sum =
      Add(Add(Mul(jeesusx, jeesusx), Mul(jeesusy, jeesusy)), Mul(jeesusz, jeesusz));
  if (sum <= 0) {
    // A direction of (0, 0, 0) has no length to divide by (nor one whose squared length
    // wraps 32 bits): no light at all.
    light = Vector{0, 0, 0};
  } else {
    // Scaled in floating point, not by an integer division: (0, 0, -5) at 16384 is
    // (0, 0, -16384), not (0, 0, -16380).
    const double f = intensity / std::sqrt(static_cast<double>(sum));
    light = Vector{Trunc(f * jeesusx), Trunc(f * jeesusy), Trunc(f * jeesusz)};
  }
  // Once only: triangles added after the first lit style keep the vertex normals of before.
  if (NormalsNeeded == 0) {
    CalculateNormals();
    NormalsNeeded = 1;
  }
}

void Object::CalculateNormals() {
  for (int i = 0; i < lastvector; ++i) {
    if (vector[0][i] == nullptr) continue;
    if (normals[0][i] == nullptr) {
      normals[0][i] = new Vector{0, 0, 0};
      normals[1][i] = new Vector{0, 0, 0};
    }
    // An existing normal is added to, not reset.
    Vector& n = *normals[0][i];
    int count = 0;
    for (int k = 0; k < lastpoly; ++k) {
      const Poly* p = polys[k];
      if (p == nullptr || (p->ends[0] != i && p->ends[1] != i && p->ends[2] != i)) continue;
      n.x = Add(n.x, p->normal[0]->x);
      n.y = Add(n.y, p->normal[0]->y);
      n.z = Add(n.z, p->normal[0]->z);
      ++count;
    }
    if (count < 2) continue;
    // The length in single precision, unlike the truncated one of the face normals.
    const std::int32_t sum =
        Add(Add(Mul(n.x >> 7, n.x >> 7), Mul(n.y >> 7, n.y >> 7)), Mul(n.z >> 7, n.z >> 7));
    const float L = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    const float X = L < 1.0f ? 1.0f : L;
    for (std::int32_t* c : {&n.x, &n.y, &n.z}) {
      const float v = static_cast<float>(*c);
      *c = Trunc(X < 128.0f ? v * (128.0f / X) : v / (X / 128.0f));
    }
  }
}

void Object::CountPreenv() {
  if (preenv == nullptr) preenv = new std::uint8_t[65536]();
  if (COLTABLE != 0 && preantis == nullptr) preantis = new std::uint16_t[65536]();
  if (g_lights_on == 0) CountBasicLights();
  // Without the colour tables there is nothing to look up: the table stays all colour 0.
  if (pal == nullptr || antialia == nullptr) return;
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; ++j) {
      int c[3];
      for (int k = 0; k < 3; ++k) {
        const int level = ((pal[3 * i + k] * j) >> 5) + g_lights[k][j];
        c[k] = level > 255 ? 255 : level;
      }
      const int q = ((c[0] >> 3) << 10) + ((c[1] >> 3) << 5) + (c[2] >> 3);
      preenv[256 * j + i] = antialia[q];
      if (COLTABLE != 0) preantis[256 * j + i] = static_cast<std::uint16_t>(q);
    }
  }
}

void Object::FixTexture(const Bitmap* kuva, int rx, int ry, int rz) {
  pic = kuva;
  const int sx = x[0], sy = y[0], sz = z[0];
  // The remainder takes the dividend's sign: -1024 and above give 0..1023; an angle below
  // that stays negative and the table reduces it. The sum wraps as 32 bits do, so an angle
  // near 2^31 turns negative there too.
  x[0] = Add(rx, 1024) % 1024;
  y[0] = Add(ry, 1024) % 1024;
  z[0] = Add(rz, 1024) % 1024;
  CalcMatrix(camera);
  CalcPoints(0);
  // The ranges start from 0, so they always include it: points all to the right of the axis
  // leave the picture's left part unused.
  std::int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;
  for (int i = 0; i < kMaxPoints; ++i) {
    if (vector[0][i] == nullptr) continue;
    const Vector& v = *vector[1][i];
    if (v.x < minx) minx = v.x;
    if (v.x > maxx) maxx = v.x;
    if (v.y < miny) miny = v.y;
    if (v.y > maxy) maxy = v.y;
  }
  // In 64 bits, so that a mesh wider than 2^31 / w units still maps inside the picture.
  const std::int64_t xero = std::int64_t{maxx} - minx + 1, yero = std::int64_t{maxy} - miny + 1;
  const std::int64_t w = kuva != nullptr ? kuva->w : 0, h = kuva != nullptr ? kuva->h : 0;
  for (Poly* p : polys) {
    if (p == nullptr) continue;
    for (int k = 0; k < 3; ++k) {
      const Vector& v = *vector[1][p->ends[k]];
      p->tx[k] = static_cast<int>((v.x - std::int64_t{minx}) * w / xero);
      p->ty[k] = static_cast<int>((v.y - std::int64_t{miny}) * h / yero);
    }
  }
  x[0] = sx;
  y[0] = sy;
  z[0] = sz;
}
