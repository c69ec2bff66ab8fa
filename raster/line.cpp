// Line and SmoothLine: the error-term walk along the major axis, clipped pixel by pixel.
#include "raster/line.h"

#include <cstdlib>
#include <utility>

#include "raster/raster.h"

namespace {

// The walk shared by both drawers, after the end points have been put in major order.
struct Walk {
  int x, y;      // the current pixel
  int n, m;      // major and minor extents
  int s;         // minor step, +1 or -1
  bool xmajor;   // x is the major axis (strictly wider than tall)
  bool swapped;  // the end points were exchanged
  int e = 0;     // error term

  Walk(int x1, int y1, int x2, int y2) {
    const int adx = std::abs(x2 - x1);
    const int ady = std::abs(y2 - y1);
    xmajor = adx > ady;  // equal extents walk along y
    swapped = xmajor ? x2 < x1 : y2 < y1;
    if (swapped) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    x = x1;
    y = y1;
    n = xmajor ? x2 - x1 : y2 - y1;
    m = xmajor ? ady : adx;
    s = (xmajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  }

  // Moves the minor coordinate for major position k, before its pixel is handled. The exact
  // diagonal (m = n) is the exception: its pixel k lies k minor steps on and e stays 0, so it
  // runs from end to end instead of one step ahead.
  void Minor(int k) {
    if (m == n) {
      if (k > 0) StepMinor();
      return;
    }
    e += m;
    if (e >= n) {
      e -= n;
      StepMinor();
    }
  }
  void StepMinor() { (xmajor ? y : x) += s; }
  void StepMajor() { (xmajor ? x : y) += 1; }
};

bool Inside(int x, int y) { return x >= LEFTX && x <= RIGHTX && y >= UPY && y <= DOWNY; }

void Count(int index) {
  if (antiuse != nullptr) antiuse[index]++;
}

// One component of a mixed pixel: the background's share (shifted right by 3, the palette's
// components being wider than 5 bits) plus the line's share, limited to 31.
int Mix(int background, int backWeight, int line, int lineWeight, int n) {
  const int c = ((background * backWeight) / n >> 3) + (line * lineWeight) / n;
  return c > 31 ? 31 : c;
}

// Re-codes the pixel at offset off with the line colour at weight lineWeight of n.
void MixPixel(std::uint8_t* pusk, int off, int R, int G, int B, int lineWeight, int n,
              const std::uint8_t* antialia, const std::uint8_t* pal) {
  const int c = pusk[off];
  const int backWeight = n - lineWeight;
  const int red = Mix(pal[3 * c], backWeight, R, lineWeight, n);
  const int green = Mix(pal[3 * c + 1], backWeight, G, lineWeight, n);
  const int blue = Mix(pal[3 * c + 2], backWeight, B, lineWeight, n);
  const int index = (red << 10) + (green << 5) + blue;
  RASTER_ASSERT(index >= 0 && index < 32768);
  pusk[off] = antialia[index];
  Count(index);
}

}  // namespace

void Line(int x1, int y1, int x2, int y2, std::uint8_t vari, std::uint8_t* pusk,
          std::int32_t* zbuff, std::int32_t syv1, std::int32_t syv2) {
  rasterize::CheckWindow();
  if (x1 == x2 && y1 == y2) {
    if (!Inside(x2, y2)) return;
    const int off = x2 + y2 * LEVX;
    if (zbuff == nullptr || rasterize::DepthPasses(&zbuff[off], rasterize::Mean(syv1, syv2)))
      pusk[off] = vari;
    return;
  }
  Walk w(x1, y1, x2, y2);
  if (w.swapped) std::swap(syv1, syv2);
  const std::int32_t range = rasterize::Sub(syv2, syv1);
  for (int k = 0; k <= w.n; ++k, w.StepMajor()) {
    w.Minor(k);
    if (!Inside(w.x, w.y)) continue;
    const int off = w.x + w.y * LEVX;
    if (zbuff != nullptr) {
      // Computed afresh for every pixel: no running sum.
      const std::int32_t z = rasterize::Add(syv1, rasterize::Div(rasterize::Mul(k, range), w.n));
      if (!rasterize::DepthPasses(&zbuff[off], z)) continue;
    }
    pusk[off] = vari;
  }
}

void SmoothLine(int x1, int y1, int x2, int y2, int R, int G, int B,
                const std::uint8_t* antialia, const std::uint8_t* pal, std::uint8_t* pusk) {
  rasterize::CheckWindow();
  if (x1 == x2 && y1 == y2) {
    if (!Inside(x2, y2)) return;
    // The packed sum is taken to 16 bits; the components are not limited here.
    const int index = static_cast<std::uint16_t>((R << 10) + (G << 5) + B);
    RASTER_ASSERT(index < 32768);
    pusk[x2 + y2 * LEVX] = antialia[index];
    Count(index);
    return;
  }
  Walk w(x1, y1, x2, y2);
  const int minorStep = w.xmajor ? w.s * LEVX : w.s;
  for (int k = 0; k <= w.n; ++k, w.StepMajor()) {
    w.Minor(k);
    if (!Inside(w.x, w.y)) continue;  // and then its neighbour is not drawn either
    const int off = w.x + w.y * LEVX;
    MixPixel(pusk, off, R, G, B, w.n - w.e, w.n, antialia, pal);
    // The neighbour one minor step on takes the exchanged weights; its major coordinate is P's
    // and has passed the window already.
    const int q = (w.xmajor ? w.y : w.x) + w.s;
    const bool qInside = w.xmajor ? (q >= UPY && q <= DOWNY) : (q >= LEFTX && q <= RIGHTX);
    if (qInside) MixPixel(pusk, off + minorStep, R, G, B, w.e, w.n, antialia, pal);
  }
}
