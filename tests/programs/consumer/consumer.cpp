// consumer: draws one frame with the installed 3D engine (a jointed, lit object over a
// textured one, with a depth buffer) and checks it byte for byte by its FNV-1a hash.
// Exit 0 when the frame is the expected one; else it prints the hash it got and exits 1.
// Usage: consumer [OUT.pgm]   (writes the frame's palette indices as grey levels, to look at)
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <engine3d/engine3d.h>

namespace {

// The hash of the frame this program draws, as the engine draws it on every platform.
constexpr std::uint64_t kExpected = 0x176533178c365164ull;

void AddBox(Object& o, std::int32_t x0, std::int32_t x1, std::int32_t h, short level) {
  int c[8];
  for (int i = 0; i < 8; ++i) c[i] = o.AddPoint(i & 1 ? x1 : x0, i & 2 ? h : -h, i & 4 ? h : -h, level);
  const int faces[6][4] = {{4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    o.AddPoly(c[f[0]], c[f[1]], c[f[2]]);
    o.AddPoly(c[f[0]], c[f[2]], c[f[3]]);
  }
}

std::uint64_t Fnv1a(const std::uint8_t* p, std::size_t n) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uint8_t> paint(kTargetWidth * kTargetHeight, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) paint[x + y * kTargetWidth] = static_cast<std::uint8_t>(100 + ((x ^ y) & 15));
  const Bitmap texture(0, 0, 31, 31, paint.data());

  _3DInit();
  TurnCameraAbs(0, 10, 5);
  PlaceCamera(1280, 0, 0);
  MakeCamera();
  Object arm(-20000, 9000, -56000);
  AddBox(arm, 0, 12800, 2560, 0);
  AddBox(arm, 12800, 23040, 2048, 1);
  arm.AddJoint(12800, 0, 0, 1);
  arm.y[0] = 40;
  arm.z[0] = -100;
  arm.z[1] = 70;
  arm.ChooseFillShadedGouraud(10, 90, -1, -1, 2);
  Object block(0, 0, -66000);
  AddBox(block, -9000, 9000, 9000, 0);
  block.x[0] = 30;
  block.y[0] = 45;
  block.ChooseFillTexture(&texture, 30, 45, 0);

  std::vector<std::uint8_t> frame(kTargetWidth * kTargetHeight, 0);
  std::vector<std::int32_t> depth(kTargetWidth * kTargetHeight, INT32_MIN);
  Object* scene[] = {&block, &arm};
  // A window partly outside the target: the engine cuts it to 320 x 200.
  DrawFrame(scene, 2, frame.data(), depth.data(), nullptr, 160, 100, 32768, -20, 10, 400, 190);

  if (argc > 1) {
    FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr) return 2;
    std::fprintf(f, "P5\n%d %d\n255\n", kTargetWidth, kTargetHeight);
    std::fwrite(frame.data(), 1, frame.size(), f);
    std::fclose(f);
  }
  const std::uint64_t got = Fnv1a(frame.data(), frame.size());
  if (got != kExpected || HowManyFaces() == 0) {
    std::printf("consumer: frame hash 0x%016" PRIx64 ", expected 0x%016" PRIx64 " (%d faces)\n",
                got, kExpected, static_cast<int>(HowManyFaces()));
    return 1;
  }
  std::printf("consumer: the frame is exact (%d faces)\n", static_cast<int>(HowManyFaces()));
  return 0;
}
