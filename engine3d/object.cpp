// Building an object: its slots and work matrices, points, triangles with their face normals,
// joints and the two scalings of the model-space points.
#include <cmath>

#include "engine3d/arith.h"
#include "engine3d/engine3d.h"

using namespace engine3d;

Object::Object(std::int32_t x0, std::int32_t y0, std::int32_t z0)
    : fillstyle(kFillPlain), pic(nullptr), color(255), gcolor{0, 0}, lastpoly(0),
      lastvector(0), polys{}, light{}, antialia(nullptr), pal(nullptr), preenv(nullptr),
      preantis(nullptr), ambient(0), lightadd(0), vector{}, normals{}, jointlevel{},
      bigjoint(0), NormalsNeeded(0), center(new Vector{x0, y0, z0}), joint{},
      apu(new Matrix{}), temp(new Matrix{}), final(new Matrix{}), x{}, y{}, z{}, visible(1) {
  // Joint 0 is the object's own origin; the angles of the other joints start at 0 too, so an
  // object drawn before AddJoint sets them is still the same every run.
  joint[0] = new Vector{0, 0, 0};
}

Object::~Object() {
  for (int i = 0; i < kMaxPoints; ++i) {
    for (int s = 0; s < 2; ++s) {
      delete vector[s][i];
      delete normals[s][i];
    }
  }
  for (Vector* j : joint) delete j;
  delete apu;
  delete temp;
  delete final;
  delete[] preantis;
  delete[] preenv;
  for (Poly* p : polys) {
    if (p == nullptr) continue;
    delete p->normal[0];
    delete p->normal[1];
    delete p;
  }
  delete center;
}

int Object::AddPoint(std::int32_t px, std::int32_t py, std::int32_t pz, short jointlev) {
  for (int i = 0; i < kMaxPoints; ++i) {
    if (vector[0][i] != nullptr) continue;
    vector[0][i] = new Vector{px, py, pz};
    // Zero until the first transform: a point no pass reaches (a negative joint level) stays
    // at the eye and is not drawn, instead of reading whatever the memory held.
    vector[1][i] = new Vector{0, 0, 0};
    jointlevel[i] = jointlev;
    if (lastvector < i + 1) lastvector = i + 1;
    return i;
  }
  return -1;
}

namespace {

// The face normal of P1, P2, P3: the cross product (P2 - P1) x (P3 - P1) from factors shifted
// by 7 and 8, brought to a length of about 16384. L is truncated and 128 / X is an integer
// division, so short normals come out shorter than 16384 (kept: it is the engine's own scale).
Vector FaceNormal(const Vector& p1, const Vector& p2, const Vector& p3) {
  const Vector d{Sub(p2.x, p1.x), Sub(p2.y, p1.y), Sub(p2.z, p1.z)};
  const Vector e{Sub(p3.x, p1.x), Sub(p3.y, p1.y), Sub(p3.z, p1.z)};
  Vector n{Sub(Mul(d.y >> 7, e.z >> 8), Mul(d.z >> 7, e.y >> 8)) >> 6,
           Sub(Mul(d.z >> 7, e.x >> 8), Mul(d.x >> 7, e.z >> 8)) >> 6,
           Sub(Mul(d.x >> 7, e.y >> 8), Mul(d.y >> 7, e.x >> 8)) >> 6};
  const std::int32_t sum =
      Add(Add(Mul(n.x >> 7, n.x >> 7), Mul(n.y >> 7, n.y >> 7)), Mul(n.z >> 7, n.z >> 7));
  const std::int32_t L = Trunc(std::sqrt(static_cast<double>(sum)));
  const std::int32_t X = L == 0 ? 1 : L;
  for (std::int32_t* c : {&n.x, &n.y, &n.z})
    *c = X < 128 ? Mul(*c, 128 / X) : Div(*c, X / 128);
  return n;
}

}  // namespace

void Object::AddPoly(int e1, int e2, int e3) {
  // A corner that names no point would leave the triangle without a corner to read.
  for (int e : {e1, e2, e3})
    if (e < 0 || e >= kMaxPoints || vector[0][e] == nullptr) return;
  for (int i = 0; i < kMaxPolys; ++i) {
    if (polys[i] != nullptr) continue;
    Poly* p = new Poly{};
    p->ends[0] = e1;
    p->ends[1] = e2;
    p->ends[2] = e3;
    p->normal[0] = new Vector(FaceNormal(*vector[0][e1], *vector[0][e2], *vector[0][e3]));
    p->normal[1] = new Vector{0, 0, 0};
    polys[i] = p;
    if (lastpoly < i + 1) lastpoly = i + 1;
    return;
  }
}

void Object::AddJoint(std::int32_t jx, std::int32_t jy, std::int32_t jz, short jnum) {
  if (jnum < 1 || jnum >= kMaxJoints) return;
  if (bigjoint < jnum) bigjoint = jnum;
  if (joint[jnum] == nullptr) joint[jnum] = new Vector{};
  x[jnum] = y[jnum] = z[jnum] = 0;
  *joint[jnum] = Vector{jx, jy, jz};
}

void Object::Scale(std::int32_t a) { Scale(a, a, a); }

void Object::Scale(std::int32_t a, std::int32_t b, std::int32_t c) {
  // The low 7 bits of every coordinate are lost: Scale(16384) turns 1000 into 896.
  for (int i = 0; i < lastvector; ++i) {
    Vector* v = vector[0][i];
    if (v == nullptr) continue;
    v->x = Fx(v->x, a);
    v->y = Fx(v->y, b);
    v->z = Fx(v->z, c);
  }
}

Object* AddObject(std::int32_t x, std::int32_t y, std::int32_t z) { return new Object(x, y, z); }
