// DrawPolyTextGouraud and its spans, and the light ramp: texel coordinates and intensity
// stepped together, each lit texel looked up in the caller's table.
#include "raster/lit.h"

#include <cmath>
#include <utility>

#include "bitmap/bitmap.h"
#include "raster/raster.h"
#include "raster/scan.h"

// Draws textured triangles and single spans whose brightness varies across the surface. A triangle
// goes from DrawPolyTextGouraud through LitTriangle to ScanTriangle, which hands each row's two
// edges to LitSpan; thlineG and thlineGZ enter LitSpan directly with one row. The depth test is a
// template parameter, chosen once at the entry point, and the depth variant alone counts written
// colours into the shared antiuse table. The light ramp is separate data that the drawing code
// fills on first use but does not read.
int g_lights[3][257];
// Guards the lazy fill: while it is zero, the first lit triangle calls CountBasicLights.
int g_lights_on = 0;

// Covers 0 to 256 inclusive, hence 257 entries per row. Calling it again rewrites the same values.
void CountBasicLights() {
  g_lights_on = 1;
  for (int i = 0; i <= 256; ++i) {
    // 3.1415926, not a full-precision pi: the ramp's far end is a hair above zero, and stays 0.
    const double a = 3.1415926 * i / 256.0;
    const double s = std::sin(a);
    // A half sine wave sharpened by its cube, truncated to an integer. At i = 64, s is about
    // 0.707, so 16.97 + 45.25 gives 62.
    int L = static_cast<int>(24.0 * s + 128.0 * std::pow(s, 3.0));
    if (L < 0) L = 0;
    g_lights[0][i] = g_lights[1][i] = g_lights[2][i] = L;
  }
}

namespace {

using namespace rasterize;

// Packs intensity as the high byte and texel as the low byte: intensity 2 with texel 5 gives 517.
// The range is asserted, not clamped, so callers must keep interpolated intensities within 0..255.
std::int32_t LitIndex(std::int32_t intensity, std::uint8_t texel) {
  RASTER_ASSERT(intensity >= 0 && intensity <= 255);
  return (intensity << 8) + texel;
}

// Inlined into the triangle's row loop, so the edge values stay in registers.
template <bool depth>
RASTER_INLINE inline void LitSpan(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
             std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
             const Texels& texture, std::int32_t hc1, std::int32_t hc2, const std::uint8_t* precalc,
             std::int32_t* zbuff, std::int32_t z1, std::int32_t z2,
             const std::uint16_t* preanti) {
  // A local copy: the pixel stores could alias the caller's record and force a reload per pixel.
  const Texels tex = texture;
  const std::int32_t rowOff = yk * LEVX;
  // Equal columns are handled apart because the slopes below divide by the width. Texel
  // coordinates come from the first end.
  if (x1k == x2k) {
    if (x1k < LEFTX || x1k > RIGHTX) return;
    // Only the depth variant tests the row, and only for a lone pixel; otherwise yk must already
    // lie inside the window.
    if (depth && (yk < UPY || yk > DOWNY)) return;
    const std::uint8_t t = tex.At(texx1 >> 16, texy1 >> 16);
    // Shifting the sum by 17 instead of 16 averages the two ends: intensities 100 and 103 give
    // 101.
    std::int32_t I = Add(hc1, hc2) >> 17;
    I = I < 0 ? 0 : I > 255 ? 255 : I;
    const std::int32_t off = rowOff + x1k;
    // A lone pixel is not counted into antiuse.
    if (!depth || DepthPasses(&zbuff[off], Mean(z1, z2))) where[off] = precalc[(I << 8) + t];
    return;
  }
  std::int32_t a = x1k, b = x2k, uA = texx1, uB = texx2, vA = texy1, vB = texy2;
  std::int32_t hA = hc1, hB = hc2, zA = z1, zB = z2;
  // The ends may arrive in either order. Every value travels with its column, so the loops can
  // always step rightwards.
  if (a > b) {
    std::swap(a, b);
    std::swap(uA, uB);
    std::swap(vA, vB);
    std::swap(hA, hB);
    std::swap(zA, zB);
  }
  // Slopes are taken over the full width before clipping, so cutting a span at the window does not
  // stretch its texture or shading.
  const std::int32_t width = Sub(b, a);
  const std::int32_t du = Div(Sub(uB, uA), width);
  const std::int32_t dv = Div(Sub(vB, vA), width);
  const std::int32_t dh = Div(Sub(hB, hA), width);
  if (a > RIGHTX || b < LEFTX) return;
  if (b > RIGHTX) b = RIGHTX;
  // Advances the start values by the columns cut off. With 4 columns hidden and du = 32768 (half a
  // texel), uA moves on by 2 texels. The right cut needs no such step, since values run from the
  // left.
  if (a < LEFTX) {
    uA = Add(uA, Mul(LEFTX - a, du));
    vA = Add(vA, Mul(LEFTX - a, dv));
    hA = Add(hA, Mul(LEFTX - a, dh));
    a = LEFTX;
  }
  // Offset of the final pixel, inclusive: last + 1 pixels are visited.
  const std::int32_t last = b - a;
  std::uint8_t* pix = where + rowOff + a;
  // Unsigned, so that stepping beyond the final pixel wraps instead of being signed overflow; the
  // casts back to signed keep negative coordinates negative when shifted.
  std::uint32_t u = static_cast<std::uint32_t>(uA), v = static_cast<std::uint32_t>(vA),
                h = static_cast<std::uint32_t>(hA);
  const std::uint32_t ud = static_cast<std::uint32_t>(du), vd = static_cast<std::uint32_t>(dv),
                      hd = static_cast<std::uint32_t>(dh);
  // Clipping moved u, v and h but not zA and zB, so the end depths apply to the clipped ends.
  if constexpr (depth) {
    std::int32_t* zs = zbuff + rowOff + a;
    // Over the visible pixels, as thlineZ.
    ForEachDepth(zA, zB, last + 1, last, [&](std::int32_t k, std::int32_t z) RASTER_INLINE {
      const std::uint8_t t =
          tex.At(static_cast<std::int32_t>(u) >> 16, static_cast<std::int32_t>(v) >> 16);
      const std::int32_t index = LitIndex(static_cast<std::int32_t>(h) >> 16, t);
      // Stepped before the depth test, because a hidden pixel returns early and would otherwise
      // leave its successors with stale coordinates.
      u += ud;
      v += vd;
      h += hd;
      if (!DepthPasses(&zs[k], z)) return;
      pix[k] = precalc[index];
      // preanti is read only while antiuse is set, which is why it may be null otherwise.
      if (antiuse != nullptr) {
        RASTER_ASSERT(preanti[index] < 32768);
        antiuse[preanti[index]]++;
      }
    });
  } else {
#pragma GCC unroll 4
    for (std::int32_t k = 0; k <= last; ++k, u += ud, v += vd, h += hd) {
      const std::uint8_t t =
          tex.At(static_cast<std::int32_t>(u) >> 16, static_cast<std::int32_t>(v) >> 16);
      pix[k] = precalc[LitIndex(static_cast<std::int32_t>(h) >> 16, t)];
    }
  }
}

}  // namespace

void thlineG(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
             std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
             const std::uint8_t* texture, int twid, const std::uint8_t* /*antialias*/,
             std::int32_t hc1, std::int32_t hc2, const std::uint8_t* /*pal*/,
             const std::uint8_t* precalc) {
  CheckWindow();
  // A bare span knows no texture height, so -1 fills the field where the triangle passes from->h.
  LitSpan<false>(x1k, x2k, yk, texx1, texx2, texy1, texy2, where, {texture, twid, -1}, hc1, hc2,
                 precalc, nullptr, 0, 0, nullptr);
}

void thlineGZ(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
              std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
              const std::uint8_t* texture, int twid, const std::uint8_t* /*antialias*/,
              std::int32_t hc1, std::int32_t hc2, const std::uint8_t* /*pal*/,
              std::int32_t* zbuff, std::int32_t z1, std::int32_t z2, const std::uint8_t* precalc,
              const std::uint16_t* preanti) {
  CheckWindow();
  // zbuff must not be null here, as the depth variant uses it without a check.
  LitSpan<true>(x1k, x2k, yk, texx1, texx2, texy1, texy2, where, {texture, twid, -1}, hc1, hc2,
                precalc, zbuff, z1, z2, preanti);
}

namespace {

// One triangle with or without the depth test, each with a row loop of its own.
template <bool depth>
void LitTriangle(std::int32_t wx1, std::int32_t wy1, std::int32_t tx1, std::int32_t ty1,
                 std::uint8_t c1, std::int32_t wx2, std::int32_t wy2, std::int32_t tx2,
                 std::int32_t ty2, std::uint8_t c2, std::int32_t wx3, std::int32_t wy3,
                 std::int32_t tx3, std::int32_t ty3, std::uint8_t c3, std::uint8_t* where,
                 const Texels& tex, const std::uint8_t* precalc, const std::uint16_t* preanti,
                 std::int32_t* zbuff, std::int32_t z1, std::int32_t z2, std::int32_t z3) {
  // The depths as DrawPolyText's: the lower short edge divides by wy3 - wy2 + 1.
  ScanTriangle<4>({wy1, z1, {wx1, tx1, ty1, c1}}, {wy2, z2, {wx2, tx2, ty2, c2}},
                  {wy3, z3, {wx3, tx3, ty3, c3}}, depth, 1, [=](const ScanRow<4>& r) RASTER_INLINE {
    // Indices follow the vertex lists above: 0 is the column, 1 and 2 the texel, 3 the intensity.
    // Only the column is reduced to whole pixels; the rest keep their fractions for LitSpan to
    // step.
    LitSpan<depth>(r.L[0] >> 16, r.S[0] >> 16, r.y, r.L[1], r.S[1], r.L[2], r.S[2], where, tex,
                   r.L[3], r.S[3], precalc, zbuff, r.zL, r.zS, preanti);
  });
}

}  // namespace

void DrawPolyTextGouraud(std::int32_t wx1, std::int32_t wy1, std::int32_t tx1, std::int32_t ty1,
                         std::uint8_t c1, std::int32_t wx2, std::int32_t wy2, std::int32_t tx2,
                         std::int32_t ty2, std::uint8_t c2, std::int32_t wx3, std::int32_t wy3,
                         std::int32_t tx3, std::int32_t ty3, std::uint8_t c3, std::uint8_t* where,
                         const Bitmap* from, const std::uint8_t* /*antialias*/,
                         const std::uint8_t* /*pal*/, const std::uint8_t* precalc,
                         const std::uint16_t* preanti, std::int32_t* zbuff, std::int32_t z1,
                         std::int32_t z2, std::int32_t z3) {
  // The filler never reads the ramp itself; it only makes sure that it is there.
  if (g_lights_on == 0) CountBasicLights();
  CheckWindow();
  RASTER_ASSERT(from != nullptr && from->buf != nullptr);
  const Texels tex{from->buf, from->w, from->h};
  // Deciding here spares every pixel the test. The plain variant gets null for preanti because it
  // never counts.
  if (zbuff != nullptr)
    LitTriangle<true>(wx1, wy1, tx1, ty1, c1, wx2, wy2, tx2, ty2, c2, wx3, wy3, tx3, ty3, c3,
                      where, tex, precalc, preanti, zbuff, z1, z2, z3);
  else
    LitTriangle<false>(wx1, wy1, tx1, ty1, c1, wx2, wy2, tx2, ty2, c2, wx3, wy3, tx3, ty3, c3,
                       where, tex, precalc, nullptr, nullptr, z1, z2, z3);
}
