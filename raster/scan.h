// The scan conversion every triangle filler shares: the vertex order, the long and short edges
// in 16.16 with their truncated increments, the row rules against UPY and DOWNY, and the depth
// counters of the rows. The fillers add only what they carry along the edges and their spans.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>

#include "raster/raster.h"

// The span lambdas of the fillers are inlined into the row loop: one call per row costs as
// much as a short span.
#define RASTER_INLINE __attribute__((always_inline))

namespace rasterize {

// A vertex: its row, its depth and N quantities carried along the edges, in whole units
// (q[0] the screen column, then texture coordinates, colour or intensity).
template <int N>
struct ScanVertex {
  std::int32_t y;
  std::int32_t z;
  std::int32_t q[N];
};

// One row as the span fillers get it: the 16.16 values of the long edge (vertex 1 to 3) and of
// the short edge, and the two edge depths (0 when depth is off).
template <int N>
struct ScanRow {
  std::int32_t y;
  std::int32_t L[N];
  std::int32_t S[N];
  std::int32_t zL, zS;
};

// The values zA + (k*range) / div for k = 0, 1, 2, ... up to most, truncated toward zero in
// 32 bits, one per step. While the products cannot wrap, the quotient is walked as a 32.32
// fixed-point sum instead of divided afresh: with F = ceil(|range|*2^32 / div), (k*F) >> 32
// equals floor(k*|range| / div) for every k with k*div <= 2^32, since the excess
// k*(F/2^32 - |range|/div) stays below 1/div, the smallest gap between k*|range|/div and the
// next whole number. The values are the same; longer walks divide at every step.
class QuotientWalk {
 public:
  QuotientWalk(std::int32_t zA, std::int32_t range, std::int32_t div, std::int32_t most)
      : zA_(zA), range_(range), div_(div) {
    const std::int64_t mag = range < 0 ? -static_cast<std::int64_t>(range) : range;
    const std::int64_t m = most > 1 ? most : 1;
    divide_ = div <= 0 || mag * m > INT32_MAX || std::int64_t{div} * m > (std::int64_t{1} << 32);
    if (divide_ || mag == 0) return;
    const std::uint64_t scaled = static_cast<std::uint64_t>(mag) << 32;
    const auto d = static_cast<std::uint64_t>(div);
    F_ = scaled / d + (scaled % d != 0 ? 1 : 0);
    neg_ = range < 0 ? ~0u : 0u;
  }
  // The value for the current k.
  std::int32_t Value() const {
    if (divide_) return Add(zA_, Div(Mul(k_, range_), div_));
    // zA - q for a falling range, as (q ^ neg) - neg, in wrapping unsigned arithmetic.
    const auto q = static_cast<std::uint32_t>(acc_ >> 32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(zA_) + ((q ^ neg_) - neg_));
  }
  void Step() {
    ++k_;
    acc_ += F_;
  }

 private:
  std::int32_t zA_, range_, div_, k_ = 0;
  bool divide_;
  std::uint64_t F_ = 0, acc_ = 0;
  std::uint32_t neg_ = 0;
};

// Walks the rows of the triangle and calls span(row) for every row inside UPY..DOWNY.
// lowerPlus is added to the divisor of the lower short edge's depth: 0 for the flat and Gouraud
// fillers, 1 for the textured ones (the two families differ there, and both are kept).
template <int N, class Span>
void ScanTriangle(ScanVertex<N> v1, ScanVertex<N> v2, ScanVertex<N> v3, bool depth,
                  std::int32_t lowerPlus, Span&& span) {
  // Screen coordinates are shifted into 16.16, so they must fit in 16 bits.
  for ([[maybe_unused]] const ScanVertex<N>* v : {&v1, &v2, &v3})
    RASTER_ASSERT(v->y >= -32768 && v->y <= 32767 && v->q[0] >= -32768 && v->q[0] <= 32767);
  // Only strictly greater rows exchange, so the order of the arguments decides between
  // vertices of one row (that may change depths, never pixels).
  if (v2.y > v3.y) std::swap(v2, v3);
  if (v1.y > v3.y) std::swap(v1, v3);
  if (v1.y > v2.y) std::swap(v1, v2);

  const std::int32_t h13 = Sub(v3.y, v1.y);
  std::int32_t dL[N], dS[N];
  for (int k = 0; k < N; ++k) dL[k] = h13 == 0 ? 0 : Div(Fix(Sub(v3.q[k], v1.q[k])), h13);

  ScanRow<N> row{};
  // The depths are walked by row counters: i counts the rows handled before the current one
  // (skipped rows above UPY included; with no upper part it is 0 on row y1 + 1), j does the
  // same for the lower part alone. Long edge: zL = z1 + (i*(z3 - z1)) / (h13 + 1), which never
  // reaches z3. Without depth the walks stand idle.
  QuotientWalk zL(v1.z, depth ? Sub(v3.z, v1.z) : 0, Add(h13, 1), h13);

  if (v2.y != v1.y) {
    const std::int32_t h12 = Sub(v2.y, v1.y);
    QuotientWalk zS(v1.z, depth ? Sub(v2.z, v1.z) : 0, h12, h12);  // z1 + (i*(z2 - z1)) / h12
    for (int k = 0; k < N; ++k) {
      row.L[k] = row.S[k] = Fix(v1.q[k]);
      dS[k] = Div(Fix(Sub(v2.q[k], v1.q[k])), h12);
    }
    for (std::int32_t y = v1.y; y <= v2.y; ++y) {
      if (y > DOWNY) return;
      if (y >= UPY) {
        row.y = y;
        if (depth) {
          row.zL = zL.Value();
          row.zS = zS.Value();
        }
        span(static_cast<const ScanRow<N>&>(row));
      }
      for (int k = 0; k < N; ++k) {
        row.L[k] = Add(row.L[k], dL[k]);
        row.S[k] = Add(row.S[k], dS[k]);
      }
      if (depth) {
        zL.Step();
        zS.Step();
      }
    }
  }

  if (v3.y != v2.y) {
    const std::int32_t h23 = Sub(v3.y, v2.y);
    // zS = z2 + (j*(z3 - z2)) / (h23 + lowerPlus)
    QuotientWalk zS(v2.z, depth ? Sub(v3.z, v2.z) : 0, Add(h23, lowerPlus), h23);
    const std::int32_t before = Sub(Add(v2.y, 1), v1.y);
    for (int k = 0; k < N; ++k) {
      dS[k] = Div(Fix(Sub(v3.q[k], v2.q[k])), h23);
      row.S[k] = Add(Fix(v2.q[k]), dS[k]);
      row.L[k] = Add(Fix(v1.q[k]), Mul(before, dL[k]));
    }
    for (std::int32_t y = v2.y + 1; y <= v3.y; ++y) {
      if (y > DOWNY) return;
      if (y >= UPY) {
        row.y = y;
        if (depth) {
          row.zL = zL.Value();
          row.zS = zS.Value();
        }
        span(static_cast<const ScanRow<N>&>(row));
      }
      for (int k = 0; k < N; ++k) {
        row.L[k] = Add(row.L[k], dL[k]);
        row.S[k] = Add(row.S[k], dS[k]);
      }
      if (depth) {
        zL.Step();
        zS.Step();
      }
    }
  }
}

// The depths of the pixels k = 0..last of a span, zA + (k*(zB - zA)) / div truncated toward
// zero in 32 bits; div = 0 keeps zA. The 32.32 walk of QuotientWalk, written out for the pixel
// loop; longer spans divide at every pixel.
template <class Pixel>
RASTER_INLINE inline void ForEachDepth(std::int32_t zA, std::int32_t zB, std::int32_t div,
                                       std::int32_t last, Pixel&& pixel) {
  const std::int32_t range = div == 0 ? 0 : Sub(zB, zA);
  if (div == 0) div = 1;
  const std::int64_t mag = range < 0 ? -static_cast<std::int64_t>(range) : range;
  const std::int64_t most = last > 1 ? last : 1;
  if (mag * most > INT32_MAX || static_cast<std::int64_t>(div) * most > (std::int64_t{1} << 32)) {
    for (std::int32_t k = 0; k <= last; ++k) pixel(k, Add(zA, Div(Mul(k, range), div)));
    return;
  }
  const std::uint64_t scaled = static_cast<std::uint64_t>(mag) << 32;
  const std::uint64_t F = scaled / static_cast<std::uint64_t>(div) +
                          (scaled % static_cast<std::uint64_t>(div) != 0 ? 1 : 0);
  // zA - q for a falling range, as (q ^ neg) - neg, in wrapping unsigned arithmetic.
  const std::uint32_t neg = range < 0 ? ~0u : 0u;
  const std::uint32_t base = static_cast<std::uint32_t>(zA);
  std::uint64_t acc = 0;
  for (std::int32_t k = 0; k <= last; ++k, acc += F) {
    const std::uint32_t q = static_cast<std::uint32_t>(acc >> 32);
    pixel(k, static_cast<std::int32_t>(base + ((q ^ neg) - neg)));
  }
}

// Sets the n pixels from p to color: short spans with a few overlapping word stores, which
// costs less than a call of memset on the few dozen bytes of a typical span.
inline void FillSpan(std::uint8_t* p, std::uint8_t color, std::int32_t n) {
  if (n <= 0) return;
  if (n > 256) {
    std::memset(p, color, static_cast<std::size_t>(n));
    return;
  }
  const std::uint64_t w8 = 0x0101010101010101ull * color;
  if (n >= 16) {
    const std::uint64_t w16[2] = {w8, w8};
    std::uint8_t* const end = p + n - 16;
    for (; p < end; p += 16) std::memcpy(p, w16, 16);
    std::memcpy(end, w16, 16);  // the last 16 bytes, overlapping the previous store
  } else if (n >= 8) {
    std::memcpy(p, &w8, 8);
    std::memcpy(p + n - 8, &w8, 8);
  } else if (n >= 4) {
    const auto w4 = static_cast<std::uint32_t>(w8);
    std::memcpy(p, &w4, 4);
    std::memcpy(p + n - 4, &w4, 4);
  } else {
    p[0] = color;
    p[n >> 1] = color;
    p[n - 1] = color;
  }
}

}  // namespace rasterize
