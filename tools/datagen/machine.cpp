// The machine scene (the machine, its lamp, the two people in front of it) and the face the
// plasma looks through.
#include <cmath>

#include "figures.h"
#include "painters.h"

namespace {

constexpr int kLampX = 258, kLampY = 29, kLampDx = 10, kLampDy = 12;

// A brass gauge with a needle.
void Gauge(Canvas& c, float cx, float cy, float r, float needle) {
  Box b{int(cx - r) - 3, int(cy - r) - 3, int(cx + r) + 4, int(cy + r) + 4};
  FillLit(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, r + 2); }, kFilm, 0.2f, 0.9f, 3);
  FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, Ink{kFilm, 0.9f});
  for (int k = 0; k < 9; ++k) {
    float a = 3.14159265f * (0.8f + k * 0.175f);
    FillFlat(c, b, [&](float x, float y) {
      return sdf::Segment(x, y, cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f, cx + std::cos(a) * r * 0.9f,
                          cy + std::sin(a) * r * 0.9f, 0.4f);
    }, Ink{kFilm, 0.1f});
  }
  FillFlat(c, b, [&](float x, float y) {
    return sdf::Segment(x, y, cx, cy, cx + std::cos(needle) * r * 0.8f, cy + std::sin(needle) * r * 0.8f, 0.6f);
  }, Ink{kFilm, 0.05f});
}

// A cog wheel.
void Cog(Canvas& c, float cx, float cy, float r, int teeth, float tone) {
  Box b{int(cx - r) - 5, int(cy - r) - 5, int(cx + r) + 6, int(cy + r) + 6};
  auto f = [&](float x, float y) {
    float a = std::atan2(y - cy, x - cx);
    float tooth = std::cos(a * teeth) > 0 ? 3.0f : 0.0f;
    float ring = sdf::Circle(x, y, cx, cy, r + tooth);
    return sdf::Cut(ring, sdf::Circle(x, y, cx, cy, r * 0.3f));
  };
  FillLit(c, b, f, kFilm, tone * 0.4f, std::min(1.0f, tone * 1.6f), 5, 0.1f);
  for (int k = 0; k < 4; ++k) {
    float a = k * 1.5707963f + 0.4f;
    FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f, r * 0.18f); },
             Ink{kFilm, tone * 0.3f});
  }
}

}  // namespace

Image PaintKone() {
  Canvas c(320, 200);
  // The workshop wall: bricks with mortar, darkening to the corners.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      int row = y / 8;
      float bx = std::fmod(x + (row % 2) * 8.0f, 16.0f), by = std::fmod(float(y), 8.0f);
      float mortar = (bx < 1 || by < 1) ? -0.1f : 0;
      float brick = 0.08f * (Hash(int((x + (row % 2) * 8) / 16), row, 101) - 0.5f);
      float dx = (x - 150) / 220.0f, dy = (y - 80) / 140.0f;
      c.at(x, y) = Ink{kFilm, Clamp01(0.36f + mortar + brick - 0.3f * (dx * dx + dy * dy) + 0.05f * (Noise(x * 0.3f, y * 0.3f, 102) - 0.5f))};
    }
  Box all{0, 0, 320, 200};
  // Floor boards.
  Fill(c, Box{0, 142, 320, 200}, [&](float, float y) { return 142 - y; }, [&](float x, float y, float) {
    float u = (x - 150) / (y - 60.0f) * 82;
    float seam = std::fmod(u + 1400, 20.0f) < 1.1f * 82 / (y - 60.0f) ? -0.1f : 0;
    return Ink{kFilm, Clamp01(0.2f + 0.15f * (y - 142) / 58 + seam + 0.05f * (Noise(x * 0.1f, y * 0.6f, 103) - 0.5f))};
  });
  // Pipes along the wall from the boiler to the cabinet, with a valve wheel.
  const float pipes[][5] = {{40, 20, 250, 20, 4}, {58, 34, 150, 34, 3}, {150, 34, 150, 60, 3}, {236, 20, 236, 40, 4}};
  for (auto& p : pipes)
    Fill(c, all, [&](float x, float y) { return sdf::Segment(x, y, p[0], p[1], p[2], p[3], p[4]); }, [&](float x, float y, float d) {
      // A cylinder lit across its width.
      float across = Clamp01(-d / p[4]);
      float side = p[0] == p[2] ? (x - p[0]) / p[4] : (y - p[1]) / p[4];
      return Ink{kFilm, Clamp01(0.25f + 0.55f * std::sqrt(across) * (0.7f - 0.5f * side))};
    });
  for (float x : {96.0f, 200.0f})
    FillLit(c, all, [&](float px, float py) { return sdf::Rect(px, py, x, 20, 2.5f, 6, 1); }, kFilm, 0.1f, 0.8f, 2);
  // The flywheel in the middle, behind the people.
  Cog(c, 150, 72, 24, 14, 0.5f);
  FillLit(c, all, [&](float x, float y) { return sdf::Circle(x, y, 150, 72, 5); }, kFilm, 0.2f, 1.0f, 4);
  // The boiler on the left: a riveted cylinder with a domed top, a fire door aglow at its foot.
  auto boiler = [&](float x, float y) {
    return sdf::Smooth(sdf::Rect(x, y, 38, 90, 24, 50, 3), sdf::Ellipse(x, y, 38, 42, 24, 14), 4);
  };
  FillFlat(c, all, [&](float x, float y) { return boiler(x, y) - 1.2f; }, Ink{kFilm, 0.03f});
  Fill(c, all, boiler, [&](float x, float y, float) {
    float u = Clamp01((x - 14) / 48) * 2 - 1;  // -1..1 across the cylinder
    float shade = 0.15f + 0.7f * std::max(0.0f, std::sqrt(std::max(0.0f, 1 - u * u)) * 0.8f - u * 0.35f);
    float band = std::fmod(y - 50 + 100, 24.0f) < 1.5f ? -0.12f : 0;
    return Ink{kFilm, Clamp01(shade + band + 0.05f * (Noise(x * 0.2f, y * 0.2f, 106) - 0.5f))};
  });
  for (float y = 52; y < 140; y += 24)
    for (float x = 18; x < 60; x += 7)
      FillLit(c, all, [&](float px, float py) { return sdf::Circle(px, py, x, y + 2.5f, 1.1f); }, kFilm, 0.1f, 0.9f, 1.1f);
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 38, 124, 12, 9, 2); }, kFilm, 0.05f, 0.5f, 3);
  Fill(c, all, [&](float x, float y) { return sdf::Rect(x, y, 38, 125, 9, 6, 1); }, [&](float x, float y, float) {
    float glow = 1 - sdf::Length((x - 38) / 12, (y - 128) / 8);
    return Ink{kFilm, Clamp01(0.5f + 0.5f * glow + 0.15f * (Noise(x * 0.6f, y * 0.6f, 107) - 0.5f))};
  });
  for (int k = 0; k < 4; ++k)
    FillFlat(c, all, [&](float x, float y) { return sdf::Segment(x, y, 31 + k * 4.5f, 120, 31 + k * 4.5f, 130, 0.5f); }, Ink{kFilm, 0.1f});
  Gauge(c, 38, 64, 9, 3.14159265f * 1.7f);
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 38, 14, 6, 16, 1); }, kFilm, 0.1f, 0.6f, 4);  // chimney
  // The control cabinet on the right, its crest and its name plate.
  auto cabinet = [&](float x, float y) { return sdf::Rect(x, y, 280, 82, 36, 62, 3); };
  FillFlat(c, all, [&](float x, float y) { return cabinet(x, y) - 1.2f; }, Ink{kFilm, 0.03f});
  Fill(c, all, cabinet, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(cabinet, x, y, gx, gy);
    float grain = 0.06f * (Noise(x * 0.15f, y * 0.8f, 108) - 0.5f);
    return Ink{kFilm, Clamp01(0.12f + 0.4f * Dome(d, gx, gy, 5) + grain)};
  });
  FillLit(c, all, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, 280, 22, 36, 14), sdf::Rect(x, y, 280, 32, 40, 12)); }, kFilm, 0.1f,
          0.7f, 6);
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 283, 77, 28, 52, 2); }, kFilm, 0.05f, 0.4f, 3);
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 283, 77, 26, 50, 1); }, Ink{kFilm, 0.05f});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 8; ++j) {
      float cx = kLampX + kLampDx * i + 5, cy = kLampY + kLampDy * j + 6;
      FillLit(c, all, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, 4.2f); }, kFilm, 0.15f, 0.55f, 2);
      FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, 2.6f); }, Ink{kFilm, 0.1f});
    }
  // The big lever at the cabinet's side, and the name plate under the panel.
  FillLit(c, all, [&](float x, float y) { return sdf::Segment(x, y, 238, 130, 228, 100, 2); }, kFilm, 0.2f, 0.9f, 2);
  FillLit(c, all, [&](float x, float y) { return sdf::Circle(x, y, 228, 99, 4.5f); }, kFilm, 0.05f, 0.7f, 4);
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 240, 130, 4, 6, 1); }, kFilm, 0.1f, 0.6f, 3);
  Lettering plate = Letter("C059-Bold.otf", 6.5f, "HUMPPA-KONE");
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 280, 136, plate.w / 2.0f + 3, 5, 1.5f); }, kFilm, 0.5f, 1.0f, 3);
  Stamp(c, plate, 280 - plate.w / 2, 136 - plate.h / 2, Ink{kFilm, 0.05f});
  return Quantize(c, 0, 31);
}

Image PaintHole() {
  // One lit lamp: a glowing bulb with a bright core, 10 x 12, corners transparent.
  Canvas c(10, 12);
  Fill(c, Box{0, 0, 10, 12}, [&](float x, float y) { return sdf::Ellipse(x, y, 5, 6, 4.6f, 5.4f); }, [&](float x, float y, float) {
    float r = sdf::Length((x - 4.3f) / 4.6f, (y - 5.2f) / 5.4f);
    return Ink{kFilm, Clamp01(1.05f - 0.6f * r * r)};
  });
  return Quantize(c, 1, 31);
}

Image PaintSceneol(int n) {
  Canvas c(320, 200);
  bool after = n == 2;
  // Father on the left, his neighbour Hilja on the right; the lamp panel stays clear.
  Person father;
  father.x = 78, father.y = 156, father.scale = 1.15f, father.coat = 0.28f, father.face_turn = 0.3f;
  father.right_elbow[0] = 14, father.right_elbow[1] = 4, father.right_hand[0] = 28, father.right_hand[1] = -6;  // pointing at the machine
  Person hilja;
  hilja.x = 200, hilja.y = 156, hilja.scale = 1.08f, hilja.dress = true, hilja.hat = Person::kScarf, hilja.moustache = false;
  hilja.coat = 0.45f, hilja.face_turn = -0.3f;
  hilja.left_elbow[0] = -8, hilja.left_elbow[1] = 10, hilja.left_hand[0] = -2, hilja.left_hand[1] = 20;
  hilja.right_elbow[0] = 8, hilja.right_elbow[1] = 10, hilja.right_hand[0] = 2, hilja.right_hand[1] = 20;
  if (after) {
    // After the machine has humpped: soot on the faces, hair on end, arms thrown up, smoke.
    for (Person* p : {&father, &hilja}) {
      p->soot = true, p->hair_on_end = true, p->mouth = 1;
      p->left_elbow[0] = -12, p->left_elbow[1] = -10, p->left_hand[0] = -16, p->left_hand[1] = -28;
      p->right_elbow[0] = 12, p->right_elbow[1] = -10, p->right_hand[0] = 16, p->right_hand[1] = -28;
    }
    hilja.hat = Person::kBare;
    for (int k = 0; k < 9; ++k) {
      float px = 40 + k * 26 + 8 * Hash(k, 0, 111), py = 30 + 20 * Hash(k, 1, 111), r = 10 + 8 * Hash(k, 2, 111);
      FillLit(c, Box{0, 0, 250, 160}, [&](float x, float y) { return sdf::Circle(x, y, px, py, r + 2.5f * (Noise(x * 0.2f, y * 0.2f, k) - 0.5f)); },
              kFilm, 0.3f, 0.75f, r);
    }
  }
  DrawPerson(c, father);
  DrawPerson(c, hilja);
  return Quantize(c, 1, 31);
}

Image PaintRuma() {
  // An ugly mug in an oval frame: the plasma shows around the head inside the frame, through
  // the eyes and through the gaping mouth.
  Canvas c(320, 200);
  Box all{0, 0, 320, 200};
  // The frame: a gilt oval moulding (two rounded ridges and a row of beads between them) on a
  // dark papered wall; everything outside the oval is opaque.
  Fill(c, all, [&](float x, float y) { return -sdf::Ellipse(x, y, 160, 80, 150, 76); }, [&](float x, float y, float d) {
    float out = -d;  // pixels outside the opening
    if (out > 16) {
      float damask = SmoothStep(0.55f, 0.65f, Noise(std::fmod(x, 20.0f) * 0.25f, std::fmod(y, 20.0f) * 0.25f, 124));
      return Ink{kFilm, Clamp01(0.1f + 0.06f * damask + 0.04f * (Fbm(x * 0.05f, y * 0.05f, 121, 3) - 0.5f))};
    }
    float ridge = std::max(std::cos((out - 3.5f) / 3.5f * 1.5707963f), 0.0f) * (out < 7 ? 1.0f : 0.0f);
    float ridge2 = std::max(std::cos((out - 13) / 3 * 1.5707963f), 0.0f) * (out > 10 ? 1.0f : 0.0f);
    float a = std::atan2((y - 80) / 76, (x - 160) / 150);
    float bead = out > 7 && out < 10 ? std::max(0.0f, std::cos(a * 48)) : 0.0f;
    float lit = 0.75f - 0.25f * std::sin(a + 0.8f);  // the upper left of the moulding catches the light
    return Ink{kFilm, Clamp01(0.2f + (0.55f * std::max({ridge, ridge2, bead * 0.8f})) * lit)};
  });
  // The head: a lumpy egg with big ears, a bulbous nose and stubble.
  auto head = [&](float x, float y) {
    float skull = sdf::Ellipse(x, y, 160, 80, 52, 62);
    float jaw = sdf::Ellipse(x, y, 160, 112, 46, 30);
    float ears = std::min(sdf::Ellipse(x, y, 104, 82, 12, 20), sdf::Ellipse(x, y, 216, 78, 13, 18));
    return sdf::Smooth(sdf::Smooth(skull, jaw, 12), ears, 6);
  };
  FillFlat(c, all, [&](float x, float y) { return head(x, y) - 2; }, Ink{kFilm, 0.03f});
  Fill(c, all, head, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(head, x, y, gx, gy);
    float l = Dome(d, gx, gy, 30, 0.25f, 0.75f);
    float warts = SmoothStep(0.75f, 0.8f, Noise(x * 0.15f, y * 0.15f, 122)) * 0.15f;
    float stubble = y > 100 && Hash(int(x), int(y), 123) > 0.7f ? -0.15f : 0;
    return Ink{kFilm, Clamp01(0.2f + 0.7f * l - warts + stubble)};
  });
  // Wild hair on top.
  for (int k = 0; k < 24; ++k) {
    float a = 3.14159265f * (1.1f + k * 0.035f);
    float x0 = 160 + std::cos(a) * 44, y0 = 80 + std::sin(a) * 54;
    FillLit(c, all, [&](float x, float y) {
      return sdf::Taper(x, y, x0, y0, x0 + std::cos(a + 0.3f * std::sin(k * 1.7f)) * 24, y0 + std::sin(a) * 24, 3, 0.6f);
    }, kFilm, 0.05f, 0.35f, 2);
  }
  // Brows, nose; then the holes: eyes and mouth, cut to colour 0.
  for (int side = -1; side <= 1; side += 2)
    FillLit(c, all, [&](float x, float y) { return sdf::Taper(x, y, 160 + side * 8, 52 - 2, 160 + side * 34, 44 + side * 3, 5, 3); }, kFilm, 0.02f,
            0.3f, 3);
  FillLit(c, all, [&](float x, float y) { return sdf::Smooth(sdf::Ellipse(x, y, 160, 92, 13, 10), sdf::Segment(x, y, 160, 66, 160, 88, 6), 5); },
          kFilm, 0.3f, 1.0f, 10);
  auto holes = [&](float x, float y) {
    float eyes = std::min(sdf::Ellipse(x, y, 138, 64, 11, 8), sdf::Ellipse(x, y, 184, 62, 9, 10));
    float mouth = sdf::Ellipse(x, y, 160, 120, 26, 11 + 0.06f * (x - 160) * (x - 160) / 26);
    return std::min(eyes, mouth);
  };
  FillFlat(c, all, [&](float x, float y) { return holes(x, y) - 2.5f; }, Ink{kFilm, 0.05f});
  FillFlat(c, all, holes, Ink{kNone, 0});
  // Two teeth left standing in the mouth.
  for (float tx : {150.0f, 172.0f})
    FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, tx, 113, 4, 5, 1); }, kFilm, 0.5f, 1.0f, 3);
  return Quantize(c, 1, 31);
}
