// textured_depth: a textured cube and a plain slab that passes through it, drawn with a depth
// buffer so that each pixel shows the nearer surface. The texture is a checker painted into
// a Bitmap here. Writes one picture as a binary PPM.
// Usage: textured_depth OUT.ppm
#include <cstdint>
#include <cstdio>
#include <vector>

#include <engine3d/engine3d.h>

namespace {

// A box of half sizes (hx, hy, hz) about the object's origin; its faces' corners run so that
// each normal points outward.
void AddBox(Object& o, std::int32_t hx, std::int32_t hy, std::int32_t hz) {
  int c[8];
  for (int i = 0; i < 8; ++i) c[i] = o.AddPoint(i & 1 ? hx : -hx, i & 2 ? hy : -hy, i & 4 ? hz : -hz, 0);
  const int faces[6][4] = {{4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    o.AddPoly(c[f[0]], c[f[1]], c[f[2]]);
    o.AddPoly(c[f[0]], c[f[2]], c[f[3]]);
  }
}

// Palette: 1..63 a red ramp for the slab's light, 64..127 a blue one for the checker.
void Rgb(std::uint8_t index, std::uint8_t rgb[3]) {
  if (index < 64) {
    rgb[0] = static_cast<std::uint8_t>(index * 4), rgb[1] = static_cast<std::uint8_t>(index), rgb[2] = 0;
  } else {
    const int level = (index - 64) * 4;
    rgb[0] = static_cast<std::uint8_t>(level / 2), rgb[1] = static_cast<std::uint8_t>(level * 3 / 4);
    rgb[2] = static_cast<std::uint8_t>(level);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: textured_depth OUT.ppm\n");
    return 2;
  }
  // The texture: an 8 x 8 checker of 64 x 64 texels, painted into a 320-wide buffer and
  // taken from it as a Bitmap.
  std::vector<std::uint8_t> paint(kTargetWidth * kTargetHeight, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) paint[x + y * kTargetWidth] = ((x / 8 + y / 8) & 1) ? 127 : 80;
  const Bitmap checker(0, 0, 63, 63, paint.data());

  _3DInit();
  Object cube(0, 0, -70000);
  AddBox(cube, 12800, 12800, 12800);
  cube.x[0] = 50;
  cube.y[0] = 70;
  // A planar mapping, worked out once here by FixTexture: the picture is laid onto the cube
  // along the view of it turned by (30, 40, 0).
  cube.ChooseFillTexture(&checker, 30, 40, 0);
  Object slab(0, 0, -70000);  // a thin wide slab through the cube
  AddBox(slab, 26000, 1500, 6000);
  slab.y[0] = 30;
  slab.z[0] = 20;
  // Lit per face, colours 20 (unlit) to 63 (fully lit). The plain style would not do here:
  // it draws without the depth test.
  slab.ChooseFillShadedLambert(20, 63, -1, -2, 3);

  // The depth rule: a pixel is drawn when its view depth is greater (nearer the eye, whose
  // view axis is -z) than the one stored, so the buffer starts at the lowest value.
  std::vector<std::uint8_t> frame(kTargetWidth * kTargetHeight, 0);
  std::vector<std::int32_t> depth(kTargetWidth * kTargetHeight, INT32_MIN);
  Object* scene[] = {&cube, &slab};
  DrawFrame(scene, 2, frame.data(), depth.data(), nullptr, 160, 100, 32768, 0, 0,
            kTargetWidth - 1, kTargetHeight - 1);

  FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "textured_depth: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", kTargetWidth, kTargetHeight);
  for (std::uint8_t index : frame) {
    std::uint8_t rgb[3];
    Rgb(index, rgb);
    std::fwrite(rgb, 1, 3, f);
  }
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "textured_depth: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("textured_depth: %s, %d triangles drawn\n", argv[1], HowManyFaces());
  return 0;
}
