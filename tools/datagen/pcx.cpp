// PCX encoding. Runs never cross the end of a row (the format's rule, which common readers
// expect), and every byte of C0h or above goes out as a run of one, since a bare byte with the
// two top bits set would be read as a run count.
#include "pcx.h"

#include <cstdio>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, int v) {
  out[at] = std::uint8_t(v & 0xFF);
  out[at + 1] = std::uint8_t((v >> 8) & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> EncodePcx(const Image& image, const Palette& palette) {
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 0x0A;  // manufacturer
  out[1] = 5;     // version 3.0 with a 256-colour palette
  out[2] = 1;     // run-length coding
  out[3] = 8;     // bits per pixel
  Put16(out, 8, image.w - 1);
  Put16(out, 10, image.h - 1);
  Put16(out, 12, 320);
  Put16(out, 14, 200);
  out[65] = 1;  // planes
  Put16(out, 66, image.w);
  Put16(out, 68, 1);  // colour palette
  for (int y = 0; y < image.h; ++y) {
    const std::uint8_t* row = &image.px[std::size_t(y) * image.w];
    int x = 0;
    while (x < image.w) {
      int run = 1;
      while (x + run < image.w && run < 63 && row[x + run] == row[x]) ++run;
      if (run > 1 || row[x] >= 0xC0) out.push_back(std::uint8_t(0xC0 | run));
      out.push_back(row[x]);
      x += run;
    }
  }
  out.push_back(0x0C);
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
  return ok;
}
