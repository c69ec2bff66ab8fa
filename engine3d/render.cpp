// Drawing transformed objects: projection, the three rejections (facing, behind the eye,
// outside the window), the shading of corners and faces, and the hand-over to the fillers.
#include <algorithm>

#include "engine3d/arith.h"
#include "engine3d/engine3d.h"

namespace engine3d {

std::int32_t Dot(const Vector& l, const Vector& n) {
  return Add(Add(Fx(l.x, n.x), Fx(l.y, n.y)), Fx(l.z, n.z));
}

std::uint8_t Ramp(std::int8_t g0, std::int8_t g1, std::int32_t dot) {
  // The ends are signed bytes: with gcolor (100, 200) the ramp runs from 100 down toward -56,
  // so a half-lit vertex gets 22, and only a fully lit one reaches 200 (as -56).
  if (dot < 0) return static_cast<std::uint8_t>(g0);
  return static_cast<std::uint8_t>(g0 + (Mul(g1 - g0, dot) >> 14));
}

std::uint8_t Intensity(std::int32_t dot, int lightadd, int ambient) {
  std::int32_t i = Add(dot >> 6, lightadd);
  if (i < ambient) i = ambient;
  if (i > 255) i = 255;
  return static_cast<std::uint8_t>(i);
}

void Project(const Vector& p, std::int32_t s, int origx, int origy, std::int32_t* X,
             std::int32_t* Y) {
  std::int32_t d = Div(p.z, s);
  if (d == 0) d = 1;
  *X = Add(Div(p.x, d), origx);
  *Y = Add(Div(p.y, d), origy);
}

}  // namespace engine3d

using namespace engine3d;

char visable(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
             std::int32_t x3, std::int32_t y3) {
  return Sub(Mul(Sub(x2, x1), Sub(y3, y1)), Mul(Sub(y2, y1), Sub(x3, x1))) > 0 ? 1 : 0;
}

namespace {

bool InRange(std::int32_t v, int lo, int hi) { return v >= lo && v <= hi; }

// The fillers shift screen coordinates into 16.16, so a corner must lie within 16 bits.
bool Fits16(std::int32_t v) { return v >= -32768 && v <= 32767; }

// A corner's light: the dot product with its rotated vertex normal; a point added after the
// vertex normals were made has none and gets no light.
std::int32_t CornerDot(const Object& o, int point) {
  const Vector* n = o.normals[1][point];
  return n != nullptr ? Dot(o.light, *n) : 0;
}

// The corners' texel coordinates lie inside the picture (FixTexture puts them there; a
// picture swapped afterwards may be smaller).
bool TexelsInside(const Poly& p, const Bitmap* pic) {
  if (pic == nullptr || pic->buf == nullptr) return false;
  for (int k = 0; k < 3; ++k)
    if (p.tx[k] < 0 || p.tx[k] >= pic->w || p.ty[k] < 0 || p.ty[k] >= pic->h) return false;
  return true;
}

std::uint8_t Channel(std::uint8_t c) { return c >> 1 > 31 ? 31 : c >> 1; }

}  // namespace

namespace engine3d {

void ViewPoints(const Object& o, std::int32_t s, int origx, int origy, int Xb1, int Yb1,
                int Xb2, int Yb2, PointView* v) {
  const bool vertexLit = o.fillstyle == kFillShadedGouraud || o.fillstyle == kFillShadedTexture;
  for (int i = 0; i < o.lastvector; ++i) {
    if (o.vector[0][i] == nullptr) continue;
    const Vector& P = *o.vector[1][i];
    std::int32_t X, Y;
    Project(P, s, origx, origy, &X, &Y);
    v->X[i] = X;
    v->Y[i] = Y;
    v->Z[i] = P.z;
    v->flags[i] = static_cast<std::uint8_t>(
        (P.z < 0 ? PointView::kFront : 0) | (InRange(X, Xb1, Xb2) ? PointView::kInX : 0) |
        (InRange(Y, Yb1, Yb2) ? PointView::kInY : 0) |
        (Fits16(X) && Fits16(Y) ? PointView::kFits : 0));
    if (!vertexLit) continue;
    const std::int32_t dot = CornerDot(o, i);
    v->shade[i] = o.fillstyle == kFillShadedGouraud ? Ramp(o.gcolor[0], o.gcolor[1], dot)
                                                    : Intensity(dot, o.lightadd, o.ambient);
  }
}

bool SetUpFace(const Object& o, const Poly& p, const PointView& v, Face* f) {
  const int e[3] = {p.ends[0], p.ends[1], p.ends[2]};
  const unsigned a = v.flags[e[0]], b = v.flags[e[1]], c = v.flags[e[2]];
  // No near plane: a triangle with any corner at or behind the eye is dropped whole. One
  // corner column and one corner row (not necessarily of the same corner) must lie in the
  // window. These come before the orientation here; they reject the same triangles.
  constexpr unsigned kAll = PointView::kFront | PointView::kFits;
  if ((a & b & c & kAll) != kAll || !((a | b | c) & PointView::kInX) ||
      !((a | b | c) & PointView::kInY))
    return false;
  for (int k = 0; k < 3; ++k) {
    f->X[k] = v.X[e[k]];
    f->Y[k] = v.Y[e[k]];
    f->Z[k] = v.Z[e[k]];
  }
  if (!visable(f->X[0], f->Y[0], f->X[1], f->Y[1], f->X[2], f->Y[2])) return false;
  f->poly = &p;
  switch (o.fillstyle) {
    case kFillShadedGouraud:
      for (int k = 0; k < 3; ++k) f->shade[k] = v.shade[e[k]];
      break;
    case kFillTexture:
      return TexelsInside(p, o.pic);
    case kFillShadedTexture:
      if (!TexelsInside(p, o.pic) || o.preenv == nullptr) return false;
      for (int k = 0; k < 3; ++k) f->shade[k] = v.shade[e[k]];
      break;
    case kFillShadedLambert:
      f->shade[0] = Ramp(o.gcolor[0], o.gcolor[1], Dot(o.light, *p.normal[1]));
      break;
    case kFillMeshonly:
      return o.pal != nullptr && o.antialia != nullptr;
    default:
      break;
  }
  return true;
}

void FillFace(const Object& o, const Face& f, std::uint8_t* pusk, std::int32_t* zbuff) {
  const std::int32_t *X = f.X, *Y = f.Y, *Z = f.Z;
  const Poly& p = *f.poly;
  switch (o.fillstyle) {
    case kFillPlain:
      DrawPoly(X[0], Y[0], X[1], Y[1], X[2], Y[2], o.color, pusk, nullptr, 0, 0, 0);
      break;
    case kFillShadedGouraud:
      DrawPolyGour(X[0], Y[0], f.shade[0], X[1], Y[1], f.shade[1], X[2], Y[2], f.shade[2], pusk,
                   zbuff, Z[0], Z[1], Z[2]);
      break;
    case kFillTexture:
      // Transparency argument 0: without a depth buffer the picture's colour 0 is not drawn.
      DrawPolyText(X[0], Y[0], p.tx[0], p.ty[0], X[1], Y[1], p.tx[1], p.ty[1], X[2], Y[2],
                   p.tx[2], p.ty[2], pusk, o.pic, 0, zbuff, Z[0], Z[1], Z[2]);
      break;
    case kFillShadedTexture:
      DrawPolyTextGouraud(X[0], Y[0], p.tx[0], p.ty[0], f.shade[0], X[1], Y[1], p.tx[1],
                          p.ty[1], f.shade[1], X[2], Y[2], p.tx[2], p.ty[2], f.shade[2], pusk,
                          o.pic, o.antialia, o.pal, o.preenv, o.preantis, zbuff, Z[0], Z[1],
                          Z[2]);
      break;
    case kFillShadedLambert:
      DrawPoly(X[0], Y[0], X[1], Y[1], X[2], Y[2], f.shade[0], pusk, zbuff, Z[0], Z[1], Z[2]);
      break;
    case kFillMeshonly: {
      // 5-bit channels from the 6-bit palette (a wider entry is held at 31).
      const int R = Channel(o.pal[3 * o.color]), G = Channel(o.pal[3 * o.color + 1]),
                B = Channel(o.pal[3 * o.color + 2]);
      // Only edges whose first corner lies lower on the screen: an edge shared by two front
      // faces is drawn once, horizontal edges never.
      for (int a = 0; a < 3; ++a) {
        const int b = a == 2 ? 0 : a + 1;
        if (Y[a] > Y[b]) SmoothLine(X[a], Y[a], X[b], Y[b], R, G, B, o.antialia, o.pal, pusk);
      }
      break;
    }
    default:
      DrawPoly(X[0], Y[0], X[1], Y[1], X[2], Y[2], 255, pusk, nullptr, 0, 0, 0);
      break;
  }
}

}  // namespace engine3d

void Object::Ruudulle(std::uint8_t* pusk, std::int32_t* zbuff, int origx, int origy, int scale,
                      int Xb1, int Yb1, int Xb2, int Yb2) {
  std::int32_t s = scale >> 7;
  if (s == 0) s = 1;
  // The window is cut to the target, so that no filler ever reaches outside the frame and
  // depth buffers whatever window a caller passes; a window that is reversed, or lies wholly
  // outside, is left empty and nothing is drawn. The cut window is the one the rejections use
  // too: drawing through a window partly outside is drawing through its part inside.
  Xb1 = std::max(Xb1, 0);
  Yb1 = std::max(Yb1, 0);
  Xb2 = std::min(Xb2, kTargetWidth - 1);
  Yb2 = std::min(Yb2, kTargetHeight - 1);
  LEFTX = Xb1;
  RIGHTX = Xb2;
  UPY = Yb1;
  DOWNY = Yb2;
  if (Xb1 > Xb2 || Yb1 > Yb2) return;
  // Each point is projected and shaded once, however many triangles share it.
  PointView v;
  ViewPoints(*this, s, origx, origy, Xb1, Yb1, Xb2, Yb2, &v);
  // In slot order, without sorting: overlaps are left to the depth buffer.
  for (int n = 0; n < lastpoly; ++n) {
    const Poly* p = polys[n];
    Face f;
    if (p == nullptr || !SetUpFace(*this, *p, v, &f)) continue;
    FillFace(*this, f, pusk, zbuff);
    ++Drawn;
  }
}

void DrawFrame(Object** obj, int numobj, std::uint8_t* puskuri, std::int32_t* zbuff,
               Matrix* cam, int origx, int origy, int scale, int Xb1, int Yb1, int Xb2, int Yb2) {
  if (obj == nullptr) return;
  if (cam == nullptr) cam = camera;
  for (int i = 0; i < numobj; ++i) {
    Object* o = obj[i];
    if (o == nullptr) continue;
    o->CalcMatrix(cam);
    o->CalcPoints(0);
    if (o->visible) o->Ruudulle(puskuri, zbuff, origx, origy, scale, Xb1, Yb1, Xb2, Yb2);
  }
}

std::int32_t HowManyFaces() { return Drawn; }
