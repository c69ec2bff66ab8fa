// Fill rates of the rasterizer in pixels per second, each beside memset of the same number of
// bytes ("x_memset" = the filler's time over memset's), and the line drawer's rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "bitmap/bitmap.h"
#include "raster/line.h"
#include "raster/lit.h"
#include "raster/poly.h"
#include "raster/polytext.h"
#include "raster/raster.h"
#include "raster/shaded.h"

// The picture's constructor and destructor, weak until the picture unit is linked in.
__attribute__((weak)) Bitmap::Bitmap() {}
__attribute__((weak)) Bitmap::~Bitmap() {}

namespace {

// Depth starts at INT32_MIN, so a first pass at depth 0 lies in front of every entry. tex borrows
// the memory of texels and does not own it, so that vector must not be resized while tex is in
// use.
struct Scene {
  std::vector<std::uint8_t> pix = std::vector<std::uint8_t>(320 * 200, 0);
  std::vector<std::int32_t> z = std::vector<std::int32_t>(320 * 200, INT32_MIN);
  std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(256 * 256);
  std::vector<std::uint8_t> precalc = std::vector<std::uint8_t>(65536);
  Bitmap tex;
  Scene() {
    for (int i = 0; i < 256 * 256; ++i) texels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 8));
    for (int i = 0; i < 65536; ++i) precalc[i] = static_cast<std::uint8_t>(i >> 3);
    tex.buf = texels.data();
    tex.w = tex.h = 256;
  }
  // This body runs before the members are destroyed, so tex.buf is already null when the picture's
  // destructor runs. A destructor that frees buf would otherwise release memory that texels owns.
  ~Scene() { tex.buf = nullptr; }
};

// A triangle of about size x size pixels: its bounding box is size x size.
struct Tri {
  int x1, y1, x2, y2, x3, y3;
};
// Sized(50) gives the corners (20, 10), (70, 26) and (32, 60), which enclose about 1154 pixels, a
// little under half of the box. The lowest corner is at row 10 + size, so sizes up to 189 stay
// inside the 320 x 200 buffer.
Tri Sized(int size) { return {20, 10, 20 + size, 10 + size / 3, 20 + size / 4, 10 + size}; }

enum Kind { kFlat, kText, kTextTrans0, kGour, kLit };

void Draw(Kind kind, const Tri& t, Scene& s, bool depth, std::int32_t z) {
  std::int32_t* zb = depth ? s.z.data() : nullptr;
  const int tmax = 255;
  switch (kind) {
    case kFlat:
      DrawPoly(t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, 9, s.pix.data(), zb, z, z + 5, z + 9);
      break;
    // Both textured kinds draw the same corners and texture coordinates and differ only in the
    // flag after the texture, 1 for kText and 0 for kTextTrans0.
    case kText:
    case kTextTrans0:
      DrawPolyText(t.x1, t.y1, 0, 0, t.x2, t.y2, tmax, 40, t.x3, t.y3, 60, tmax, s.pix.data(),
                   &s.tex, kind == kText ? 1 : 0, zb, z, z + 5, z + 9);
      break;
    case kGour:
      DrawPolyGour(t.x1, t.y1, 16, t.x2, t.y2, 80, t.x3, t.y3, 200, s.pix.data(), zb, z, z + 5,
                   z + 9);
      break;
    case kLit:
      DrawPolyTextGouraud(t.x1, t.y1, 0, 0, 10, t.x2, t.y2, tmax, 40, 128, t.x3, t.y3, 60, tmax,
                          250, s.pix.data(), &s.tex, nullptr, nullptr, s.precalc.data(), nullptr,
                          zb, z, z + 5, z + 9);
      break;
  }
}

// Fills with colour 1 in a zeroed buffer, so the sum of the bytes is the number of pixels covered,
// and a pixel written twice still counts once. The flat filler's count stands for every kind in
// BM_Fill.
int PixelsOf(const Tri& t) {
  Scene s;
  DrawPoly(t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, 1, s.pix.data(), nullptr, 0, 0, 0);
  int n = 0;
  for (std::uint8_t p : s.pix) n += p;
  return n;
}

// Nanoseconds of one memset of n bytes, measured once per size.
double MemsetNs(int n) {
  static std::map<int, double> cache;
  if (auto it = cache.find(n); it != cache.end()) return it->second;
  std::vector<std::uint8_t> buf(n);
  const int reps = 200000;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r) {
    std::memset(buf.data(), r & 255, n);
    benchmark::ClobberMemory();
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  return cache[n] = ns / reps;
}

void BM_Fill(benchmark::State& state, Kind kind, bool depth) {
  const Tri t = Sized(static_cast<int>(state.range(0)));
  const int pixels = PixelsOf(t);
  Scene s;
  std::int32_t z = 0;
  // A clock of its own, because x_memset needs the elapsed time inside this function, before the
  // library reports its own figures.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Draw(kind, t, s, depth, z);
    // The corner depths of one pass run from z to z + 9, so a step of 16 puts the whole next
    // triangle beyond them. A step of 9 or less would let the two ranges touch.
    z += 16;  // every pass lies in front of the last, so the depth test passes and writes
    benchmark::ClobberMemory();
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
  state.counters["pixels"] = pixels;
  // Time per pass over the time of one memset: 3000 ns against 1000 ns gives 3. MemsetNs is called
  // after the loop, so its own measuring is not counted in ns.
  state.counters["x_memset"] = ns / static_cast<double>(state.iterations()) / MemsetNs(pixels);
}

void BM_Memset(benchmark::State& state) {
  const int pixels = PixelsOf(Sized(static_cast<int>(state.range(0))));
  std::vector<std::uint8_t> buf(pixels);
  int r = 0;
  for (auto _ : state) {
    std::memset(buf.data(), ++r & 255, pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
  state.counters["pixels"] = pixels;
}

void BM_Line(benchmark::State& state, bool depth) {
  Scene s;
  // Lines in every direction through the buffer, 2000 pixels per pass.
  std::int64_t pixels = 0;
  struct L {
    int x1, y1, x2, y2;
  };
  std::vector<L> lines;
  for (int k = 0; k < 20; ++k) {
    // The horizontal run is 305 - 30 * k: 305 at k = 0, 5 at k = 10 and -265 at k = 19. The set
    // therefore holds flat and steep lines, leaning both right and left.
    lines.push_back({5 + k * 15, 0, 310 - k * 15, 199});
    pixels += 200;
  }
  std::int32_t z = 0;
  for (auto _ : state) {
    for (const L& l : lines)
      Line(l.x1, l.y1, l.x2, l.y2, 7, s.pix.data(), depth ? s.z.data() : nullptr, z, z + 100);
    // One pass spans depths z to z + 100, so a step of 200 keeps the next pass clear of it.
    z += 200;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
}

}  // namespace

BENCHMARK(BM_Memset)->Arg(50)->Arg(150);
// The second macro argument only names the variant, and those after it are passed to BM_Fill as
// kind and depth. Arg is the size handed to Sized.
BENCHMARK_CAPTURE(BM_Fill, DrawPoly, kFlat, false)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPoly_z, kFlat, true)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyText_opaque, kText, false)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyText_trans0, kTextTrans0, false)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyText_z, kText, true)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyGour, kGour, false)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyGour_z, kGour, true)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyTextGouraud, kLit, false)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Fill, DrawPolyTextGouraud_z, kLit, true)->Arg(50)->Arg(150);
BENCHMARK_CAPTURE(BM_Line, Line, false);
BENCHMARK_CAPTURE(BM_Line, Line_z, true);
