// The engine's 32-bit arithmetic: the rasterizer's wrapping sum, difference, product and
// truncating division, the fixed-point product that drops 7 bits of each factor, and the
// truncation of a floating-point result to a 32-bit integer.
#pragma once
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine3d/engine3d.h"
#include "raster/raster.h"

namespace engine3d {

using rasterize::Add;
using rasterize::Div;
using rasterize::Mul;
using rasterize::Sub;

// (a >> 7) * (b >> 7), the product every matrix entry and dot product is built from.
inline std::int32_t Fx(std::int32_t a, std::int32_t b) { return Mul(a >> 7, b >> 7); }

// A floating-point value truncated toward zero into 32 bits. Values past the range keep the
// nearest end and NaN (the root of a wrapped, negative sum) gives 0, where a plain conversion
// would be undefined.
inline std::int32_t Trunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// m * v: the 3 x 3 block times v, each factor shifted right by 7, plus column 3 (Times).
inline Vector Apply(const Matrix& m, const Vector& v) {
  const std::int32_t(&a)[4][4] = m.matrix;
  const std::int32_t vx = v.x >> 7, vy = v.y >> 7, vz = v.z >> 7;
  Vector o;
  o.x = Add(Add(Add(Mul(a[0][0] >> 7, vx), Mul(a[0][1] >> 7, vy)), Mul(a[0][2] >> 7, vz)), a[0][3]);
  o.y = Add(Add(Add(Mul(a[1][0] >> 7, vx), Mul(a[1][1] >> 7, vy)), Mul(a[1][2] >> 7, vz)), a[1][3]);
  o.z = Add(Add(Add(Mul(a[2][0] >> 7, vx), Mul(a[2][1] >> 7, vy)), Mul(a[2][2] >> 7, vz)), a[2][3]);
  return o;
}

}  // namespace engine3d
