// The reel's mesh builders: points scaled to model units, outward triangles, boxes, lathes.
#include "reel/mesh.h"

#include <cmath>
#include <vector>

#include "engine3d/engine3d.h"

// Scales pixel measures by kYksikko into whole model units and stores them in an engine object as
// points, joints and triangles. Each solid adds its points through Piste, keeps the slots it gets
// back and passes them to Kolmio, which reads the stored points to choose a winding, so points
// must exist before their triangles. The inside point stays in pixels until Kolmio scales it.
// Nothing is kept here between calls.
int Piste(Object* o, Kohta p, int taso) {
  return o->AddPoint(static_cast<std::int32_t>(std::lround(p.x * kYksikko)),
                     static_cast<std::int32_t>(std::lround(p.y * kYksikko)),
                     static_cast<std::int32_t>(std::lround(p.z * kYksikko)), static_cast<short>(taso));
}

void Kolmio(Object* o, int a, int b, int c, Kohta sisalla) {
  // A full object gives slot -1, so the triangles touching a lost point are dropped instead of
  // indexing the points with it.
  if (a < 0 || b < 0 || c < 0) return;
  const Vector* A = o->vector[0][a];
  const Vector* B = o->vector[0][b];
  const Vector* C = o->vector[0][c];
  // Taken in double: two 60-pixel edges of 737280 units multiply to about 5.4e11, past 32 bits.
  const double ux = double(B->x) - A->x, uy = double(B->y) - A->y, uz = double(B->z) - A->z;
  const double vx = double(C->x) - A->x, vy = double(C->y) - A->y, vz = double(C->z) - A->z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  // The engine shows a triangle whose corners run clockwise on the screen, which is the side
  // (B - A) x (C - A) points to: that side must look away from the inside.
  const double out = nx * (A->x - sisalla.x * kYksikko) + ny * (A->y - sisalla.y * kYksikko) +
                     nz * (A->z - sisalla.z * kYksikko);
  // With corners (0,0,0), (1,0,0), (0,1,0) the normal is +z; an inside point at z = 5 makes `out`
  // negative, so b and c swap.
  if (out >= 0)
    o->AddPoly(a, b, c);
  else
    o->AddPoly(a, c, b);
}

void Nivel(Object* o, Kohta p, int j) {
  o->AddJoint(static_cast<std::int32_t>(std::lround(p.x * kYksikko)),
              static_cast<std::int32_t>(std::lround(p.y * kYksikko)),
              static_cast<std::int32_t>(std::lround(p.z * kYksikko)), static_cast<short>(j));
}

void Kiekko(Object* o, Kohta k, Kohta u, Kohta v, float sade, int lohkot, Kohta sisalla, int taso) {
  const int m = Piste(o, k, taso);
  std::vector<int> reuna;
  for (int j = 0; j < lohkot; j++) {
    const float t = 6.2831853f * j / lohkot, cu = sade * std::cos(t), cv = sade * std::sin(t);
    reuna.push_back(Piste(o, {k.x + cu * u.x + cv * v.x, k.y + cu * u.y + cv * v.y, k.z + cu * u.z + cv * v.z}, taso));
  }
  // The modulo joins the last rim point to the first: with 12 segments, 11 to 0.
  for (int j = 0; j < lohkot; j++) Kolmio(o, m, reuna[j], reuna[(j + 1) % lohkot], sisalla);
}

void Laatikko(Object* o, Kohta k, float hx, float hy, float hz, int taso) {
  int p[8];
  // Bits 0, 1 and 2 of i pick the + side in x, y and z: corner 5 is (+hx, -hy, +hz).
  for (int i = 0; i < 8; i++)
    p[i] = Piste(o, {k.x + (i & 1 ? hx : -hx), k.y + (i & 2 ? hy : -hy), k.z + (i & 4 ? hz : -hz)}, taso);
  // Each row walks round a face's edge, so the diagonal from its first to its third corner splits
  // it in two; Kolmio settles the winding.
  static const int kSivut[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& s : kSivut) {
    Kolmio(o, p[s[0]], p[s[1]], p[s[2]], k);
    Kolmio(o, p[s[0]], p[s[2]], p[s[3]], k);
  }
}

void Sorvi(Object* o, Kohta pohja, int akseli, const float* matka, const float* sade, int renkaat,
           int lohkot, int taso) {
  auto paikka = [&](float a, float r, int j) {
    const float t = 6.2831853f * j / lohkot;
    const float u = r * std::cos(t), w = r * std::sin(t);
    return akseli == 0 ? Kohta{pohja.x + a, pohja.y + u, pohja.z + w}
                       : Kohta{pohja.x + u, pohja.y + a, pohja.z + w};
  };
  auto akselilla = [&](float a) {
    return akseli == 0 ? Kohta{pohja.x + a, pohja.y, pohja.z} : Kohta{pohja.x, pohja.y + a, pohja.z};
  };
  // A ring of radius 0 is one point, the tip of the body.
  std::vector<std::vector<int>> rengas(renkaat);
  for (int k = 0; k < renkaat; k++) {
    if (sade[k] <= 0) {
      // Every segment holds the same slot, so the loops below index a tip like a ring.
      rengas[k].assign(lohkot, Piste(o, akselilla(matka[k]), taso));
    } else {
      for (int j = 0; j < lohkot; j++) rengas[k].push_back(Piste(o, paikka(matka[k], sade[k], j), taso));
    }
  }
  const Kohta keski = akselilla((matka[0] + matka[renkaat - 1]) / 2);
  for (int k = 0; k + 1 < renkaat; k++) {
    // Judged from the axis midway between the two rings, a steeply flaring flank still turns
    // outward, which the whole body's middle would not ensure.
    const Kohta sisa = akselilla((matka[k] + matka[k + 1]) / 2);
    for (int j = 0; j < lohkot; j++) {
      const int j2 = (j + 1) % lohkot;
      const int a = rengas[k][j], b = rengas[k][j2], c = rengas[k + 1][j2], d = rengas[k + 1][j];
      // At a tip a equals b, or c equals d, and the triangle without area is left out.
      if (a != b) Kolmio(o, a, b, c, sisa);
      if (c != d) Kolmio(o, a, c, d, sisa);
    }
  }
  // Ends that are rings, not tips, get a fan around a centre point.
  for (int e = 0; e < 2; e++) {
    const int k = e ? renkaat - 1 : 0;
    if (sade[k] <= 0) continue;
    const int m = Piste(o, akselilla(matka[k]), taso);
    for (int j = 0; j < lohkot; j++) Kolmio(o, m, rengas[k][j], rengas[k][(j + 1) % lohkot], keski);
  }
}
