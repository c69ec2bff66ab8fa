// The blits: a picture, whole or by rows or inside a window, into a 320 x 200 byte buffer.
#include <cstring>

#include "bitmap/bitmap.h"
#include "bitmap/pixels.h"

void CopyNonZero(const std::uint8_t* src, std::uint8_t* dst, int n) {
  // Sixteen pixels at a time: the lanes of the non-zero pixels pick the picture, the others
  // keep the buffer.
  typedef std::uint8_t Lanes __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    Lanes p, d;
    std::memcpy(&p, src + i, 16);
    std::memcpy(&d, dst + i, 16);
    Lanes take = reinterpret_cast<Lanes>(p != 0);
    d = (p & take) | (d & ~take);
    std::memcpy(dst + i, &d, 16);
  }
  for (; i < n; i++)
    if (src[i]) dst[i] = src[i];
}

namespace {

// Copies n bytes between two buffers; the short runs of the small pictures (the mosaic's
// 4-pixel cells) as two overlapping fixed-size moves instead of a library call each.
inline void CopyRun(std::uint8_t* dst, const std::uint8_t* src, int n) {
  if (n >= 4 && n <= 8) {
    std::uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else if (n > 8 && n <= 16) {
    std::uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
  } else {
    std::memcpy(dst, src, static_cast<std::size_t>(n));
  }
}

// Pixels [from, to) of a run into dst under the rule of tr.
inline void PutRun(const std::uint8_t* src, std::uint8_t* dst, int from, int to, int tr) {
  if (tr) {
    CopyRun(dst + from, src + from, to - from);
    return;
  }
  CopyNonZero(src + from, dst + from, to - from);
}

// One run of `count` picture pixels to buffer index `at` under the rule of tr, kept inside the
// 64000 bytes.
inline void PutRow(const std::uint8_t* src, int count, std::uint8_t* buffer, std::int64_t at,
                   int tr) {
  Span s = InsideScreen(at, count);
  if (s.from >= s.to) return;
  PutRun(src, buffer + at, s.from, s.to, tr);
}

// Rows j0..j1 of the picture at (x, y). A picture as wide as the buffer at x = 0 lies in it as
// one stretch of bytes, and goes in one copy; one that lies wholly inside needs no clipping.
inline void PutRows(const std::uint8_t* buf, int w, int j0, int j1, int x, int y,
                    std::uint8_t* buffer, int tr) {
  if (j1 < j0) return;
  if (w == 320 && x == 0) {
    PutRow(buf + static_cast<std::int64_t>(j0) * 320, (j1 - j0 + 1) * 320, buffer,
           static_cast<std::int64_t>(y + j0) * 320, tr);
    return;
  }
  const std::int64_t first = static_cast<std::int64_t>(y + j0) * 320 + x;
  if (first >= 0 && static_cast<std::int64_t>(y + j1) * 320 + x + w <= 64000) {
    for (int j = j0; j <= j1; j++)
      PutRun(buf + static_cast<std::int64_t>(j) * w, buffer + first + static_cast<std::int64_t>(j - j0) * 320, 0, w,
             tr);
    return;
  }
  for (int j = j0; j <= j1; j++)
    PutRow(buf + static_cast<std::int64_t>(j) * w, w, buffer,
           static_cast<std::int64_t>(y + j) * 320 + x, tr);
}

inline std::int64_t At(int x, int y) { return static_cast<std::int64_t>(y) * 320 + x; }

}  // namespace

void Bitmap::Ruudulle(int x, int y, std::uint8_t* buffer, int tr) const {
  if (y >= 0 && y + h <= 200) {
    PutRows(buf, w, 0, h - 1, x, y, buffer, tr);
    return;
  }
  RuudulleRaja(x, y, buffer, 0, 199, tr);
}

void Bitmap::RajatenRuudulle(int x, int y, std::uint8_t* buffer, int ytaso1, int ytaso2,
                             int tr) const {
  if (ytaso2 < ytaso1) {
    int t = ytaso1;
    ytaso1 = ytaso2;
    ytaso2 = t;
  }
  if (ytaso1 < 0) ytaso1 = 0;
  if (ytaso2 >= h) ytaso2 = h - 1;
  if (ytaso2 < 0 || ytaso1 >= h) return;
  PutRows(buf, w, ytaso1, ytaso2, x, y, buffer, tr);
}

void Bitmap::RuudulleRaja(int x, int y, std::uint8_t* buffer, int taso1, int taso2, int tr) const {
  int bottom = y + h - 1;
  if (taso1 > taso2) {
    int t = taso1;
    taso1 = taso2;
    taso2 = t;
  }
  if (taso1 < 0) taso1 = 0;
  if (taso2 > 199) taso2 = 199;
  if (y > taso2 || bottom < taso1) return;
  if (taso1 <= y && bottom <= taso2) {
    Ruudulle(x, y, buffer, tr);
    return;
  }
  if (y < taso1) {
    RajatenRuudulle(x, y, buffer, taso1 - y, bottom > taso2 ? taso2 - y : h - 1, tr);
    return;
  }
  RajatenRuudulle(x, y, buffer, 0, taso2 - y, tr);
}

void Bitmap::Ruudulle(int x1, int y1, int x2, int y2, int x, int y, std::uint8_t* buffer,
                      int tr) const {
  if (y1 > y2) {
    int t = y1;
    y1 = y2;
    y2 = t;
  }
  if (x2 < x1) {
    int t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y > y2 || y + h - 1 < y1 || x > x2 || x + w - 1 < x1) return;
  if (x >= x1 && y >= y1 && x + w - 1 <= x2 && y + h - 1 <= y2) {
    Ruudulle(x, y, buffer, tr);
    return;
  }
  int top = y1 > y ? y1 : y, last = y2 < y + h - 1 ? y2 : y + h - 1;
  int left = x1 > x ? x1 : x, right = x2 < x + w - 1 ? x2 : x + w - 1;
  for (int r = top; r <= last; r++)
    PutRow(buf + static_cast<std::int64_t>(r - y) * w + (left - x), right - left + 1, buffer,
           At(left, r), tr);
}

void Bitmap::RuudulleKokoon(int x, int y, std::uint8_t* buffer, int width, int tr) const {
  for (int j = 0; j < h; j++) {
    const std::uint8_t* src = buf + static_cast<std::int64_t>(j) * w;
    std::uint8_t* dst = buffer + static_cast<std::int64_t>(y + j) * width + x;
    if (tr) {
      std::memcpy(dst, src, static_cast<std::size_t>(w));
    } else {
      CopyNonZero(src, dst, w);
    }
  }
}

void Bitmap::TaytaRuutu(std::uint8_t* buffer) const {
  if (w == 320 && h >= 200) std::memcpy(buffer, buf, 64000);
}
