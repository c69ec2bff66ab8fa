/// @file
/// The rasterizer's shared conventions: the row stride, the clip window, the depth rule, the
/// usage counters of packed 15-bit colours, and the 32-bit arithmetic every filler keeps.
///
/// Target buffers are byte arrays of palette indices; the pixel at column x, row y is the byte at
/// x + y*LEVX. Depth buffers are optional arrays of std::int32_t with the same indexing: a pixel
/// with depth z is drawn only when z is strictly greater than the stored depth, and then both are
/// written. A null depth buffer turns the test off and the depth arguments are ignored.
/// A packed colour is (r << 10) + (g << 5) + b with components 0..31; an antialia table (32768
/// bytes) gives the palette index that shows each packed colour, pal (768 bytes) the r, g, b of
/// each palette index.
///
/// The caller keeps the clip window inside the target (and the depth buffer), and the texture
/// coordinates of its vertices inside the texture; the fillers check nothing else before they
/// write. (The 3D engine, a caller of the fillers, cuts any window it is given to its frame.) Debug builds assert that contract (RASTER_ASSERT); the sanitizer build catches writes
/// outside the buffers themselves.
#pragma once
#include <cassert>
#include <cstdint>

/// Row stride of every offset the rasterizer computes (320). Nothing changes it.
extern int LEVX;
/// The clip window's first column, inclusive (0 at the start). The window is set by its
/// caller (the engine's Ruudulle sets it, cut to the frame) and never restored; the fillers
/// draw only inside it. A window with LEFTX > RIGHTX or UPY > DOWNY is empty.
extern int LEFTX;
/// The clip window's last column, inclusive (319 at the start).
extern int RIGHTX;
/// The clip window's first row, inclusive (0 at the start).
extern int UPY;
/// The clip window's last row, inclusive (199 at the start).
extern int DOWNY;
/// Null, or 32768 counters: every pixel written through an antialia table adds one to the
/// counter of the packed colour it used. Nothing in the show installs it.
extern int* antiuse;

/// Debug-build checks of the caller's contract (texture reads, the clip window, table indices).
#define RASTER_ASSERT(cond) assert(cond)

/// The rasterizer's 32-bit arithmetic and its texture reads, shared by the fillers and the
/// engine.
namespace rasterize {

/// a + b in signed 32-bit arithmetic with two's-complement wrap-around: the fillers' edge and
/// depth sums wrap as 32-bit values do, where a plain int32_t overflow would be undefined
/// behaviour.
inline std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
/// a - b, wrapping as Add does.
inline std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
/// a * b, wrapping as Add does.
inline std::int32_t Mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
/// Division truncated toward zero; the one overflowing case (the minimum over -1) wraps.
inline std::int32_t Div(std::int32_t a, std::int32_t b) { return b == -1 ? Sub(0, a) : a / b; }
/// A whole number as 16.16 fixed point (the upper bits fall off, as in 32 bits).
inline std::int32_t Fix(std::int32_t a) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << 16);
}
/// The floor of the mean of two values, (a + b) >> 1 in 32 bits.
inline std::int32_t Mean(std::int32_t a, std::int32_t b) { return Add(a, b) >> 1; }

/// The depth rule: draw when z is strictly greater than the stored depth, and store it then.
inline bool DepthPasses(std::int32_t* zslot, std::int32_t z) {
  if (z > *zslot) {
    *zslot = z;
    return true;
  }
  return false;
}

/// The caller's side of the contract: a non-empty window lies within the rows of the stride.
inline void CheckWindow() {
  RASTER_ASSERT(LEFTX > RIGHTX || (LEFTX >= 0 && RIGHTX < LEVX));
  RASTER_ASSERT(UPY > DOWNY || UPY >= 0);
}

/// A texture as the span fillers read it: texel (u, v) is buf[u + v*w]. h < 0 means the height
/// is unknown (a span filler called on its own); then only the column and the row's sign are
/// checked.
struct Texels {
  const std::uint8_t* buf;  ///< the texels, row by row
  int w;                    ///< the row stride and width
  int h;                    ///< the height, or -1 when it is not known
  /// The texel (u, v); debug builds assert that it lies inside.
  std::uint8_t At(std::int32_t u, std::int32_t v) const {
    RASTER_ASSERT(u >= 0 && u < w && v >= 0 && (h < 0 || v < h));
    return buf[u + v * w];
  }
};

}  // namespace rasterize
