// The reel's mesh builders: points scaled to model units, outward triangles, boxes, lathes.
#include "reel/mesh.h"

#include <cmath>
#include <vector>

#include "engine3d/engine3d.h"

// Pixels become whole model units, rounded to the nearest: 4.5 pixels give 4.5 * 12288 = 55296.
// The product must fit 32 bits, so coordinates have to stay within about 174,000 pixels of the
// origin.
int AddPixelPoint(Object* o, Vec3 p, int level) {
  return o->AddPoint(static_cast<std::int32_t>(std::lround(p.x * kUnitsPerPixel)),
                     static_cast<std::int32_t>(std::lround(p.y * kUnitsPerPixel)),
                     static_cast<std::int32_t>(std::lround(p.z * kUnitsPerPixel)), static_cast<short>(level));
}

void AddOutwardTriangle(Object* o, int a, int b, int c, Vec3 inside) {
  // A slot of -1 means the object had no room for that point; the triangle is dropped, since the
  // slots index the point array just below.
  if (a < 0 || b < 0 || c < 0) return;
  const Vector* A = o->vector[0][a];
  const Vector* B = o->vector[0][b];
  const Vector* C = o->vector[0][c];
  // Doubles, because products of model units outgrow 32 bits: two edges of 30 pixels are 368640
  // units each, and their product is about 1.4e11.
  const double ux = double(B->x) - A->x, uy = double(B->y) - A->y, uz = double(B->z) - A->z;
  const double vx = double(C->x) - A->x, vy = double(C->y) - A->y, vz = double(C->z) - A->z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  // The engine shows a triangle whose corners run clockwise on the screen, which is the side
  // (B - A) x (C - A) points to: that side must look away from the inside.
  const double out = nx * (A->x - inside.x * kUnitsPerPixel) + ny * (A->y - inside.y * kUnitsPerPixel) +
                     nz * (A->z - inside.z * kUnitsPerPixel);
  // Swapping b and c reverses the normal. At zero, with a triangle of no area or `inside` in its
  // plane, nothing tells the sides apart and the given order stays.
  if (out >= 0)
    o->AddPoly(a, b, c);
  else
    o->AddPoly(a, c, b);
}

// Scaled and rounded as in AddPixelPoint, so a joint and a point given the same p coincide
// exactly.
void AddPixelJoint(Object* o, Vec3 p, int j) {
  o->AddJoint(static_cast<std::int32_t>(std::lround(p.x * kUnitsPerPixel)),
              static_cast<std::int32_t>(std::lround(p.y * kUnitsPerPixel)),
              static_cast<std::int32_t>(std::lround(p.z * kUnitsPerPixel)), static_cast<short>(j));
}

void AddDisc(Object* o, Vec3 centre, Vec3 u, Vec3 v, float radius, int segments, Vec3 inside, int level) {
  const int m = AddPixelPoint(o, centre, level);
  std::vector<int> rim;
  for (int j = 0; j < segments; j++) {
    const float t = 6.2831853f * j / segments, cu = radius * std::cos(t), cv = radius * std::sin(t);
    rim.push_back(AddPixelPoint(
        o, {centre.x + cu * u.x + cv * v.x, centre.y + cu * u.y + cv * v.y, centre.z + cu * u.z + cv * v.z}, level));
  }
  // The modulo closes the rim: with 12 segments the last triangle joins rim[11] to rim[0].
  for (int j = 0; j < segments; j++) AddOutwardTriangle(o, m, rim[j], rim[(j + 1) % segments], inside);
}

void AddBox(Object* o, Vec3 centre, float hx, float hy, float hz, int level) {
  int p[8];
  // Bits 0, 1 and 2 of i pick the sign along x, y and z: corner 5 is (+hx, -hy, +hz).
  for (int i = 0; i < 8; i++)
    p[i] = AddPixelPoint(
        o, {centre.x + (i & 1 ? hx : -hx), centre.y + (i & 2 ? hy : -hy), centre.z + (i & 4 ? hz : -hz)}, level);
  // Each row goes round the face's edge, so corners 0 and 2 of a row are its diagonal. The
  // direction round is free, as AddOutwardTriangle settles it.
  static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& s : kFaces) {
    AddOutwardTriangle(o, p[s[0]], p[s[1]], p[s[2]], centre);
    AddOutwardTriangle(o, p[s[0]], p[s[2]], p[s[3]], centre);
  }
}

void AddLathe(Object* o, Vec3 base, int axis, const float* along, const float* radius, int rings, int segments,
              int level) {
  auto onRing = [&](float a, float r, int j) {
    const float t = 6.2831853f * j / segments;
    const float u = r * std::cos(t), w = r * std::sin(t);
    return axis == 0 ? Vec3{base.x + a, base.y + u, base.z + w} : Vec3{base.x + u, base.y + a, base.z + w};
  };
  auto onAxis = [&](float a) {
    return axis == 0 ? Vec3{base.x + a, base.y, base.z} : Vec3{base.x, base.y + a, base.z};
  };
  // A ring of radius 0 is one point, the tip of the body.
  std::vector<std::vector<int>> ring(rings);
  for (int k = 0; k < rings; k++) {
    if (radius[k] <= 0) {
      // The tip's one slot is repeated for every segment, so the bands below can index it like a
      // full ring.
      ring[k].assign(segments, AddPixelPoint(o, onAxis(along[k]), level));
    } else {
      for (int j = 0; j < segments; j++) ring[k].push_back(AddPixelPoint(o, onRing(along[k], radius[k], j), level));
    }
  }
  const Vec3 centre = onAxis((along[0] + along[rings - 1]) / 2);
  for (int k = 0; k + 1 < rings; k++) {
    // Judged from the axis midway between its own two rings, a band faces outward however the rest
    // of the profile widens or narrows.
    const Vec3 inner = onAxis((along[k] + along[k + 1]) / 2);
    for (int j = 0; j < segments; j++) {
      const int j2 = (j + 1) % segments;
      const int a = ring[k][j], b = ring[k][j2], c = ring[k + 1][j2], d = ring[k + 1][j];
      // At a tip two corners of the quad share a slot, so one of its two triangles has no area and
      // is left out.
      if (a != b) AddOutwardTriangle(o, a, b, c, inner);
      if (c != d) AddOutwardTriangle(o, a, c, d, inner);
    }
  }
  // Ends that are rings, not tips, get a fan around a centre point.
  for (int e = 0; e < 2; e++) {
    const int k = e ? rings - 1 : 0;
    if (radius[k] <= 0) continue;
    const int m = AddPixelPoint(o, onAxis(along[k]), level);
    for (int j = 0; j < segments; j++) AddOutwardTriangle(o, m, ring[k][j], ring[k][(j + 1) % segments], centre);
  }
}
