// DrawPolyText and its span fillers: texel coordinates stepped along the edges and across each
// span, the steps taken on the unclipped span.
#include "raster/polytext.h"

#include <utility>

#include "bitmap/bitmap.h"
#include "raster/raster.h"
#include "raster/scan.h"

namespace {

using namespace rasterize;

enum class Fill { Copy, Transparent, Depth };

// The three span fillers in one: fill decides what a texel does to its pixel. Inlined into
// the triangle's row loop, so the edge values stay in registers.
template <Fill fill>
RASTER_INLINE inline void TexSpan(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
             std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
             const Texels& texture, std::int32_t* zbuff, std::int32_t z1, std::int32_t z2) {
  // A local copy: the pixel stores could alias the caller's record and force a reload per pixel.
  const Texels tex = texture;
  const std::int32_t rowOff = yk * LEVX;
  if (x1k == x2k) {
    // One pixel takes the texel of the first end (the long edge's, from the triangle).
    if (x1k < LEFTX || x1k > RIGHTX) return;
    const std::uint8_t t = tex.At(texx1 >> 16, texy1 >> 16);
    const std::int32_t off = rowOff + x1k;
    if (fill == Fill::Copy || (fill == Fill::Transparent && t != 0) ||
        (fill == Fill::Depth && DepthPasses(&zbuff[off], Mean(z1, z2))))
      where[off] = t;
    return;
  }
  std::int32_t a = x1k, b = x2k, uA = texx1, uB = texx2, vA = texy1, vB = texy2, zA = z1, zB = z2;
  if (a > b) {
    std::swap(a, b);
    std::swap(uA, uB);
    std::swap(vA, vB);
    std::swap(zA, zB);
  }
  // The steps belong to the unclipped span, so a clipped span reads what it would have read.
  const std::int32_t width = Sub(b, a);
  const std::int32_t du = Div(Sub(uB, uA), width);
  const std::int32_t dv = Div(Sub(vB, vA), width);
  if (a > RIGHTX || b < LEFTX) return;
  if (b > RIGHTX) b = RIGHTX;
  if (a < LEFTX) {
    uA = Add(uA, Mul(LEFTX - a, du));
    vA = Add(vA, Mul(LEFTX - a, dv));
    a = LEFTX;
  }
  const std::int32_t last = b - a;
  std::uint8_t* pix = where + rowOff + a;
  std::uint32_t u = static_cast<std::uint32_t>(uA), v = static_cast<std::uint32_t>(vA);
  const std::uint32_t ud = static_cast<std::uint32_t>(du), vd = static_cast<std::uint32_t>(dv);
  if constexpr (fill == Fill::Depth) {
    // The depth is spread over the visible pixels and stops one n-th short of zB; zA is not
    // moved by the left clip.
    std::int32_t* zs = zbuff + rowOff + a;
    ForEachDepth(zA, zB, last + 1, last, [&](std::int32_t k, std::int32_t z) RASTER_INLINE {
      const std::uint8_t t =
          tex.At(static_cast<std::int32_t>(u) >> 16, static_cast<std::int32_t>(v) >> 16);
      u += ud;
      v += vd;
      if (DepthPasses(&zs[k], z)) pix[k] = t;
    });
  } else {
    // Unrolled: the loop's own count and test cost as much as a texel here.
#pragma GCC unroll 4
    for (std::int32_t k = 0; k <= last; ++k, u += ud, v += vd) {
      const std::uint8_t t =
          tex.At(static_cast<std::int32_t>(u) >> 16, static_cast<std::int32_t>(v) >> 16);
      if (fill == Fill::Copy || t != 0) pix[k] = t;
    }
  }
}

}  // namespace

void thline(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
            std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
            const std::uint8_t* texture, int twid) {
  CheckWindow();
  TexSpan<Fill::Copy>(x1k, x2k, yk, texx1, texx2, texy1, texy2, where, {texture, twid, -1},
                      nullptr, 0, 0);
}

void thlineTR(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
              std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
              const std::uint8_t* texture, int twid) {
  CheckWindow();
  TexSpan<Fill::Transparent>(x1k, x2k, yk, texx1, texx2, texy1, texy2, where,
                             {texture, twid, -1}, nullptr, 0, 0);
}

void thlineZ(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
             std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
             const std::uint8_t* texture, int twid, std::int32_t* zbuff, std::int32_t z1,
             std::int32_t z2) {
  CheckWindow();
  TexSpan<Fill::Depth>(x1k, x2k, yk, texx1, texx2, texy1, texy2, where, {texture, twid, -1},
                       zbuff, z1, z2);
}

namespace {

// One triangle of one fill: each gets a row loop of its own, so the loop neither tests the
// fill per row nor runs short of registers for the others' values.
template <Fill fill>
void TexTriangle(std::int32_t wx1, std::int32_t wy1, std::int32_t tx1, std::int32_t ty1,
                 std::int32_t wx2, std::int32_t wy2, std::int32_t tx2, std::int32_t ty2,
                 std::int32_t wx3, std::int32_t wy3, std::int32_t tx3, std::int32_t ty3,
                 std::uint8_t* where, const Texels& tex, std::int32_t* zbuff, std::int32_t z1,
                 std::int32_t z2, std::int32_t z3) {
  // The lower short edge's depth divides by wy3 - wy2 + 1 here, one more than DrawPoly's.
  ScanTriangle<3>({wy1, z1, {wx1, tx1, ty1}}, {wy2, z2, {wx2, tx2, ty2}},
                  {wy3, z3, {wx3, tx3, ty3}}, fill == Fill::Depth, 1,
                  [=](const ScanRow<3>& r) RASTER_INLINE {
    TexSpan<fill>(r.L[0] >> 16, r.S[0] >> 16, r.y, r.L[1], r.S[1], r.L[2], r.S[2], where, tex,
                  zbuff, r.zL, r.zS);
  });
}

}  // namespace

void DrawPolyText(std::int32_t wx1, std::int32_t wy1, std::int32_t tx1, std::int32_t ty1,
                  std::int32_t wx2, std::int32_t wy2, std::int32_t tx2, std::int32_t ty2,
                  std::int32_t wx3, std::int32_t wy3, std::int32_t tx3, std::int32_t ty3,
                  std::uint8_t* where, const Bitmap* from, int trans, std::int32_t* zbuff,
                  std::int32_t z1, std::int32_t z2, std::int32_t z3) {
  CheckWindow();
  RASTER_ASSERT(from != nullptr && from->buf != nullptr);
  // The bitmap's height is known here, so debug builds check every texel row as well.
  const Texels tex{from->buf, from->w, from->h};
  if (zbuff != nullptr)
    TexTriangle<Fill::Depth>(wx1, wy1, tx1, ty1, wx2, wy2, tx2, ty2, wx3, wy3, tx3, ty3, where,
                             tex, zbuff, z1, z2, z3);
  else if (trans != 0)
    TexTriangle<Fill::Copy>(wx1, wy1, tx1, ty1, wx2, wy2, tx2, ty2, wx3, wy3, tx3, ty3, where,
                            tex, nullptr, 0, 0, 0);
  else
    TexTriangle<Fill::Transparent>(wx1, wy1, tx1, ty1, wx2, wy2, tx2, ty2, wx3, wy3, tx3, ty3,
                                   where, tex, nullptr, 0, 0, 0);
}
