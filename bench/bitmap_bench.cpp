// Speed of the picture reader, the blits beside memcpy, and the whole loading of the shared
// pictures. Figures are read by hand; nothing here is asserted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "tests/bitmap/pcx_fixture.h"

namespace {

using fixture::Bytes;

// The test fixtures' PCX writer, with a grey ramp for a palette.
Bytes Pcx(int w, int h, const Bytes& pixels) {
  Bytes palette(768);
  for (int i = 0; i < 768; i++) palette[i] = static_cast<std::uint8_t>(i / 3);
  return fixture::Pcx(w, h, pixels, palette);
}

using fixture::Write;

// A painted-looking picture: flat areas in a checkerboard of 64-pixel squares, detail (every
// pixel different from its neighbour, a third of them 0xC0 and up) in the others.
Bytes Painted(int w, int h) {
  Bytes p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      p[static_cast<std::size_t>(y) * w + x] =
          ((x / 64 + y / 64) % 2) ? static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) % 11) % 256)
                                  : static_cast<std::uint8_t>(y / 16 % 256);
  return p;
}

std::string Scratch() {
  // A plain array outlives every static object, so the clean-up at exit can still read it.
  static char name[] = "/tmp/humppa_bench_XXXXXX";
  static bool made = false;
  if (!made) {
    if (!mkdtemp(name)) std::abort();
    std::atexit([] { std::filesystem::remove_all(name); });
    made = true;
  }
  return name;
}

void PcxDecode4000(benchmark::State& state) {
  const std::string path = Scratch() + "/BIG.PCX";
  static bool written = false;
  if (!written) {
    Write(path, Pcx(4000, 4000, Painted(4000, 4000)));
    // Pillow's figure is measured by hand on this same file: HUMPPA_BENCH_KEEP keeps it.
    if (std::getenv("HUMPPA_BENCH_KEEP")) {
      std::filesystem::copy_file(path, std::getenv("HUMPPA_BENCH_KEEP"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    written = true;
  }
  for (auto _ : state) {
    Bitmap b(path.c_str(), 0);
    benchmark::DoNotOptimize(b.buf);
  }
  state.SetBytesProcessed(state.iterations() * 4000LL * 4000);
}
BENCHMARK(PcxDecode4000)->Unit(benchmark::kMillisecond);

Bitmap* Picture320x200() {
  Bytes pixels = Painted(320, 200);
  for (int i = 0; i < 64000; i += 3) pixels[i] = 0;  // a third transparent
  Bitmap sheet;
  sheet.buf = pixels.data();
  sheet.w = 320;
  sheet.h = 200;
  auto* b = new Bitmap(0, 0, 319, 199, &sheet);
  sheet.buf = nullptr;
  return b;
}

// The 320 x 200 blit, opaque (tr -1) or with colour 0 transparent (tr 0).
void Blit(benchmark::State& state) {
  Bitmap* b = Picture320x200();
  Bytes screen(64000);
  const int tr = static_cast<int>(state.range(0));
  for (auto _ : state) {
    b->Ruudulle(0, 0, screen.data(), tr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 64000LL);
  delete b;
}
BENCHMARK(Blit)->ArgName("tr")->Arg(-1)->Arg(0);

void Memcpy64000(benchmark::State& state) {
  Bitmap* b = Picture320x200();
  Bytes screen(64000);
  for (auto _ : state) {
    std::memcpy(screen.data(), b->buf, 64000);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 64000LL);
  delete b;
}
BENCHMARK(Memcpy64000);

// The whole loading of the show's pictures and their release. The folder is HUMPPA_BENCH_DATA
// when set (the show's own data set), else a generated set with the sizes the loading needs.
void AlkuloadWhole(benchmark::State& state) {
  std::string dir;
  if (const char* data = std::getenv("HUMPPA_BENCH_DATA")) {
    dir = data;
  } else {
    dir = Scratch() + "/data";
    std::filesystem::create_directories(dir);
    const struct {
      const char* name;
      int w, h;
    } files[] = {{"FAIJA.PCX", 320, 200},    {"AIJAT.PCX", 320, 200},    {"KUPLAT.PCX", 320, 200},
                 {"VALMUS.PCX", 320, 200},   {"OTSAKE.PCX", 320, 200},   {"RIIHI.PCX", 320, 200},
                 {"TULM.PCX", 320, 200},     {"ELEET.PCX", 320, 200},    {"ELEETT.PCX", 320, 200},
                 {"SAUNA.PCX", 320, 200},    {"RUMA.PCX", 320, 200},     {"KONE.PCX", 320, 200},
                 {"HOLE.PCX", 320, 200},     {"SCENEOL1.PCX", 320, 200}, {"SCENEOL2.PCX", 320, 200},
                 {"TEXT1.PCX", 320, 40},     {"TEXT2.PCX", 320, 40},     {"TEXT3.PCX", 320, 40},
                 {"TEXT4.PCX", 320, 40},     {"TEXT5.PCX", 320, 40},     {"SLICED.PCX", 320, 40}};
    for (const auto& f : files) Write(dir + "/" + f.name, Pcx(f.w, f.h, Painted(f.w, f.h)));
  }
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (auto _ : state) {
    alkuload();
    deletememory();
  }
  std::filesystem::current_path(old);
}
BENCHMARK(AlkuloadWhole)->Unit(benchmark::kMillisecond);

}  // namespace
