// DrawPoly: flat spans between the long and the short edge, with the depth spread over the
// visible part of each span.
#include "raster/poly.h"

#include "raster/raster.h"
#include "raster/scan.h"

namespace {

using namespace rasterize;

// One triangle with or without the depth test: each kind gets a row loop of its own, so the
// loop neither tests the kind per row nor runs short of registers for the other kind's values.
template <bool depth>
void FlatTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::uint8_t color, std::uint8_t* where,
                  std::int32_t* zbuff, std::int32_t z1, std::int32_t z2, std::int32_t z3) {
  ScanTriangle<1>({y1, z1, {x1}}, {y2, z2, {x2}}, {y3, z3, {x3}}, depth, 0,
                  [=](const ScanRow<1>& r) RASTER_INLINE {
    const std::int32_t XL = r.L[0] >> 16;
    const std::int32_t XS = r.S[0] >> 16;
    const std::int32_t rowOff = r.y * LEVX;
    if (XL == XS) {
      if (XL < LEFTX || XL > RIGHTX) return;
      const std::int32_t off = rowOff + XL;
      if (!depth || DepthPasses(&zbuff[off], Mean(r.zL, r.zS))) where[off] = color;
      return;
    }
    std::int32_t a = XL, b = XS, zA = r.zL, zB = r.zS;
    if (a > b) {
      std::swap(a, b);
      std::swap(zA, zB);
    }
    if (a > RIGHTX || b < LEFTX) return;
    if (b > RIGHTX) b = RIGHTX;
    if (a < LEFTX) a = LEFTX;
    if (a > b) return;  // an empty column window (LEFTX > RIGHTX) leaves nothing
    if constexpr (!depth) {
      FillSpan(where + rowOff + a, color, b - a + 1);
    } else {
      // The whole depth range is spread over the visible part: zA is not moved by the left
      // clip.
      std::uint8_t* const pix = where + rowOff + a;
      std::int32_t* const zs = zbuff + rowOff + a;
      ForEachDepth(zA, zB, b - a, b - a, [=](std::int32_t k, std::int32_t z) RASTER_INLINE {
        if (DepthPasses(&zs[k], z)) pix[k] = color;
      });
    }
  });
}

}  // namespace

void DrawPoly(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
              std::int32_t y3, std::uint8_t color, std::uint8_t* where, std::int32_t* zbuff,
              std::int32_t z1, std::int32_t z2, std::int32_t z3) {
  rasterize::CheckWindow();
  if (zbuff != nullptr)
    FlatTriangle<true>(x1, y1, x2, y2, x3, y3, color, where, zbuff, z1, z2, z3);
  else
    FlatTriangle<false>(x1, y1, x2, y2, x3, y3, color, where, nullptr, z1, z2, z3);
}
