// jointed_arm: one arm of three boxes (upper arm, forearm, hand) bent at a shoulder, an elbow
// and a wrist, drawn four times side by side in four of the engine's fill styles: plain,
// Gouraud (lit per vertex), Lambert (lit per face) and the antialiased wireframe. Writes one
// picture as a binary PPM.
// Usage: jointed_arm OUT.ppm
#include <cstdio>
#include <vector>

#include <engine3d/engine3d.h>

namespace {

// A box from x0 to x1 along the arm, 2h thick, whose corners belong to joint level `level`:
// joints level..1 move them (level 0 follows only the object's own rotation).
void AddBox(Object& o, std::int32_t x0, std::int32_t x1, std::int32_t h, short level) {
  int c[8];
  for (int i = 0; i < 8; ++i) c[i] = o.AddPoint(i & 1 ? x1 : x0, i & 2 ? h : -h, i & 4 ? h : -h, level);
  // The faces' corners run so that each normal points outward.
  const int faces[6][4] = {{4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  for (const auto& f : faces) {
    o.AddPoly(c[f[0]], c[f[1]], c[f[2]]);
    o.AddPoly(c[f[0]], c[f[2]], c[f[3]]);
  }
}

// The arm: the upper arm from the shoulder at x = 0, the forearm from the elbow at 12800,
// the hand from the wrist at 23040. Joint 1 is the elbow and turns forearm and hand (their
// points are of level 1 and 2); joint 2 is the wrist and turns the hand alone.
void BuildArm(Object& o) {
  AddBox(o, 0, 12800, 2560, 0);
  AddBox(o, 12800, 23040, 2048, 1);
  AddBox(o, 23040, 28160, 1536, 2);
  o.AddJoint(12800, 0, 0, 1);
  o.AddJoint(23040, 0, 0, 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jointed_arm OUT.ppm\n");
    return 2;
  }
  // A palette of 64 greys, four indices each, in the engine's 6-bit channels, and the
  // wireframe's mixing table: each 15-bit colour (5 bits a channel) to the grey of its mean.
  std::vector<std::uint8_t> pal(768), antialia(32768);
  for (int i = 0; i < 256; ++i) pal[3 * i] = pal[3 * i + 1] = pal[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
  for (int q = 0; q < 32768; ++q) {
    const int mean = ((q >> 10) + ((q >> 5) & 31) + (q & 31)) / 3;  // 0..31
    antialia[q] = static_cast<std::uint8_t>(mean * 8 + 3);
  }

  _3DInit();
  // Four arms in a row 50000 units before the eye, their shoulders below the middle.
  Object arms[4] = {{-24000, 11000, -50000}, {-8000, 11000, -50000}, {8000, 11000, -50000},
                    {24000, 11000, -50000}};
  for (Object& arm : arms) {
    BuildArm(arm);
    arm.z[0] = -128;  // the shoulder points the arm up the screen (a quarter turn about z)
    arm.y[0] = 60;    // and turns it a little, so that its sides show
    arm.z[1] = 50;    // the elbow bends the forearm
    arm.z[2] = 60;    // and the wrist the hand
  }
  arms[0].ChooseFillPlain(200);
  arms[1].ChooseFillShadedGouraud(40, 124, -1, -1, 2);  // ramp ends below 128: signed bytes
  arms[2].ChooseFillShadedLambert(40, 124, -1, -1, 2);
  arms[3].ChooseFillMeshonly(255, antialia.data(), pal.data());

  std::vector<std::uint8_t> frame(kTargetWidth * kTargetHeight, 8);
  Object* scene[] = {&arms[0], &arms[1], &arms[2], &arms[3]};
  DrawFrame(scene, 4, frame.data(), nullptr, nullptr, 160, 100, 32768, 0, 0, kTargetWidth - 1,
            kTargetHeight - 1);

  FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "jointed_arm: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", kTargetWidth, kTargetHeight);
  for (std::uint8_t index : frame)
    for (int k = 0; k < 3; ++k) std::fputc(pal[3 * index + k] * 255 / 63, f);
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "jointed_arm: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("jointed_arm: %s, %d triangles drawn\n", argv[1], HowManyFaces());
  return 0;
}
