// Fuzz target: any bytes as a PCX file or a bare run-length file, then the picture drawn.
//
// The reader must load every file without reading or writing outside its arrays, and the blits
// must keep the loaded picture inside the frame buffer wherever it is placed. Headers above a
// million pixels are left out: they only make the runs slow (and those above the reader's limit
// end the program through the out-of-memory stop, a defined outcome the unit tests cover).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bitmap/bitmap.h"

static std::int64_t Pixels(const std::uint8_t* data, std::size_t size, std::size_t at) {
  auto byte = [&](std::size_t i) -> int { return i < size ? data[i] : 255; };
  std::int64_t w = byte(at) + byte(at + 1) * 256 + 1;
  std::int64_t h = byte(at + 2) + byte(at + 3) * 256 + 1;
  return w * h;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the format; the rest is the file.
  int filetype = data[0] & 1;
  data++;
  size--;
  if (Pixels(data, size, filetype == 0 ? 8 : 0) > (1 << 20)) return 0;

  // In the working directory, where the show finds its files too.
  static const std::string path = "fuzz_input_" + std::to_string(getpid()) + ".pcx";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  static std::uint8_t screen[64000];
  auto* b = new Bitmap(path.c_str(), filetype);
  int x = size > 0 ? static_cast<int>(data[size - 1]) - 128 : 0;
  b->Ruudulle(x, -b->h / 2, screen, 0);
  b->Ruudulle(x, 100, screen, -1);
  b->Ruudulle(10, 10, 300, 190, x, 5, screen, 0);
  delete b;
  return 0;
}
