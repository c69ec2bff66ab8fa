// Scaled drawing by error accumulation, the table of pre-scaled square copies, and the
// pixel collision of two placed pictures.
#include "bitmap/bitmap.h"
#include "bitmap/pixels.h"

// Draws pictures at other sizes with running remainders instead of division, and tests two placed
// pictures for shared solid pixels. Scale adds percent for each source row and column and puts out
// one step per full 100, so 150 gives one copy, then two. PreScales fills a table of smaller
// square copies by the same method, and PreSize draws from it, or nothing while bufs is null.
void Bitmap::Scale(int x1, int y1, int percent, std::uint8_t* buffer) const {
  int rowacc = 0;
  int outy = y1;
  for (int r = 0; r < h; r++) {
    rowacc += percent;
    while (rowacc > 99) {
      rowacc -= 100;
      const std::uint8_t* src = buf + static_cast<std::int64_t>(r) * w;
      std::int64_t rowat = static_cast<std::int64_t>(outy) * 320;
      int colacc = 0;
      int outx = x1;
      for (int c = 0; c < w; c++) {
        colacc += percent;
        while (colacc > 99) {
          colacc -= 100;
          std::int64_t at = rowat + outx;
          // Only the whole buffer bounds the index: column 320 of row 0 lands on the first pixel
          // of row 1.
          if (src[c] && at >= 0 && at < 64000) buffer[at] = src[c];
          outx++;
        }
      }
      outy++;
    }
  }
}

void Bitmap::PreScales() {
  if (w != h) return;
  int n = w;
  if (n < 1) return;
  bufs = new std::uint8_t*[n];
  bufs[0] = NewPixels(1);  // holds no picture; counted all the same
  CountPixels(1);
  numbufs = n;
  for (int s = 1; s < n; s++) {
    std::uint8_t* out = NewPixels(static_cast<std::int64_t>(s) * s);
    CountPixels(static_cast<std::int64_t>(s) * s);
    bufs[s] = out;
    int rowacc = 0;
    for (int y = 0; y < n; y++) {
      rowacc += s;
      // As s < n, a source row is used at most once, and n steps keep exactly s: n = 4, s = 3
      // drops row 0 and keeps 1 to 3.
      if (rowacc < n) continue;
      rowacc -= n;
      const std::uint8_t* row = buf + static_cast<std::int64_t>(y) * n;
      int colacc = 0;
      for (int x = 0; x < n; x++) {
        colacc += s;
        if (colacc < n) continue;
        colacc -= n;
        *out++ = row[x];
      }
    }
  }
  RaiseLargest();
}

void Bitmap::PreSize(int x, int y, std::uint8_t* buffer, int size, int tr) const {
  if (size > w || size == 0 || !bufs) return;
  // The table stops at side n - 1, so full size comes from the picture itself.
  if (size == w) {
    Ruudulle(x, y, buffer, tr);
    return;
  }
  // Sides outside the table (a negative one, or a picture refilled since) have no copy.
  if (size < 0 || size >= numbufs) return;
  const std::uint8_t* pic = bufs[size];
  for (int j = y < 0 ? -y : 0; j < size && y + j <= 199; j++) {
    std::int64_t at = static_cast<std::int64_t>(y + j) * 320 + x;
    const std::uint8_t* src = pic + static_cast<std::int64_t>(j) * size;
    Span span = InsideScreen(at, size);
    for (int i = span.from; i < span.to; i++)
      if (tr || src[i]) buffer[at + i] = src[i];
  }
}

int Bitmap::Osuuko(int x1, int y1, int x2, int y2, const Bitmap* vert) const {
  // Pictures that merely touch do not collide; past this test the overlap holds at least one
  // pixel.
  if (x1 >= x2 + vert->w || x2 >= x1 + w || y1 >= y2 + vert->h || y2 >= y1 + h) return 0;
  int top = y1 > y2 ? y1 : y2;
  int last = (y1 + h < y2 + vert->h ? y1 + h : y2 + vert->h) - 1;
  int left = x1 > x2 ? x1 : x2;
  int right = (x1 + w < x2 + vert->w ? x1 + w : x2 + vert->w) - 1;
  for (int r = top; r <= last; r++)
    for (int c = left; c <= right; c++)
      if (buf[static_cast<std::int64_t>(r - y1) * w + (c - x1)] &&
          vert->buf[static_cast<std::int64_t>(r - y2) * vert->w + (c - x2)])
        return 1;
  return 0;
}
