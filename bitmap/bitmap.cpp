// The picture record: its constructors from rectangles, its destructor and the counters.
#include "bitmap/bitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bitmap/pixels.h"

std::int32_t BytesReserved = 0;
std::int32_t LargestReserved = 0;

void (*PixelsFailed)() = nullptr;
void (*PictureMissing)(const char* tiedosto) = nullptr;
std::string (*PicturePath)(const char* tiedosto) = nullptr;

// The picture cannot go on: the program's handler, which does not return, else a line of our own.
[[noreturn]] static void OutOfPixels() {
  if (PixelsFailed) PixelsFailed();
  std::fputs("bitmap: no memory for a picture's pixels\n", stderr);
  std::exit(1);
}

[[noreturn]] void FileMissing(const char* tiedosto) {
  if (PictureMissing) PictureMissing(tiedosto);
  std::fprintf(stderr, "bitmap: cannot open the picture file %s\n", tiedosto);
  std::exit(1);
}

std::FILE* OpenPictureFile(const char* tiedosto) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused below.
  const std::string path = PicturePath ? PicturePath(tiedosto) : tiedosto;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = ENOENT;
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

std::uint8_t* NewPixels(std::int64_t n) {
  if (n < 0 || n > kMostPixels) OutOfPixels();
  // At least one byte, so that an empty rectangle still owns an array to release.
  auto* pixels = new (std::nothrow) std::uint8_t[n > 0 ? n : 1];
  if (!pixels) OutOfPixels();
  return pixels;
}

void CountPixels(std::int64_t n) { BytesReserved += static_cast<std::int32_t>(n); }

void RaiseLargest() {
  if (BytesReserved > LargestReserved) LargestReserved = BytesReserved;
}

Bitmap::Bitmap() = default;

// Both rectangle constructors: the size first, then the array and its count, then the rows
// from the top.
static std::uint8_t* CutRectangle(int x1, int y1, int x2, int y2, const std::uint8_t* source,
                                  int stride, int& w, int& h) {
  w = x2 - x1 + 1;
  h = y2 - y1 + 1;
  std::int64_t n = static_cast<std::int64_t>(w) * h;
  std::uint8_t* pixels = NewPixels(n);
  CountPixels(n);
  RaiseLargest();
  for (int j = 0; j < h; j++)
    std::memcpy(pixels + static_cast<std::int64_t>(j) * w,
                source + static_cast<std::int64_t>(y1 + j) * stride + x1,
                static_cast<std::size_t>(w));
  return pixels;
}

Bitmap::Bitmap(int x1, int y1, int x2, int y2, const std::uint8_t* buffer) {
  buf = CutRectangle(x1, y1, x2, y2, buffer, 320, w, h);
}

Bitmap::Bitmap(int x1, int y1, int x2, int y2, const Bitmap* lahde) {
  buf = CutRectangle(x1, y1, x2, y2, lahde->buf, lahde->w, w, h);
}

Bitmap::~Bitmap() {
  if (bufs) {
    for (int s = 1; s < numbufs; s++) {
      delete[] bufs[s];
      CountPixels(-static_cast<std::int64_t>(s) * s);
    }
    delete[] bufs[0];
    CountPixels(-1);
    delete[] bufs;
  }
  if (buf) {
    delete[] buf;
    CountPixels(-static_cast<std::int64_t>(w) * h);
  }
}
