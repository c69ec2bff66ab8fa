// Test fixtures for pictures: an 8-bit PCX writer, files, and a scratch folder to run in.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// An 8-bit single-plane PCX file, lines of exactly w bytes, run-length coded the usual way,
// with the 256-colour palette (768 bytes, 8-bit components) after the marker 0x0C.
inline Bytes Pcx(int w, int h, const Bytes& pixels, const Bytes& palette = Bytes(768, 0)) {
  Bytes out(128, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  out[8] = (w - 1) & 255;
  out[9] = (w - 1) >> 8;
  out[10] = (h - 1) & 255;
  out[11] = (h - 1) >> 8;
  out[65] = 1;
  out[66] = w & 255;
  out[67] = w >> 8;
  out[68] = 1;
  for (int y = 0; y < h; y++) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w;) {
      int n = 1;
      while (x + n < w && n < 63 && row[x + n] == row[x]) n++;
      if (n > 1 || row[x] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 + n));
      out.push_back(row[x]);
      x += n;
    }
  }
  out.push_back(0x0C);
  out.insert(out.end(), palette.begin(), palette.end());
  return out;
}

// A w x h picture whose pixel (i, j) is f(i, j), made by the rectangle constructor and so
// counted like any other.
template <typename F>
Bitmap* Picture(int w, int h, F f) {
  Bytes pixels(static_cast<std::size_t>(w) * h);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) pixels[j * w + i] = static_cast<std::uint8_t>(f(i, j));
  Bitmap sheet;
  sheet.buf = pixels.data();
  sheet.w = w;
  sheet.h = h;
  auto* b = new Bitmap(0, 0, w - 1, h - 1, &sheet);
  sheet.buf = nullptr;  // the vector's, not the sheet's to release
  return b;
}

inline void Write(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline Bytes Read(const std::string& path) {
  Bytes out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  return out;
}

// A fresh folder that becomes the working directory while the object lives; the show finds its
// files by fixed names there.
class Folder {
public:
  Folder() {
    char name[] = "/tmp/humppa_test_XXXXXX";
    path_ = mkdtemp(name);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~Folder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
  std::filesystem::path old_;
};

}  // namespace fixture
