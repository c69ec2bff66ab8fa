// DrawPolyGour and its spans: the colour is one more edge quantity, stepped across each span by
// a step taken on the unclipped span.
#include "raster/shaded.h"

#include <utility>

#include "raster/raster.h"
#include "raster/scan.h"

namespace {

using namespace rasterize;

// Inlined into the triangle's row loop, so the edge values stay in registers.
template <bool depth>
RASTER_INLINE inline void GourSpan(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t hc1,
              std::int32_t hc2, std::uint8_t* where, std::int32_t* zbuff, std::int32_t z1,
              std::int32_t z2) {
  std::int32_t a = x1k >> 16, b = x2k >> 16;
  if (a == b) {
    if (a < LEFTX || a > RIGHTX || yk < UPY || yk > DOWNY) return;
    const std::int32_t off = yk * LEVX + a;
    // The floor of the mean of the two colours.
    const auto colour = static_cast<std::uint8_t>(Add(hc1, hc2) >> 17);
    if (!depth || DepthPasses(&zbuff[off], Mean(z1, z2))) where[off] = colour;
    return;
  }
  std::int32_t hA = hc1, hB = hc2, zA = z1, zB = z2;
  if (a > b) {
    std::swap(a, b);
    std::swap(hA, hB);
    std::swap(zA, zB);
  }
  const std::int32_t s = Div(Sub(hB, hA), Sub(b, a));
  if (a > RIGHTX || b < LEFTX) return;
  if (b > RIGHTX) b = RIGHTX;
  if (a < LEFTX) {
    hA = Add(hA, Mul(LEFTX - a, s));
    a = LEFTX;
  }
  const std::int32_t last = b - a;
  std::uint8_t* pix = where + yk * LEVX + a;
  std::uint32_t h = static_cast<std::uint32_t>(hA);
  const std::uint32_t hs = static_cast<std::uint32_t>(s);
  if constexpr (depth) {
    // Spread over the clipped width, as for DrawPoly.
    std::int32_t* zs = zbuff + yk * LEVX + a;
    ForEachDepth(zA, zB, last, last, [&](std::int32_t k, std::int32_t z) RASTER_INLINE {
      if (DepthPasses(&zs[k], z))
        pix[k] = static_cast<std::uint8_t>(static_cast<std::int32_t>(h) >> 16);
      h += hs;
    });
  } else {
#pragma GCC unroll 4
    for (std::int32_t k = 0; k <= last; ++k, h += hs)
      pix[k] = static_cast<std::uint8_t>(static_cast<std::int32_t>(h) >> 16);
  }
}

}  // namespace

void gouraud_hline(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t hc1,
                   std::int32_t hc2, std::uint8_t* where) {
  CheckWindow();
  GourSpan<false>(x1k, x2k, yk, hc1, hc2, where, nullptr, 0, 0);
}

void gouraud_hlineZ(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t hc1,
                    std::int32_t hc2, std::uint8_t* where, std::int32_t* zbuff, std::int32_t z1,
                    std::int32_t z2) {
  CheckWindow();
  GourSpan<true>(x1k, x2k, yk, hc1, hc2, where, zbuff, z1, z2);
}

namespace {

// One triangle with or without the depth test, each with a row loop of its own.
template <bool depth>
void GourTriangle(std::int32_t x1, std::int32_t y1, std::uint8_t c1, std::int32_t x2,
                  std::int32_t y2, std::uint8_t c2, std::int32_t x3, std::int32_t y3,
                  std::uint8_t c3, std::uint8_t* where, std::int32_t* zbuff, std::int32_t z1,
                  std::int32_t z2, std::int32_t z3) {
  ScanTriangle<2>({y1, z1, {x1, c1}}, {y2, z2, {x2, c2}}, {y3, z3, {x3, c3}}, depth, 0,
                  [=](const ScanRow<2>& r) RASTER_INLINE {
    GourSpan<depth>(r.L[0], r.S[0], r.y, r.L[1], r.S[1], where, zbuff, r.zL, r.zS);
  });
}

}  // namespace

void DrawPolyGour(std::int32_t x1, std::int32_t y1, std::uint8_t c1, std::int32_t x2,
                  std::int32_t y2, std::uint8_t c2, std::int32_t x3, std::int32_t y3,
                  std::uint8_t c3, std::uint8_t* where, std::int32_t* zbuff, std::int32_t z1,
                  std::int32_t z2, std::int32_t z3) {
  CheckWindow();
  if (zbuff != nullptr)
    GourTriangle<true>(x1, y1, c1, x2, y2, c2, x3, y3, c3, where, zbuff, z1, z2, z3);
  else
    GourTriangle<false>(x1, y1, c1, x2, y2, c2, x3, y3, c3, where, nullptr, z1, z2, z3);
}
