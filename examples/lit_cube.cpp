// lit_cube: a cube lit per vertex (Gouraud) turns once round, each frame written as a
// palette PNG through libpng. The smallest whole program on the 3D engine.
// Usage: lit_cube OUTDIR [FRAMES]   (writes OUTDIR/cube-000.png ...; 32 frames by default)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <engine3d/engine3d.h>

namespace {

// Eight corners of a cube of side 2h about the object's origin and its twelve triangles,
// each running so that its face normal points outward: the engine draws the triangles whose
// corners run clockwise on the screen, the ones facing the eye.
void AddCube(Object& o, std::int32_t h) {
  int c[8];
  for (int i = 0; i < 8; ++i) c[i] = o.AddPoint(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h, 0);
  const int faces[6][4] = {{4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    o.AddPoly(c[f[0]], c[f[1]], c[f[2]]);
    o.AddPoly(c[f[0]], c[f[2]], c[f[3]]);
  }
}

// The 320 x 200 frame as an 8-bit palette PNG: index i of the ramp 16..127 is a warm grey.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& frame) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kTargetWidth, kTargetHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    const int level = i < 16 ? 0 : i > 127 ? 255 : (i - 16) * 255 / 111;
    palette[i] = {static_cast<png_byte>(level), static_cast<png_byte>(level * 9 / 10),
                  static_cast<png_byte>(level * 7 / 10)};
  }
  palette[0] = {20, 24, 40};  // the background
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < kTargetHeight; ++y)
    png_write_row(png, const_cast<png_bytep>(frame.data() + y * kTargetWidth));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: lit_cube OUTDIR [FRAMES]\n");
    return 2;
  }
  const std::string out = argv[1];
  const int frames = argc == 3 ? std::atoi(argv[2]) : 32;
  if (frames < 1 || frames > 1000) {
    std::fprintf(stderr, "lit_cube: FRAMES must be 1..1000, not %s\n", argv[2]);
    return 2;
  }

  _3DInit();  // the sine table and the camera at the origin, looking down -z
  Object cube(0, 0, -64000);  // 64000 units before the eye
  AddCube(cube, 12800);
  // Colours 16 (unlit) to 127 (fully lit), light from the upper left front. Ramp ends are
  // signed bytes, so both stay below 128.
  cube.ChooseFillShadedGouraud(16, 127, -1, -1, 2);

  std::vector<std::uint8_t> frame(kTargetWidth * kTargetHeight);
  Object* scene[] = {&cube};
  for (int n = 0; n < frames; ++n) {
    // Angles run 512 to a turn; the cube turns about two axes at once.
    cube.x[0] = n * 512 / frames;
    cube.y[0] = n * 1024 / frames;
    std::fill(frame.begin(), frame.end(), 0);
    // No depth buffer: a convex object needs none, its back faces are left out. The view axis
    // lands at the centre; the scale 32768 divides view depth by 256.
    DrawFrame(scene, 1, frame.data(), nullptr, nullptr, 160, 100, 32768, 0, 0,
              kTargetWidth - 1, kTargetHeight - 1);
    char name[32];
    std::snprintf(name, sizeof name, "/cube-%03d.png", n);
    if (!WritePng(out + name, frame)) {
      std::fprintf(stderr, "lit_cube: cannot write %s%s\n", out.c_str(), name);
      return 1;
    }
  }
  std::printf("lit_cube: %d frames in %s\n", frames, out.c_str());
  return 0;
}
