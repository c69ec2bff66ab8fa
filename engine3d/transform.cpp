// The engine's trigonometry, rotation matrices and products, the object transform through its
// joints, and the one global camera.
#include <cmath>

#include "engine3d/arith.h"
#include "engine3d/engine3d.h"

std::int32_t f3dsin[2048];
Matrix* camera = nullptr;
// The camera's matrix, in static storage: a library of the program loaded and unloaded again
// (the RetroArch core) leaves none of it on the heap.
static Matrix theCamera{};
int cx = 0, cy = 0, cz = 0;
std::int32_t camx = 0, camy = 0, camz = 0;
std::int32_t Drawn = 0;
int COLTABLE = 0;

namespace engine3d {

int TableAngle(int a) {
  // The cosine reads 128 entries further on, so 1919 is the last angle read as it is; others
  // are reduced to the one turn 0..511, which holds the same sine.
  if (a >= 0 && a <= 1919) return a;
  const int r = a % 512;
  return r < 0 ? r + 512 : r;
}

void Rotation(Matrix* m, int ax, int ay, int az) {
  ax = TableAngle(ax);
  ay = TableAngle(ay);
  az = TableAngle(az);
  const std::int32_t Sx = f3dsin[ax], Cx = f3dsin[ax + 128];
  const std::int32_t Sy = f3dsin[ay], Cy = f3dsin[ay + 128];
  const std::int32_t Sz = f3dsin[az], Cz = f3dsin[az + 128];
  // The triple products drop 8 bits of each factor and 4 more at the end.
  const auto t = [](std::int32_t p, std::int32_t q, std::int32_t r) {
    return ((p >> 8) * (q >> 8) * (r >> 8)) >> 4;
  };
  std::int32_t(&a)[4][4] = m->matrix;
  a[0][0] = Fx(Cy, Cz);
  a[0][1] = t(Sx, Sy, Cz) - Fx(Cx, Sz);
  a[0][2] = t(Cx, Sy, Cz) + Fx(Sx, Sz);
  a[1][0] = Fx(Cy, Sz);
  a[1][1] = t(Sx, Sy, Sz) + Fx(Cx, Cz);
  a[1][2] = t(Cx, Sy, Sz) - Fx(Sx, Cz);
  a[2][0] = -Sy;  // unshifted, so this entry alone keeps the full 16384 scale
  a[2][1] = Fx(Sx, Cy);
  a[2][2] = Fx(Cx, Cy);
  a[0][3] = a[1][3] = a[2][3] = 0;
  a[3][0] = a[3][1] = a[3][2] = 0;
  a[3][3] = 16384;
}

void Product(Matrix* c, const Matrix* a, const Matrix* b) {
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      std::int32_t s = 0;
      for (int k = 0; k < 4; ++k) s = Add(s, Fx(a->matrix[r][k], b->matrix[k][col]));
      c->matrix[r][col] = s;
    }
}

Vector Times(const Matrix* m, const Vector& v) { return Apply(*m, v); }

}  // namespace engine3d

using namespace engine3d;

void _3DInit() {
  // The argument is a double; the sine and its scaling are extended precision, which leaves
  // the peaks one short of full scale: 16383 and -16383.
  for (int i = 0; i < 2048; ++i) {
    const double angle = i * 3.141592653 / 256;
    f3dsin[i] = static_cast<std::int32_t>(sinl(static_cast<long double>(angle)) * 16384.0L);
  }
  Drawn = 0;
  camx = camy = camz = 0;
  cx = cy = cz = 0;
  if (camera == nullptr) camera = &theCamera;  // one camera for the program's life
  MakeCamera();
}

namespace {

// (a + b + 1024) & 1023 in 32 bits that wrap: the angle of one turn of the camera.
int CameraAngle(int a, int b) {
  return static_cast<int>((static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) + 1024u) &
                          1023u);
}

}  // namespace

void TurnCamera(int tx, int ty, int tz) {
  cx = CameraAngle(cx, tx);
  cy = CameraAngle(cy, ty);
  cz = CameraAngle(cz, tz);
}

void TurnCameraAbs(int tx, int ty, int tz) {
  cx = CameraAngle(tx, 0);
  cy = CameraAngle(ty, 0);
  cz = CameraAngle(tz, 0);
}

void PlaceCamera(std::int32_t px, std::int32_t py, std::int32_t pz) {
  camx = px;
  camy = py;
  camz = pz;
}

void MoveCamera(std::int32_t px, std::int32_t py, std::int32_t pz) {
  camx = Add(camx, px);
  camy = Add(camy, py);
  camz = Add(camz, pz);
}

void MakeCamera() {
  if (camera == nullptr) camera = &theCamera;
  // x and y are negated (the projection's division by a negative z turns them back) and the
  // offsets added; the product keeps only camx >> 7 and so on, multiples of 128.
  const Matrix A{{{-16384, 0, 0, camx}, {0, -16384, 0, camy}, {0, 0, 16384, camz}, {0, 0, 0, 16384}}};
  Matrix R;
  Rotation(&R, cx, cy, cz);
  Product(camera, &A, &R);
}

void Object::CalcMatrix(Matrix* cam) {
  if (cam == nullptr) cam = camera;
  // The joints from the outermost in; a joint that was never added turns nothing.
  for (int jl = bigjoint; jl >= 0; --jl) {
    if (jl > 0 && joint[jl] == nullptr) continue;
    Rotation(final, x[jl], y[jl], z[jl]);
    if (jl > 0) CalcPoints(jl);
  }
  // The normals follow the object's own rotation only, so the light stays put in the world.
  if (NormalsNeeded) {
    for (int i = 0; i < lastpoly; ++i) {
      Poly* p = polys[i];
      if (p != nullptr) *p->normal[1] = Apply(*final, *p->normal[0]);
    }
    for (int i = 0; i < lastvector; ++i)
      if (normals[0][i] != nullptr) *normals[1][i] = Apply(*final, *normals[0][i]);
  }
  *apu = Matrix{{{16384, 0, 0, center->x},
                 {0, 16384, 0, center->y},
                 {0, 0, 16384, center->z},
                 {0, 0, 0, 16384}}};
  Product(temp, apu, final);
  if (cam != nullptr) {
    Product(final, cam, temp);
  } else {
    *final = *temp;  // before _3DInit there is no camera: the world is the view
  }
}

void Object::CalcPoints(int jl) {
  if (jl < 0 || jl >= kMaxJoints || joint[jl] == nullptr) return;
  const Vector pivot = *joint[jl];
  const Matrix m = *final;
  for (int i = 0; i < lastvector; ++i) {
    const Vector* v = vector[0][i];
    const int L = jointlevel[i];
    if (v == nullptr || L < jl) continue;
    // The pass that starts a point is the one of its own joint, or of the nearest joint below
    // it that exists: a point whose joint is missing follows the joints under it.
    int start = L < kMaxJoints ? L : kMaxJoints - 1;
    while (start > 0 && joint[start] == nullptr) --start;
    const Vector& in = start == jl ? *v : *vector[1][i];
    const Vector q{Sub(in.x, pivot.x), Sub(in.y, pivot.y), Sub(in.z, pivot.z)};
    const Vector o = Apply(m, q);
    *vector[1][i] = Vector{Add(o.x, pivot.x), Add(o.y, pivot.y), Add(o.z, pivot.z)};
  }
}
