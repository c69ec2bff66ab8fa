// Refilling a picture from a rectangle of the screen or of another picture, straight or mirrored.
#include <cstring>

#include "bitmap/bitmap.h"
#include "bitmap/pixels.h"

// The counters move in the order of the rule (the old array off, the new one on, the peak
// raised), but the old array is freed only after the copy, so the source may be the picture
// itself without reading freed memory.
void Bitmap::Refill(int x1, int y1, int x2, int y2, const std::uint8_t* source, int stride,
                    bool mirror) {
  int nw = x2 - x1 + 1, nh = y2 - y1 + 1;
  std::int64_t n = static_cast<std::int64_t>(nw) * nh;
  std::int64_t old = static_cast<std::int64_t>(w) * h;
  std::uint8_t* oldbuf = buf;
  std::uint8_t* pixels = buf;
  // OtaNaytolta keeps the array when the count is unchanged, whatever its shape; Mirror never.
  if (mirror || n != old) {
    if (buf) CountPixels(-old);
    pixels = NewPixels(n);
    CountPixels(n);
    RaiseLargest();
  }
  for (int j = 0; j < nh; j++) {
    const std::uint8_t* row = source + static_cast<std::int64_t>(y1 + j) * stride;
    std::uint8_t* out = pixels + static_cast<std::int64_t>(j) * nw;
    if (mirror) {
      for (int i = 0; i < nw; i++) out[i] = row[x2 - i];
    } else {
      std::memmove(out, row + x1, static_cast<std::size_t>(nw));
    }
  }
  if (oldbuf && pixels != oldbuf) delete[] oldbuf;
  buf = pixels;
  w = nw;
  h = nh;
}

void Bitmap::OtaNaytolta(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) {
  Refill(x1, y1, x2, y2, buffer, 320, false);
}

void Bitmap::OtaNaytolta(int x1, int y1, int x2, int y2, const Bitmap* lahde) {
  Refill(x1, y1, x2, y2, lahde->buf, lahde->w, false);
}

void Bitmap::Mirror(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) {
  Refill(x1, y1, x2, y2, buffer, 320, true);
}

void Bitmap::Mirror(int x1, int y1, int x2, int y2, const Bitmap* lahde) {
  Refill(x1, y1, x2, y2, lahde->buf, lahde->w, true);
}
