// Small fixtures for the rasterizer tests: a guarded 320-wide canvas with its depth buffer, the
// clip window put back after each test, and textures filled directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "bitmap/bitmap.h"
#include "raster/raster.h"

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// A 320 x 200 byte target with guard bytes before and after, and a depth buffer beside it
// with guard entries of its own.
struct Canvas {
  static constexpr int kW = 320, kH = 200, kGuard = 4096;
  static constexpr std::uint8_t kGuardByte = 0xEE;
  static constexpr std::int32_t kGuardDepth = 0x5EEDBEEF;
  std::vector<std::uint8_t> store;
  std::vector<std::int32_t> depth;

  explicit Canvas(std::uint8_t fill = 0, std::int32_t zfill = INT32_MIN)
      : store(kW * kH + 2 * kGuard, kGuardByte), depth(kW * kH + 2 * kGuard, kGuardDepth) {
    std::fill(pix(), pix() + kW * kH, fill);
    std::fill(z(), z() + kW * kH, zfill);
  }
  std::uint8_t* pix() { return store.data() + kGuard; }
  std::int32_t* z() { return depth.data() + kGuard; }
  std::uint8_t at(int x, int y) const { return store[kGuard + x + y * kW]; }
  std::int32_t zat(int x, int y) const { return depth[kGuard + x + y * kW]; }
  // Every pixel that no longer holds the fill value.
  PixelSet Changed(std::uint8_t fill = 0) const {
    PixelSet s;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (at(x, y) != fill) s.insert({x, y});
    return s;
  }
  bool GuardsIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (store[i] != kGuardByte || store[store.size() - 1 - i] != kGuardByte ||
          depth[i] != kGuardDepth || depth[depth.size() - 1 - i] != kGuardDepth)
        return false;
    return true;
  }
};

// Every test starts from the initial window and leaves it that way.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { Window(0, 319, 0, 199); }
  void TearDown() override {
    Window(0, 319, 0, 199);
    antiuse = nullptr;
  }
  static void Window(int left, int right, int up, int down) {
    LEFTX = left;
    RIGHTX = right;
    UPY = up;
    DOWNY = down;
  }
};

// A texture of w x h texels given directly, inside guard bytes of value kGuardByte.
struct Texture {
  static constexpr int kGuard = 1024;
  static constexpr std::uint8_t kGuardByte = 0xFF;
  std::vector<std::uint8_t> store;
  Bitmap bmp;
  Texture(int w, int h) : store(w * h + 2 * kGuard, kGuardByte) {
    bmp.w = w;
    bmp.h = h;
    bmp.buf = store.data() + kGuard;
  }
  ~Texture() {  // the texels belong to store, not to the picture
    bmp.buf = nullptr;
    bmp.w = bmp.h = 0;
  }
  std::uint8_t& at(int u, int v) { return bmp.buf[u + v * bmp.w]; }
};

// A deterministic generator for the property tests.
struct Seeded {
  std::uint32_t s;
  explicit Seeded(std::uint32_t seed) : s(seed * 2654435761u + 1) {}
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int In(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
  }
};
