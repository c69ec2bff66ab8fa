// Additive and translucent drawing through a palette's components and a nearest-colour table.
#include "bitmap/bitmap.h"
#include "bitmap/pixels.h"

namespace {

inline int Min31(int v) { return v < 31 ? v : 31; }

// Each component must be 0..31, since the three share one index: (10, 20, 5) reads entry 10885 and
// (31, 31, 31) the last, 32767. A b of 32 would be read as the next a with b = 0.
inline std::uint8_t Look(const std::uint8_t* lookup, int a, int b, int c) {
  return lookup[a * 1024 + b * 32 + c];
}

}  // namespace

void Bitmap::PiirraPaalle(int x, int y, std::uint8_t* buffer, const std::uint16_t* pal,
                          const std::uint8_t* lookup) const {
  // With y = -3 the loop starts at picture row 3, which lands on buffer row 0.
  for (int j = y < 0 ? -y : 0; j < h; j++) {
    std::int64_t at = static_cast<std::int64_t>(y + j) * 320 + x;
    const std::uint8_t* src = buf + static_cast<std::int64_t>(j) * w;
    Span span = InsideScreen(at, w);
    for (int i = span.from; i < span.to; i++) {
      int s = src[i];
      if (!s) continue;
      // d is a reference to the background pixel. All three components are looked up from its old
      // index before the assignment replaces it.
      std::uint8_t& d = buffer[at + i];
      d = Look(lookup, Min31(pal[3 * s] + pal[3 * d]), Min31(pal[3 * s + 1] + pal[3 * d + 1]),
               Min31(pal[3 * s + 2] + pal[3 * d + 2]));
    }
  }
}

void Bitmap::PiirraLapikuultavana(int x, int y, std::uint8_t* buffer, const std::uint16_t* pal,
                                  const std::uint8_t* lookup, int perc) const {
  if (perc > 99) {
    Ruudulle(x, y, buffer, 0);
    return;
  }
  int rest = 100 - perc;
  // Rows above the top are not skipped here as in PiirraPaalle; only the span limits them. With y
  // = -1, x = 10 and w = 320, at is -310 and the pixels from i = 310 on fall in buffer row 0.
  for (int j = 0; j < h; j++) {
    std::int64_t at = static_cast<std::int64_t>(y + j) * 320 + x;
    const std::uint8_t* src = buf + static_cast<std::int64_t>(j) * w;
    Span span = InsideScreen(at, w);
    for (int i = span.from; i < span.to; i++) {
      int s = src[i];
      if (!s) continue;
      std::uint8_t& d = buffer[at + i];
      // The weights add up to 100, so components of 0..31 stay in range without Min31: 31 over 10
      // at 30 per cent gives 1630 / 100 = 16.
      d = Look(lookup, (pal[3 * s] * perc + pal[3 * d] * rest) / 100,
               (pal[3 * s + 1] * perc + pal[3 * d + 1] * rest) / 100,
               (pal[3 * s + 2] * perc + pal[3 * d + 2] * rest) / 100);
    }
  }
}

void Bitmap::LisaaRuudulle(int x1, int y1, int x2, int y2, int x, int y, std::uint8_t* buffer,
                           const std::uint16_t* pal, const std::uint8_t* lookup) const {
  if (y1 > y2) {
    int t = y1;
    y1 = y2;
    y2 = t;
  }
  if (x1 > x2) {
    int t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y > y2 || y + h - 1 < y1 || x > x2 || x + w - 1 < x1) return;
  // The overlap of window and picture, inclusive: columns 10..50 against a picture 20 wide at x =
  // 40 leave 40..50.
  int top = y1 > y ? y1 : y, last = y2 < y + h - 1 ? y2 : y + h - 1;
  int left = x1 > x ? x1 : x, right = x2 < x + w - 1 ? x2 : x + w - 1;
  for (int r = top; r <= last; r++) {
    std::int64_t at = static_cast<std::int64_t>(r) * 320 + left;
    // src starts at the picture pixel that belongs to column left, so one i steps through picture
    // and buffer together.
    const std::uint8_t* src = buf + static_cast<std::int64_t>(r - y) * w + (left - x);
    Span span = InsideScreen(at, right - left + 1);
    for (int i = span.from; i < span.to; i++) {
      int s = src[i];
      if (!s) continue;
      // The product is taken before the division to keep small values: 4 becomes 16 / 5 = 3, where
      // 4 / 5 first would give 0.
      std::uint8_t& d = buffer[at + i];
      // The background counts at four fifths.
      d = Look(lookup, Min31(pal[3 * s] + (pal[3 * d] * 4) / 5),
               Min31(pal[3 * s + 1] + (pal[3 * d + 1] * 4) / 5),
               Min31(pal[3 * s + 2] + (pal[3 * d + 2] * 4) / 5));
    }
  }
}
